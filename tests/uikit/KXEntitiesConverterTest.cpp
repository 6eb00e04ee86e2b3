#include "uikit/KXEntitiesConverter.h"

#include <gtest/gtest.h>

namespace {

TEST(KXEntitiesConverterTest, StartsEmptyAndAccumulatesAcrossConversions)
{
    const auto converter = KXEntitiesConverter::create();
    EXPECT_EQ(converter->resultString(), QString());
    EXPECT_EQ(converter->convertEntiesInString(QStringLiteral("a &lt; b")), QStringLiteral("a < b"));
    EXPECT_EQ(converter->convertEntiesInString(QStringLiteral("<p>c&#38;d</p>")), QStringLiteral("a < bc&d"));
    EXPECT_EQ(converter->resultString(), QStringLiteral("a < bc&d"));

    // An ill-formed text adds what came before the fault; the next conversion goes on from there.
    EXPECT_EQ(converter->convertEntiesInString(QStringLiteral("e & f")), QStringLiteral("a < bc&de "));
    EXPECT_EQ(converter->convertEntiesInString(QStringLiteral("g")), QStringLiteral("a < bc&de g"));

    converter->setResultString(QStringLiteral("reset:"));
    EXPECT_EQ(converter->convertEntiesInString(QStringLiteral("&gt;")), QStringLiteral("reset:>"));
}

TEST(KXEntitiesConverterTest, TextThatClosesTheWrapperEndsTheDocument)
{
    // "</d>" in the text closes the wrapper early; what follows is extra content after the root, a fault.
    const auto converter = KXEntitiesConverter::create();
    EXPECT_EQ(converter->convertEntiesInString(QStringLiteral("x</d><d>y")), QStringLiteral("x"));
}

TEST(KXEntitiesConverterTest, UnpairedSurrogateIsConvertedLossily)
{
    const auto converter = KXEntitiesConverter::create();
    const QString text = QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b");
    const QString result = converter->convertEntiesInString(text);
    EXPECT_TRUE(result.startsWith(QLatin1Char('a')));
    EXPECT_TRUE(result.endsWith(QLatin1Char('b')));
    EXPECT_EQ(result.size(), 3);
}

} // namespace
