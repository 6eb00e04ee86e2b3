/*
 * Implements labelled lists of strings and the free accessors over them. Each list hands out
 * identifiers from its own counter, which never reuses a value. immutableCopy carries that counter
 * over, so a copy's identifiers match the original's. The accessors treat a null list as empty. An
 * index out of range trips a debug assertion and gives an empty result in release builds.
 */
#include "platform/addressbook/ABMultiValue.h"

ABMultiValue::ABMultiValue(ABPropertyType type, bool isMutable)
    : type_(type)
    , mutable_(isMutable)
{
}

std::shared_ptr<ABMultiValue> ABMultiValue::create(ABPropertyType type, bool isMutable)
{
    // Any other type gives null; ABMultiValueCreateMutable also asserts against it in debug
    // builds.
    if (type != kABMultiStringPropertyType)
        return nullptr;
    return NSObject::make<ABMultiValue>(type, isMutable);
}

std::shared_ptr<ABMultiValue> ABMultiValue::immutableCopy()
{
    // An immutable list is shared as is. A mutable one is copied, so later appends to it do not
    // show in the snapshot.
    if (!mutable_)
        return self<ABMultiValue>();
    auto copy = NSObject::make<ABMultiValue>(type_, false);
    copy->entries_ = entries_;
    copy->nextIdentifier_ = nextIdentifier_;
    return copy;
}

ABMultiValueIdentifier ABMultiValue::append(QString value, std::optional<QString> label)
{
    // Identifiers start at 0 and increase by one per append: appending three values gives 0, 1 and
    // 2.
    const ABMultiValueIdentifier identifier = nextIdentifier_++;
    entries_.push_back(Entry{std::move(label), std::move(value), identifier});
    return identifier;
}

ABMutableMultiValueRef ABMultiValueCreateMutable(ABPropertyType type)
{
    Q_ASSERT_X(type == kABMultiStringPropertyType, "ABMultiValueCreateMutable", "only string lists are supported");
    return ABMultiValue::create(type, true);
}

bool ABMultiValueAddValueAndLabel(const ABMutableMultiValueRef &multiValue, const QString &value,
                                  const std::optional<QString> &label, ABMultiValueIdentifier *outIdentifier)
{
    // The out-parameter is set to the invalid identifier first, so a failing call never leaves a
    // stale value in it.
    if (outIdentifier)
        *outIdentifier = kABMultiValueInvalidIdentifier;
    if (!multiValue || !multiValue->isMutable())
        return false;
    const ABMultiValueIdentifier identifier = multiValue->append(value, label);
    if (outIdentifier)
        *outIdentifier = identifier;
    return true;
}

long ABMultiValueGetCount(const ABMultiValueRef &multiValue)
{
    return multiValue ? long(multiValue->entries().size()) : 0;
}

namespace {

const ABMultiValue::Entry *entryAt(const ABMultiValueRef &multiValue, long index)
{
    // A null list also lands here, so every index into a null list is treated as out of range.
    if (!multiValue || index < 0 || index >= long(multiValue->entries().size())) {
        Q_ASSERT_X(false, "ABMultiValue", "multi-value index out of range");
        return nullptr;
    }
    return &multiValue->entries()[size_t(index)];
}

} // namespace

std::optional<QString> ABMultiValueCopyLabelAtIndex(const ABMultiValueRef &multiValue, long index)
{
    const auto *entry = entryAt(multiValue, index);
    return entry ? entry->label : std::nullopt;
}

std::optional<QString> ABMultiValueCopyValueAtIndex(const ABMultiValueRef &multiValue, long index)
{
    const auto *entry = entryAt(multiValue, index);
    return entry ? std::optional<QString>(entry->value) : std::nullopt;
}

ABMultiValueIdentifier ABMultiValueGetIdentifierAtIndex(const ABMultiValueRef &multiValue, long index)
{
    const auto *entry = entryAt(multiValue, index);
    return entry ? entry->identifier : kABMultiValueInvalidIdentifier;
}

ABPropertyType ABMultiValueGetPropertyType(const ABMultiValueRef &multiValue)
{
    return multiValue ? multiValue->propertyType() : kABInvalidPropertyType;
}
