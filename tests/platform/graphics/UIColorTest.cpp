/*
 * Checks the colour class through its factories and accessors. A table of named and built colours
 * runs through getRed, getWhite, alpha and the CGColor view, so each row pins both the RGBA
 * components and whether the colour sits in the grey or the RGB space. Other tests cover null
 * output pointers, the byte round trip of stored components, pattern colours, equality across
 * colour spaces, and the clamped QColor handed to the renderer.
 */
#include "platform/graphics/UIColor.h"

#include "platform/graphics/UIImage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One table row. make builds a fresh colour on each call, so no two rows share an instance. For
// grey rows, r doubles as the expected white level.
struct ColorCase {
    const char *name;
    std::function<std::shared_ptr<UIColor>()> make;
    bool grey; // grey colour space: getWhite answers
    double r, g, b, a;
};

// Grey rows keep r == g == b. The alpha-derived rows check that colorWithAlphaComponent keeps the
// source's space: white stays grey and red stays RGB.
const ColorCase kColors[] = {
    {"clear", UIColor::clearColor, true, 0, 0, 0, 0},
    {"black", UIColor::blackColor, true, 0, 0, 0, 1},
    {"darkGray", UIColor::darkGrayColor, true, 1.0 / 3, 1.0 / 3, 1.0 / 3, 1},
    {"gray", UIColor::grayColor, true, 0.5, 0.5, 0.5, 1},
    {"lightGray", UIColor::lightGrayColor, true, 2.0 / 3, 2.0 / 3, 2.0 / 3, 1},
    {"white", UIColor::whiteColor, true, 1, 1, 1, 1},
    {"red", UIColor::redColor, false, 1, 0, 0, 1},
    {"green", UIColor::greenColor, false, 0, 1, 0, 1},
    {"blue", UIColor::blueColor, false, 0, 0, 1, 1},
    {"cyan", UIColor::cyanColor, false, 0, 1, 1, 1},
    {"yellow", UIColor::yellowColor, false, 1, 1, 0, 1},
    {"magenta", UIColor::magentaColor, false, 1, 0, 1, 1},
    {"orange", UIColor::orangeColor, false, 1, 0.5, 0, 1},
    {"purple", UIColor::purpleColor, false, 0.5, 0, 0.5, 1},
    {"brown", UIColor::brownColor, false, 0.6, 0.4, 0.2, 1},
    {"components", [] { return UIColor::colorWithRed(31.0 / 225, 184.0 / 255, 1.0, 1.0); }, false, 31.0 / 225,
     184.0 / 255, 1.0, 1.0},
    {"white level", [] { return UIColor::colorWithWhite(0.0, 0.8); }, true, 0, 0, 0, 0.8},
    {"half alpha", [] { return UIColor::redColor()->colorWithAlphaComponent(0.5); }, false, 1, 0, 0, 0.5},
    {"grey half alpha", [] { return UIColor::whiteColor()->colorWithAlphaComponent(0.25); }, true, 1, 1, 1, 0.25},
};

TEST(UIColorTest, ComponentsOfNamedAndMadeColours)
{
    for (const ColorCase &c : kColors) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<UIColor> color = c.make();
        ASSERT_TRUE(color);
        // Outputs start at -1, so a call that never writes them cannot pass by matching a zero
        // expectation.
        double r = -1, g = -1, b = -1, a = -1;
        ASSERT_TRUE(color->getRed(&r, &g, &b, &a));
        EXPECT_DOUBLE_EQ(r, c.r);
        EXPECT_DOUBLE_EQ(g, c.g);
        EXPECT_DOUBLE_EQ(b, c.b);
        EXPECT_DOUBLE_EQ(a, c.a);
        EXPECT_DOUBLE_EQ(color->alpha(), c.a);

        double w = -1, wa = -1;
        // getWhite must succeed exactly for the grey rows. The CGColor model and component count
        // back this up: 2 components for white plus alpha, 4 for RGBA.
        EXPECT_EQ(color->getWhite(&w, &wa), c.grey);
        if (c.grey) {
            EXPECT_DOUBLE_EQ(w, c.r);
            EXPECT_DOUBLE_EQ(wa, c.a);
            EXPECT_EQ(color->CGColor().model, CGColorSpaceModel::Monochrome);
            EXPECT_EQ(CGColorGetNumberOfComponents(color->CGColor()), 2u);
        } else {
            EXPECT_EQ(w, -1) << "a refused getWhite leaves its outputs alone";
            EXPECT_EQ(color->CGColor().model, CGColorSpaceModel::RGB);
            EXPECT_EQ(CGColorGetNumberOfComponents(color->CGColor()), 4u);
        }
    }
}

