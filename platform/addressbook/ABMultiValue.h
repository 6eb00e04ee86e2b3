#pragma once
// Labelled, ordered lists of values (ABMultiValueRef): a person's phone numbers. Only string lists exist here.
// A list made with ABMultiValueCreateMutable can grow; the lists a person hands out are immutable snapshots.

#include "platform/foundation/NSObject.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

using ABPropertyType = std::uint32_t;
inline constexpr ABPropertyType kABInvalidPropertyType = 0x0;
inline constexpr ABPropertyType kABStringPropertyType = 0x1;
inline constexpr ABPropertyType kABMultiValueMask = 0x100;
inline constexpr ABPropertyType kABMultiStringPropertyType = kABMultiValueMask | kABStringPropertyType; // 257

using ABMultiValueIdentifier = std::int32_t;
inline constexpr ABMultiValueIdentifier kABMultiValueInvalidIdentifier = -1;

class ABMultiValue : public NSObject {
public:
    NS_CLASS_NAME(ABMultiValue)

    struct Entry {
        std::optional<QString> label; // none: the entry has no label
        QString value;
        ABMultiValueIdentifier identifier = kABMultiValueInvalidIdentifier;
    };

    // A new empty list of the given type; only kABMultiStringPropertyType is supported.
    static std::shared_ptr<ABMultiValue> create(ABPropertyType type, bool isMutable);
    // An immutable copy (or this list itself when it is immutable already: nothing can change it).
    std::shared_ptr<ABMultiValue> immutableCopy();

    ABPropertyType propertyType() const { return type_; }
    bool isMutable() const { return mutable_; }
    const std::vector<Entry> &entries() const { return entries_; }

    // Appends an entry and returns its identifier; the caller checks mutability.
    ABMultiValueIdentifier append(QString value, std::optional<QString> label);

protected:
    friend class NSObject; // NSObject::make
    ABMultiValue(ABPropertyType type, bool isMutable);

private:
    ABPropertyType type_;
    bool mutable_;
    std::vector<Entry> entries_;
    ABMultiValueIdentifier nextIdentifier_ = 0;
};

using ABMultiValueRef = std::shared_ptr<ABMultiValue>;
using ABMutableMultiValueRef = std::shared_ptr<ABMultiValue>;

// A new, empty, mutable list; null for a type other than kABMultiStringPropertyType.
ABMutableMultiValueRef ABMultiValueCreateMutable(ABPropertyType type);
// Appends (value, label) to a mutable list. false for a null or immutable list. *outIdentifier, when given,
// receives the new entry's identifier.
bool ABMultiValueAddValueAndLabel(const ABMutableMultiValueRef &multiValue, const QString &value,
                                  const std::optional<QString> &label,
                                  ABMultiValueIdentifier *outIdentifier = nullptr);
// Entry count; 0 for a null list.
long ABMultiValueGetCount(const ABMultiValueRef &multiValue);
// The entry's label (none when it has no label) and value; none for an index out of range.
std::optional<QString> ABMultiValueCopyLabelAtIndex(const ABMultiValueRef &multiValue, long index);
std::optional<QString> ABMultiValueCopyValueAtIndex(const ABMultiValueRef &multiValue, long index);
ABMultiValueIdentifier ABMultiValueGetIdentifierAtIndex(const ABMultiValueRef &multiValue, long index);
ABPropertyType ABMultiValueGetPropertyType(const ABMultiValueRef &multiValue);
