/*
 * Tests setNotNilObject, which writes into a dictionary in place. A present value is stored under
 * its key, and a missing value is stored as empty text. A missing key leaves the dictionary
 * unchanged, whether or not a value is given.
 */
#include "uikit/NSMutableDictionaryExtension.h"

#include "platform/foundation/StringDictionary.h"

#include <gtest/gtest.h>

namespace {

TEST(NSMutableDictionaryExtensionTest, StoresEmptyTextForAMissingValueAndNothingForAMissingKey)
{
    PlistDictionary dictionary{{QStringLiteral("first"), PlistValue(1)}, {QStringLiteral("second"), PlistValue(2)}};
    NSMutableDictionaryExtension::setNotNilObject(dictionary, PlistValue(QStringLiteral("v")), QStringLiteral("new"));
    // Overwrites the existing value under "first" with empty text; the key keeps its place in the
    // key order.
    NSMutableDictionaryExtension::setNotNilObject(dictionary, std::nullopt, QStringLiteral("first"));
    NSMutableDictionaryExtension::setNotNilObject(dictionary, std::nullopt, QStringLiteral("absent"));
    // A nullopt key is a no-op, even when a real value comes with it.
    NSMutableDictionaryExtension::setNotNilObject(dictionary, PlistValue(9), std::nullopt);
    NSMutableDictionaryExtension::setNotNilObject(dictionary, std::nullopt, std::nullopt);

    // allKeys keeps insertion order: the two original keys come first, then "new" and "absent" in
    // the order they were set. The nullopt-key calls add nothing.
    EXPECT_EQ(dictionary.allKeys(), (QStringList{QStringLiteral("first"), QStringLiteral("second"),
                                                 QStringLiteral("new"), QStringLiteral("absent")}));
    EXPECT_EQ(dictionary.objectForKey(QStringLiteral("first")), PlistValue(QString()));
    EXPECT_EQ(dictionary.objectForKey(QStringLiteral("second")), PlistValue(2));
    EXPECT_EQ(dictionary.objectForKey(QStringLiteral("new")), PlistValue(QStringLiteral("v")));
    EXPECT_EQ(dictionary.objectForKey(QStringLiteral("absent")), PlistValue(QString()));

    StringDictionary strings;
    NSMutableDictionaryExtension::setNotNilObject(strings, QStringLiteral("a"), QStringLiteral("k"));
    // The same rules hold for the string dictionary: "m" gets empty text, and the keyless "b" is
    // dropped.
    NSMutableDictionaryExtension::setNotNilObject(strings, std::nullopt, QStringLiteral("m"));
    NSMutableDictionaryExtension::setNotNilObject(strings, QStringLiteral("b"), std::nullopt);
    EXPECT_EQ(strings,
              (StringDictionary{{QStringLiteral("k"), QStringLiteral("a")}, {QStringLiteral("m"), QString()}}));
}

} // namespace
