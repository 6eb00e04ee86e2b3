/*
 * Tests the MD5 helpers. stringDecodingByMD5 yields the digest of the text's UTF-8 bytes as 32
 * lowercase hex digits, reading only up to the first NUL, and yields nullopt for a missing text.
 * md5DecodingString must give the same digest in every case.
 */
#include "uikit/NSStringExtension.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(NSStringExtensionDigestTest, MD5AsLowercaseHexOfTheUtf8BytesUpToTheFirstZero)
{
    struct Case {
        QString text;
        const char *digest;
    } cases[] = {
        {QString(), "d41d8cd98f00b204e9800998ecf8427e"},
        {QStringLiteral("abc"), "900150983cd24fb0d6963f7d28e17f72"},
        {QStringLiteral("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6"},
        {QStringLiteral("中文"), "a7bac2239fcdcb3a067903d8077c4a07"},
        {QString(200, QLatin1Char('a')), "887f30b43b2867f4a9accceee7d16e6c"},
        {QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("def"), "900150983cd24fb0d6963f7d28e17f72"},
        {QString(QChar(u'\0')) + QStringLiteral("abc"), "d41d8cd98f00b204e9800998ecf8427e"},
    };
    const QRegularExpression shape(QStringLiteral("^[0-9a-f]{32}$"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.digest);
        const std::optional<QString> digest = NSStringExtension::stringDecodingByMD5(c.text);
        ASSERT_TRUE(digest);
        EXPECT_EQ(*digest, QLatin1String(c.digest));
        EXPECT_TRUE(shape.match(*digest).hasMatch());
        EXPECT_EQ(NSStringExtension::md5DecodingString(c.text), *digest);
    }
    EXPECT_EQ(NSStringExtension::stringDecodingByMD5(std::nullopt), std::nullopt);
}

} // namespace
