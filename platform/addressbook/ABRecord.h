#pragma once
// Address-book records (ABRecordRef). People are the only kind of record; ABPerson.h creates them and names
// their properties. A record belongs to no address book until it is added to a handle or read from one.

#include "platform/addressbook/ABError.h"
#include "platform/addressbook/ABPropertyValue.h"
#include "platform/foundation/NSObject.h"

#include <cstdint>
#include <memory>

using ABRecordID = std::int32_t;
inline constexpr ABRecordID kABRecordInvalidID = -1; // a record that has not been saved

using ABPropertyID = std::int32_t;

class ABRecordPrivate;

class ABRecord : public NSObject {
public:
    NS_CLASS_NAME(ABRecord)

    ~ABRecord() override;
    ABRecordPrivate &d() { return *d_; }
    const ABRecordPrivate &d() const { return *d_; }

protected:
    friend class NSObject; // NSObject::make
    ABRecord();

private:
    std::unique_ptr<ABRecordPrivate> d_;
};

using ABRecordRef = std::shared_ptr<ABRecord>;

// The record's identifier in the store; kABRecordInvalidID until a save has stored it (and again after a save
// has removed it).
ABRecordID ABRecordGetRecordID(const ABRecordRef &record);

// Sets a property: kABPersonFirstNameProperty, kABPersonLastNameProperty and kABPersonEmailProperty take a
// string, kABPersonPhoneProperty a string list (copied: later changes to the list do not reach the person).
// None removes the value. false, with *error, for an unknown property or a value of the wrong kind; the record
// is then unchanged. A change to a stored record is pending on the handle it was read from until that saves.
bool ABRecordSetValue(const ABRecordRef &record, ABPropertyID property, const ABPropertyValue &value,
                      ABError *error = nullptr);
// The property's value, or none. A phone list comes back immutable.
ABPropertyValue ABRecordCopyValue(const ABRecordRef &record, ABPropertyID property);
