/*
 * Checks the colour helpers. colorWithHexString reads three-, four-, six- and eight-digit
 * hexadecimal text after dropping a leading # and any 0x or 0X, and gives null for other lengths.
 * stringWithColor writes a colour as bracketed 0–255 components followed by an alpha with six
 * decimals. hasComponents compares a colour's red, green, blue and alpha with expected values to
 * within 1e-12. The single-field reader colorComponentFrom and three fixed greys are checked as
 * well.
 */
#include "uikit/UIColorExtension.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIImage.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <optional>

namespace {

struct Rgba {
    double red, green, blue, alpha;
};

::testing::AssertionResult hasComponents(const std::shared_ptr<UIColor> &color, Rgba expected)
{
    // A null colour, or one without RGB components, fails with a message instead of comparing
    // zeros.
    if (!color)
        return ::testing::AssertionFailure() << "no colour";
    Rgba c{};
    if (!color->getRed(&c.red, &c.green, &c.blue, &c.alpha))
        return ::testing::AssertionFailure() << "no components";
    // 1e-12 absorbs rounding in divisions such as 128 / 255 while still telling apart neighbouring
    // 8-bit steps, which differ by about 0.004.
    const double eps = 1e-12;
    if (std::abs(c.red - expected.red) > eps || std::abs(c.green - expected.green) > eps ||
        std::abs(c.blue - expected.blue) > eps || std::abs(c.alpha - expected.alpha) > eps)
        return ::testing::AssertionFailure() << "(" << c.red << ", " << c.green << ", " << c.blue << ", " << c.alpha
                                             << ")";
    return ::testing::AssertionSuccess();
}

TEST(UIColorExtensionTest, HexadecimalFormsGiveTheirColour)
{
    // 0x80 is 128. The short form F80 doubles each digit to FF8800, so its green is 0x88, which is
    // 136.
    const Rgba orange{1.0, 128 / 255.0, 0.0, 1.0};
    const Rgba shortOrange{1.0, 136 / 255.0, 0.0, 1.0};
    const struct {
        const char *text;
        Rgba colour;
    } cases[] = {
        {"#FF8000", orange},
        {"FF8000", orange},
        {"0xFF8000", orange},
        {"0XFF8000", orange},
        {"0xff8000", orange},
        {"0Xff8000", orange},
        {"#ff8000", orange},
        {"ff8000", orange}, // no mark: not upper-cased, read all the same
        {"#F80", shortOrange},
        {"F80", shortOrange},
        {"0x0xF80", shortOrange}, // every "0x" goes
        {"#000", {0, 0, 0, 1}},
        {"#fff", {1, 1, 1, 1}},
        // Alpha first in the four- and eight-digit forms.
        {"#8F80", {1.0, 136 / 255.0, 0.0, 136 / 255.0}},
        {"#80FF8000", {1.0, 128 / 255.0, 0.0, 128 / 255.0}},
        {"0x00FFFFFF", {1, 1, 1, 0}},
        {"#1234", {0x22 / 255.0, 0x33 / 255.0, 0x44 / 255.0, 0x11 / 255.0}},
        // A field without a hexadecimal number reads as 0, a field with a leading one as that number.
        {"#GG8000", {0, 128 / 255.0, 0, 1}},
        {"#F G", {1, 0, 0, 1}},
        {"#1G8000", {1 / 255.0, 128 / 255.0, 0, 1}},
        // Text written by stringWithColor reads back as the clear colour.
        {"[255,0,0,1]", {0, 0, 0, 0}},
        {"[255,255,255,1.000000]", {0, 0, 0, 0}},
        {"[]", {0, 0, 0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(hasComponents(UIColorExtension::colorWithHexString(QString::fromUtf8(c.text)), c.colour))
            << c.text;
}

TEST(UIColorExtensionTest, OtherLengthsAndMissingTextGiveNoColour)
{
    // Only the length left after stripping counts, and spaces are kept. "#FF8000 " and "FF80 00"
    // are seven characters and fail, while "0X1" leaves a single digit.
    for (const char *text : {"", "#", "#F", "#FF", "#ABCDE", "#ABCDEF0", "#ABCDEF012", "0x", "0X1",
                             "#FF8000 ", "FF80 00"})
        EXPECT_EQ(UIColorExtension::colorWithHexString(QString::fromUtf8(text)), nullptr) << '"' << text << '"';
    // Missing text gives null too.
    EXPECT_EQ(UIColorExtension::colorWithHexString(std::nullopt), nullptr);
}

TEST(UIColorExtensionTest, ColourWrittenAsText)
{
    // Components are scaled by 255 and cut toward zero: 0.999 x 255 = 254.745 gives 254, 0.5 x 255
    // = 127.5 gives 127, and 1/3 x 255 gives 85. A null colour writes as empty text.
    const struct {
        std::shared_ptr<UIColor> colour;
        const char *text;
    } cases[] = {
        {UIColor::whiteColor(), "[255,255,255,1.000000]"},
        {UIColor::colorWithRed(1, 1, 1, 1), "[255,255,255,1.000000]"},
        {UIColorExtension::color102(), "[102,102,102,1.000000]"},
        {UIColorExtension::color153_9(), "[153,153,153,0.900000]"},
        {UIColorExtension::color242(), "[242,242,242,1.000000]"},
        {UIColor::clearColor(), "[0,0,0,0.000000]"},
        {UIColor::colorWithRed(0.999, 0.5, 0.0019, 0.25), "[254,127,0,0.250000]"}, // cut toward zero
        {UIColor::colorWithWhite(1.0 / 3, 0.5), "[85,85,85,0.500000]"},
        {nullptr, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UIColorExtension::stringWithColor(c.colour), QString::fromUtf8(c.text)) << c.text;

    // A colour made from a pattern image is written as the clear colour.
    QImage tile(2, 2, QImage::Format_ARGB32);
    tile.fill(Qt::red);
    const auto pattern = UIColor::colorWithPatternImage(UIImage::imageWithCGImage(CGImage::create(tile)));
    ASSERT_TRUE(pattern);
    EXPECT_EQ(UIColorExtension::stringWithColor(pattern), QStringLiteral("[0,0,0,0.000000]"));
}

TEST(UIColorExtensionTest, FixedGreys)
{
    // 102 / 255 = 0.4 and 153 / 255 = 0.6; the 153 grey is also only 0.9 opaque.
    EXPECT_TRUE(hasComponents(UIColorExtension::color102(), {0.4, 0.4, 0.4, 1.0}));
    EXPECT_TRUE(hasComponents(UIColorExtension::color153_9(), {0.6, 0.6, 0.6, 0.9}));
    EXPECT_TRUE(hasComponents(UIColorExtension::color242(), {242 / 255.0, 242 / 255.0, 242 / 255.0, 1.0}));
}

TEST(UIColorExtensionTest, ComponentReader)
{
    using UIColorExtension::colorComponentFrom;
    // The arguments are the text, the start, the length and a component case. A one-character
    // field is doubled before it is read.
    const QString text = QStringLiteral("F8c0");
    EXPECT_EQ(colorComponentFrom(text, 0, 1, 1), 1.0);          // "F" doubled
    EXPECT_EQ(colorComponentFrom(text, 1, 1, 2), 0x88 / 255.0); // "8" doubled
    EXPECT_EQ(colorComponentFrom(text, 2, 2, 3), 0xc0 / 255.0); // lower case
    // Cases 0 to 3 read the field; any other case gives 0 whatever the text holds.
    for (int componentCase : {0, 1, 2, 3})
        EXPECT_EQ(colorComponentFrom(text, 0, 2, componentCase), 0xF8 / 255.0) << componentCase;
    for (int componentCase : {-1, 4, 100})
        EXPECT_EQ(colorComponentFrom(text, 0, 2, componentCase), 0.0) << componentCase;
    // A range past the end is cut at the end of the text; nothing left reads as 0.
    EXPECT_EQ(colorComponentFrom(text, 3, 2, 1), 0.0);
    EXPECT_EQ(colorComponentFrom(text, 2, 9, 1), colorComponentFrom(QStringLiteral("c0"), 0, 2, 1));
    EXPECT_EQ(colorComponentFrom(text, 10, 2, 1), 0.0);
    // Twelve F digits exceed 32 bits, so the value read saturates at UINT32_MAX before it is
    // divided by 255.
    EXPECT_EQ(colorComponentFrom(QStringLiteral("FFFFFFFFFFFF"), 0, 12, 1), double(UINT32_MAX) / 255.0)
        << "an overflowing number reads as the largest";
}

} // namespace
