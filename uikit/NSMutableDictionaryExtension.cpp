/*
 * Stores a value under a key in a property-list or string dictionary, writing an empty string for
 * a missing value.
 */
#include "uikit/NSMutableDictionaryExtension.h"

#include "platform/foundation/StringDictionary.h"

namespace NSMutableDictionaryExtension {

void setNotNilObject(PlistDictionary &dictionary, const std::optional<PlistValue> &value,
                     const std::optional<QString> &key)
{
    // With no key nothing is stored, even when a value is given.
    if (!key)
        return;
    dictionary.setObject(value.value_or(PlistValue(QString())), *key);
}

void setNotNilObject(StringDictionary &dictionary, const std::optional<QString> &value,
                     const std::optional<QString> &key)
{
    if (!key)
        return;
    dictionary.setObject(value.value_or(QString()), *key);
}

} // namespace NSMutableDictionaryExtension
