/*
 * Tests notNullObjectForKey on both dictionary kinds. On a property-list dictionary it returns the
 * stored value whatever its kind, and an empty string value for a missing key. On a string
 * dictionary it returns the stored text, or empty text for a missing key.
 */
#include "uikit/NSDictionaryExtension.h"

#include "platform/foundation/StringDictionary.h"

#include <gtest/gtest.h>

namespace {

TEST(NSDictionaryExtensionTest, NotNullObjectGivesTheValueOrEmptyText)
{
    const PlistDictionary dictionary{{QStringLiteral("name"), PlistValue(QStringLiteral("岚舟"))},
                                     {QStringLiteral("count"), PlistValue(3)},
                                     {QStringLiteral("blank"), PlistValue(QString())}};
    EXPECT_EQ(NSDictionaryExtension::notNullObjectForKey(dictionary, QStringLiteral("name")),
              PlistValue(QStringLiteral("岚舟")));
    EXPECT_EQ(NSDictionaryExtension::notNullObjectForKey(dictionary, QStringLiteral("count")), PlistValue(3))
        << "a stored value of another kind comes back as it is";
    EXPECT_EQ(NSDictionaryExtension::notNullObjectForKey(dictionary, QStringLiteral("blank")), PlistValue(QString()));
    // A missing key does not yield an invalid value; it yields a string-kind value holding empty
    // text, so callers can read it as text without checking first.
    const PlistValue missing = NSDictionaryExtension::notNullObjectForKey(dictionary, QStringLiteral("none"));
    EXPECT_TRUE(missing.isString());
    EXPECT_EQ(missing.toString(), QString());
    // An empty dictionary with an empty key takes the same fallback.
    EXPECT_EQ(NSDictionaryExtension::notNullObjectForKey(PlistDictionary(), QString()), PlistValue(QString()));

    const StringDictionary strings{{QStringLiteral("13800138000"), QStringLiteral("13800138000")}};
    EXPECT_EQ(NSDictionaryExtension::notNullObjectForKey(strings, QStringLiteral("13800138000")),
              QStringLiteral("13800138000"));
    EXPECT_EQ(NSDictionaryExtension::notNullObjectForKey(strings, QStringLiteral("none")), QString());
}

} // namespace
