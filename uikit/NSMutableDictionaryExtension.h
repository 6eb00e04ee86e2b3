#pragma once
// NSMutableDictionary(Extension): a store that puts "" in place of a missing value.

#include "platform/foundation/PlistValue.h"

#include <QString>

#include <optional>

class StringDictionary;

namespace NSMutableDictionaryExtension {

// -setNotNilObject:forKey: stores the value under the key, or "" when the value is missing; a missing key
// leaves the dictionary unchanged. A new key goes at the end; an existing key keeps its place.
void setNotNilObject(PlistDictionary &dictionary, const std::optional<PlistValue> &value,
                     const std::optional<QString> &key);
void setNotNilObject(StringDictionary &dictionary, const std::optional<QString> &value,
                     const std::optional<QString> &key);

} // namespace NSMutableDictionaryExtension
