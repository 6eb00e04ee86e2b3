/*
 * Tests the base64 pair in NSStringExtension. Encoding works on bytes, and on text as its UTF-8
 * bytes, so "中文" gives "5Lit5paH". Decoding skips characters outside the standard alphabet, stops
 * at the first "=", and gives nullopt when the decoded bytes are not valid UTF-8. A third test
 * round-trips text through both directions.
 */
#include "uikit/NSStringExtension.h"

#include <gtest/gtest.h>

namespace {

TEST(NSStringExtensionBase64Test, EncodeFillsTheLastGroup)
{
    struct Case {
        QByteArray bytes;
        const char *encoded;
    } cases[] = {
        {QByteArray(), ""},
        {QByteArray("f"), "Zg=="},
        {QByteArray("fo"), "Zm8="},
        {QByteArray("foo"), "Zm9v"},
        {QByteArray("foob"), "Zm9vYg=="},
        {QByteArray("fooba"), "Zm9vYmE="},
        {QByteArray("foobar"), "Zm9vYmFy"},
        {QByteArray::fromHex("fffefd"), "//79"},
        {QByteArray::fromHex("00"), "AA=="},
        {QByteArray(60, 'x'), "eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(NSStringExtension::base64Encode(c.bytes), QLatin1String(c.encoded));
    }
    EXPECT_EQ(NSStringExtension::base64Encode(QStringLiteral("中文")), QStringLiteral("5Lit5paH"));
    EXPECT_EQ(NSStringExtension::base64Encode(QString()), QString());
}

// Without an "=", a partial last group is dropped: "Zm9vYm" loses "Ym". Once an "=" closes the
// group, it is decoded: in "Zm9vZ=", the lone "Z" has value 25, bits 011001. Padded with zero
// bits, that is 01100100, which is 0x64, "d".
TEST(NSStringExtensionBase64Test, DecodeSkipsForeignCharactersAndStopsAtTheFirstFill)
{
    // A nullopt text stands for a missing string and decodes to empty text. A nullopt result means
    // the decoded bytes were rejected as UTF-8.
    struct Case {
        std::optional<QString> text;
        std::optional<QString> decoded;
    } cases[] = {
        {QStringLiteral("Zm9v"), QStringLiteral("foo")},
        {QStringLiteral("Zm9vYg=="), QStringLiteral("foob")},
        {QStringLiteral("Zm9vYmE="), QStringLiteral("fooba")},
        {QStringLiteral("Zg="), QStringLiteral("f")},                  // one "=" is enough
        {QStringLiteral("Zm\n9v"), QStringLiteral("foo")},
        {QStringLiteral(" Z m 9 v\r\n"), QStringLiteral("foo")},
        {QStringLiteral("Zm-9_v!"), QStringLiteral("foo")},             // URL-safe letters are not in the alphabet
        {QStringLiteral("Zm9vY"), QStringLiteral("foo")},               // incomplete last groups are dropped
        {QStringLiteral("Zm9vYm"), QStringLiteral("foo")},
        {QStringLiteral("Zm9vYmE"), QStringLiteral("foo")},
        {QStringLiteral("Zg"), QString()},
        {QStringLiteral("Zm8=Zm9v"), QStringLiteral("fo")},             // after the first "=" nothing counts
        {QStringLiteral("=Zm9v"), QString()},
        {QStringLiteral("Zm9vZ="), QStringLiteral("food")},             // a lone value: its six bits, low bits clear
        {QStringLiteral("5Lit5paH"), QStringLiteral("中文")},
        {QStringLiteral("5Lit5p"), QStringLiteral("中")},
        {QStringLiteral("AA=="), QString(QChar(u'\0'))},
        {QStringLiteral("!!!"), QString()},
        {QString(), QString()},
        {std::nullopt, QString()},
        {QStringLiteral("/w=="), std::nullopt},                         // 0xff
        {QStringLiteral("gA=="), std::nullopt},                         // a lone continuation byte
        {QStringLiteral("5Lit5p=="), std::nullopt},                     // a cut multi-byte sequence
        {QStringLiteral("7aCA"), std::nullopt},                         // an encoded surrogate
        {QStringLiteral("wIA="), std::nullopt},                         // an overlong form
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("(nil)")).toStdString());
        EXPECT_EQ(NSStringExtension::base64Decode(c.text), c.decoded);
    }
}

TEST(NSStringExtensionBase64Test, DecodeGivesBackWhatWasEncoded)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("a"),
        QStringLiteral("ab"),
        QStringLiteral("abc"),
        QStringLiteral("岚舟助手 13800138000"),
        QString::fromUcs4(U"😀\u00e9"),
        QString(QChar(0xfeff)) + QStringLiteral("bom"),
        QStringLiteral("nul") + QChar(u'\0') + QStringLiteral("inside"),
    };
    // The texts cover empty text, one to three bytes (every padding length), multi-byte and astral
    // characters, a leading U+FEFF and an embedded NUL. None of these may be trimmed or cut on the
    // way back.
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(NSStringExtension::base64Decode(NSStringExtension::base64Encode(text)), text);
    }
}

} // namespace
