/*
 * Checks that fontWithSize and fontBoldWithSize give Helvetica and Helvetica-Bold at exactly the
 * size asked, fractional sizes included, with the bold flag set only on the bold font.
 */
#include "uikit/UIFontExtension.h"

#include "platform/graphics/UIFont.h"

#include <gtest/gtest.h>

namespace {

TEST(UIFontExtensionTest, HelveticaOfASize)
{
    for (double size : {9.0, 14.0, 17.5}) {
        const auto regular = UIFontExtension::fontWithSize(size);
        ASSERT_TRUE(regular);
        EXPECT_EQ(regular->fontName(), QStringLiteral("Helvetica"));
        EXPECT_EQ(regular->pointSize(), size);
        EXPECT_FALSE(regular->isBold());
        const auto bold = UIFontExtension::fontBoldWithSize(size);
        ASSERT_TRUE(bold);
        EXPECT_EQ(bold->fontName(), QStringLiteral("Helvetica-Bold"));
        EXPECT_EQ(bold->pointSize(), size);
        EXPECT_TRUE(bold->isBold());
    }
}

} // namespace