TEST(UIColorTest, ComponentOutputsMayBeNull)
{
    // The null pointers for r, b and a must be skipped, not written. Only g is asked for, and
    // orange's green is 0.5.
    double g = -1;
    EXPECT_TRUE(UIColor::orangeColor()->getRed(nullptr, &g, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(g, 0.5);
}

TEST(UIColorTest, StoredComponentsSurviveTheByteRoundTripTheKitUses)
{
    // Colour-to-text writes component × 255 cut toward zero; 102/255 and 0.6 must not come back one short.
    double r, g, b, a;
    // Example: 0.6 × 255 is exactly 153, but a stored value a hair below 0.6 would truncate to
    // 152. The components must come back so that truncation gives 102, 153 and 242.
    UIColor::colorWithRed(0.4, 0.6, 242.0 / 255, 0.9)->getRed(&r, &g, &b, &a);
    EXPECT_EQ(int(r * 255), 102);
    EXPECT_EQ(int(g * 255), 153);
    EXPECT_EQ(int(b * 255), 242);
    EXPECT_DOUBLE_EQ(a, 0.9);
}

TEST(UIColorTest, PatternColourHasNoComponents)
{
    QImage tile(2, 2, QImage::Format_ARGB32);
    tile.fill(Qt::red);
    auto image = UIImage::imageWithCGImage(CGImage::create(tile));
    auto pattern = UIColor::colorWithPatternImage(image);
    ASSERT_TRUE(pattern);

    // Every output starts at -1 to show that a refused getRed or getWhite leaves it untouched.
    double r = -1, g = -1, b = -1, a = -1, w = -1;
    EXPECT_FALSE(pattern->getRed(&r, &g, &b, &a));
    EXPECT_FALSE(pattern->getWhite(&w, &a));
    EXPECT_EQ(r, -1);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(pattern->CGColor().model, CGColorSpaceModel::Pattern);
    EXPECT_EQ(CGColorGetNumberOfComponents(pattern->CGColor()), 0u);
    EXPECT_EQ(pattern->patternImage(), image);
    EXPECT_EQ(pattern->qColor().alpha(), 0);

    // Fading a pattern keeps the same image and still reports no components, yet alpha() gives the
    // new value.
    auto faded = pattern->colorWithAlphaComponent(0.5);
    EXPECT_EQ(faded->patternImage(), image);
    EXPECT_FALSE(faded->getRed(&r, &g, &b, &a));
    EXPECT_DOUBLE_EQ(faded->alpha(), 0.5);

    // Pattern equality follows the image object. The same image compares equal, while a second
    // image built from the same tile does not. A null image yields no colour.
    EXPECT_TRUE(pattern->isEqual(UIColor::colorWithPatternImage(image)));
    EXPECT_FALSE(pattern->isEqual(UIColor::colorWithPatternImage(UIImage::imageWithCGImage(CGImage::create(tile)))));
    EXPECT_FALSE(UIColor::colorWithPatternImage(nullptr));
}

TEST(UIColorTest, EqualityFollowsColourSpaceAndComponents)
{
    EXPECT_TRUE(UIColor::colorWithRed(1, 0, 0, 1)->isEqual(UIColor::redColor()));
    EXPECT_TRUE(UIColor::colorWithWhite(2.0 / 3, 1)->isEqual(UIColor::lightGrayColor()));
    // Grey white 1 differs from RGB 1, 1, 1 because the colour space takes part in equality. Alpha
    // 0.99 against 1 is already enough to differ.
    EXPECT_TRUE(CGColorEqualToColor(UIColor::colorWithWhite(0, 0)->CGColor(), UIColor::clearColor()->CGColor()));
    EXPECT_FALSE(UIColor::colorWithWhite(1, 1)->isEqual(UIColor::colorWithRed(1, 1, 1, 1)));
    EXPECT_FALSE(UIColor::redColor()->isEqual(UIColor::redColor()->colorWithAlphaComponent(0.99)));
    EXPECT_FALSE(UIColor::redColor()->isEqual(std::shared_ptr<UIColor>()));
}

TEST(UIColorTest, QColorForTheRendererClampsComponents)
{
    // 31/255 and 183/255 come back as 31 and 183. The component 1.5 is clamped to 255, and alpha
    // 0.8 × 255 gives 204. Light grey 2/3 gives 170 on each channel.
    QColor c = UIColor::colorWithRed(31.0 / 255, 183.0 / 255, 1.5, 0.8)->qColor();
    EXPECT_EQ(c.red(), 31);
    EXPECT_EQ(c.green(), 183);
    EXPECT_EQ(c.blue(), 255);
    EXPECT_EQ(c.alpha(), 204);
    EXPECT_EQ(UIColor::lightGrayColor()->qColor(), QColor(170, 170, 170));
}

} // namespace
