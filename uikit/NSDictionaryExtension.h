#pragma once
// NSDictionary(Extension): reads that give "" in place of a missing value.

#include "platform/foundation/PlistValue.h"

#include <QString>

class StringDictionary;

namespace NSDictionaryExtension {

// -notNullObjectForKey: the value stored under the key, or "" when the key has none.
PlistValue notNullObjectForKey(const PlistDictionary &dictionary, const QString &key);
QString notNullObjectForKey(const StringDictionary &dictionary, const QString &key);

} // namespace NSDictionaryExtension
