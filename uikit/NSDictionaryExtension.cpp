/*
 * Reads a key from a property-list or string dictionary and substitutes an empty string when the
 * key is absent.
 */
#include "uikit/NSDictionaryExtension.h"

#include "platform/foundation/StringDictionary.h"

namespace NSDictionaryExtension {

PlistValue notNullObjectForKey(const PlistDictionary &dictionary, const QString &key)
{
    const PlistValue *value = dictionary.find(key);
    // A miss becomes a String value.
    return value ? *value : PlistValue(QString());
}

QString notNullObjectForKey(const StringDictionary &dictionary, const QString &key)
{
    return dictionary.objectForKey(key).value_or(QString());
}

} // namespace NSDictionaryExtension
