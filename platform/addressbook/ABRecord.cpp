/*
 * Record lifetime and the generic property setter and getter. ABRecordSetValue checks the
 * property's kind, writes into the record's ABPersonData and then calls noteChanged. noteChanged
 * tells the owning handle only when the record has a store id and that handle still exists.
 * ABRecordCopyValue reads the same fields back and turns a missing value into none.
 */
#include "platform/addressbook/ABRecord.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABRecord_p.h"

ABRecord::ABRecord()
    : d_(std::make_unique<ABRecordPrivate>())
{
}

ABRecord::~ABRecord() = default;

void ABRecordPrivate::noteChanged(ABRecord &record)
{
    if (id == kABRecordInvalidID)
        return; // an unsaved record carries its values into the save that stores it
    // The handle is held weakly; once it is gone, the change stays on the record alone and nothing
    // is queued.
    if (auto handle = addressBook.lock())
        handle->noteChanged(record.self<ABRecord>());
}

ABRecordID ABRecordGetRecordID(const ABRecordRef &record)
{
    return record ? record->d().id : kABRecordInvalidID;
}

bool ABRecordSetValue(const ABRecordRef &record, ABPropertyID property, const ABPropertyValue &value, ABError *error)
{
    if (!record) {
        ABSetError(error, kABOperationNotPermittedByStoreError, QStringLiteral("no record"));
        return false;
    }
    ABPersonData &data = record->d().data;
    switch (property) {
    case kABPersonFirstNameProperty:
    case kABPersonLastNameProperty:
    case kABPersonEmailProperty: {
        // A string or none is accepted; none clears the field, because toString then yields
        // nullopt.
        if (value.isMultiValue()) {
            ABSetError(error, kABOperationNotPermittedByStoreError,
                       QStringLiteral("property %1 takes a string").arg(property));
            return false;
        }
        // Binds a reference to the one field to change, so the single assignment below serves all
        // three string properties.
        std::optional<QString> &field = property == kABPersonFirstNameProperty ? data.firstName
            : property == kABPersonLastNameProperty                         ? data.lastName
                                                                            : data.email;
        field = value.toString();
        break;
    }
    case kABPersonPhoneProperty: {
        const ABMultiValueRef list = value.toMultiValue();
        // None is allowed and clears the list; a list of another kind is refused before anything
        // changes.
        if (value.isString() || (list && list->propertyType() != kABMultiStringPropertyType)) {
            ABSetError(error, kABOperationNotPermittedByStoreError,
                       QStringLiteral("the phone property takes a string list"));
            return false;
        }
        // An empty list is stored as none, as a person read back from the store has it.
        data.phones = list && !list->entries().empty() ? list->immutableCopy() : nullptr;
        break;
    }
    default:
        ABSetError(error, kABOperationNotPermittedByStoreError, QStringLiteral("unknown property %1").arg(property));
        return false;
    }
    // Reached only after a successful change; every error path returns earlier, so the record
    // stays unchanged and nothing is reported to the handle.
    record->d().noteChanged(*record);
    return true;
}

ABPropertyValue ABRecordCopyValue(const ABRecordRef &record, ABPropertyID property)
{
    if (!record)
        return {};
    const ABPersonData &data = record->d().data;
    switch (property) {
    case kABPersonFirstNameProperty:
        return data.firstName;
    case kABPersonLastNameProperty:
        return data.lastName;
    case kABPersonEmailProperty:
        return data.email;
    case kABPersonPhoneProperty:
        // Hands back the stored list pointer itself; a null pointer becomes none through the
        // ABMultiValueRef constructor.
        return data.phones;
    default:
        return {};
    }
}
