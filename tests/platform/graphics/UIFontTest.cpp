/*
 * Checks the font class. System fonts come from one pinned family sized in pixels, fonts looked up
 * by name are drawn with that same family, and metrics add up to lineHeight and scale linearly
 * with size. The QFontInfo check confirms that the family really loaded and was not substituted.
 */
#include "platform/graphics/UIFont.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

TEST(UIFontTest, SystemFontsUseThePinnedFamilyInPixels)
{
    auto regular = UIFont::systemFontOfSize(15);
    auto bold = UIFont::boldSystemFontOfSize(17);
    EXPECT_EQ(regular->pointSize(), 15);
    EXPECT_EQ(regular->familyName(), "WenQuanYi Micro Hei");
    EXPECT_EQ(regular->fontName(), UIFont::systemFontName());
    EXPECT_FALSE(regular->isBold());
    // The point size is applied as a pixel size, so a 15-point font is 15 pixels high.
    EXPECT_EQ(regular->qFont().pixelSize(), 15);
    EXPECT_EQ(QFontInfo(regular->qFont()).family(), "WenQuanYi Micro Hei") << "the font file did not load";

    EXPECT_EQ(bold->fontName(), UIFont::boldSystemFontName());
    EXPECT_TRUE(bold->isBold());
    EXPECT_TRUE(bold->qFont().bold());
    EXPECT_EQ(bold->qFont().pixelSize(), 17);
}

TEST(UIFontTest, MetricsAreConsistentAndScaleWithSize)
{
    auto f15 = UIFont::systemFontOfSize(15);
    auto f30 = UIFont::systemFontOfSize(30);
    EXPECT_GT(f15->ascender(), 0);
    EXPECT_LT(f15->descender(), 0);
    // descender is negative, so subtracting it adds its depth below the baseline. The 15 to 22
    // bounds leave room for the family's line spacing.
    EXPECT_DOUBLE_EQ(f15->lineHeight(), f15->ascender() - f15->descender() + f15->leading());
    EXPECT_GT(f15->lineHeight(), 15);
    EXPECT_LT(f15->lineHeight(), 22);
    // Doubling the size must double lineHeight to within 0.1.
    EXPECT_NEAR(f30->lineHeight(), 2 * f15->lineHeight(), 0.1);
}

TEST(UIFontTest, FontsByName)
{
    // Lookup is case-sensitive. The lower-case name, an unknown family and the empty name all
    // return no font.
    struct Case {
        const char *name;
        bool found;
        bool bold;
        const char *family;
    } cases[] = {
        {"Helvetica", true, false, "Helvetica"},
        {"Helvetica-Bold", true, true, "Helvetica"},
        {"WenQuanYiMicroHei", true, false, "WenQuanYi Micro Hei"},
        {"WenQuanYiMicroHei-Bold", true, true, "WenQuanYi Micro Hei"},
        {"helvetica", false, false, ""},
        {"Arial", false, false, ""},
        {"", false, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto font = UIFont::fontWithName(QString::fromUtf8(c.name), 18);
        ASSERT_EQ(bool(font), c.found);
        if (!font)
            continue;
        EXPECT_EQ(font->fontName(), c.name);
        EXPECT_EQ(font->familyName(), c.family);
        EXPECT_EQ(font->isBold(), c.bold);
        EXPECT_EQ(font->pointSize(), 18);
        // Helvetica is drawn with the system family: same metrics as the system font of that size.
        EXPECT_EQ(font->qFont().family(), UIFont::systemFamilyQt());
        EXPECT_DOUBLE_EQ(font->lineHeight(), UIFont::systemFontOfSize(18)->lineHeight());
    }
}

TEST(UIFontTest, FontWithSizeKeepsTheFace)
{
    // fontWithSize keeps the name and weight. The bold system font of the same size still compares
    // unequal, although it draws with the same family, so equality takes the font name into
    // account.
    auto font = UIFont::fontWithName("Helvetica-Bold", 12)->fontWithSize(20);
    EXPECT_EQ(font->fontName(), "Helvetica-Bold");
    EXPECT_TRUE(font->isBold());
    EXPECT_EQ(font->pointSize(), 20);
    EXPECT_TRUE(font->isEqual(*UIFont::fontWithName("Helvetica-Bold", 20)));
    EXPECT_FALSE(font->isEqual(*UIFont::boldSystemFontOfSize(20)));
}

} // namespace
