/*
 * Checks the CGContext functions on image contexts opened by UIGraphicsBeginImageContext. A fresh
 * context's transform flips y and applies the scale, so an image drawn without a flip comes out
 * upside down. The fixture draws the 3 × 2 fixture bitmap after a setup step and reads the pixels
 * back, so any flip or turn shows as a mirrored grid. Other tests pin how translate, scale, rotate
 * and concat compose with the current transform, along with save and restore, fills in points
 * times the scale, and calls on an empty context that do nothing.
 */
#include "platform/graphics/CGContext.h"

#include "ImageFixtures.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIGraphics.h"
#include "platform/graphics/UIImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class CGContextTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Ends every context a test left open, so a failed test cannot leave a current context for
        // the next one.
        while (UIGraphicsGetCurrentContext())
            UIGraphicsEndImageContext();
    }
    // Each pixel of this bitmap has its own colour, so any mirror or turn changes the grid.
    std::shared_ptr<CGImage> bitmap = CGImage::create(imageFromGrid(asymmetricGrid()));

    // Draws the fixture bitmap with CGContextDrawImage into a 3 × 2 image context after `setUp`.
    template <class F>
    PixelGrid drawFixture(F setUp)
    {
        UIGraphicsBeginImageContext(CGSizeMake(3, 2));
        CGContextRef c = UIGraphicsGetCurrentContext();
        setUp(c);
        CGContextDrawImage(c, CGRectMake(0, 0, 3, 2), bitmap);
        auto image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        return gridFromImage(image->CGImage());
    }
};

TEST_F(CGContextTest, DrawImageIsUpsideDownInTheStartingCoordinates)
{
    // Under the starting transform, y runs up from the bottom, so the bitmap's top row lands at
    // the bottom.
    EXPECT_EQ(drawFixture([](const CGContextRef &) {}), mirroredTopBottom(asymmetricGrid()));
}

TEST_F(CGContextTest, FlippingTheCoordinatesFirstDrawsUpright)
{
    PixelGrid upright = drawFixture([](const CGContextRef &c) {
        // Translating by the height of 2 and then scaling y by -1 cancels the starting flip.
        CGContextTranslateCTM(c, 0, 2);
        CGContextScaleCTM(c, 1, -1);
    });
    EXPECT_EQ(upright, asymmetricGrid());
    // The same flip the other way round: scale, then translate by minus the height.
    EXPECT_EQ(drawFixture([](const CGContextRef &c) {
                  CGContextScaleCTM(c, 1, -1);
                  CGContextTranslateCTM(c, 0, -2);
              }),
              asymmetricGrid());
    EXPECT_EQ(drawFixture([](const CGContextRef &c) {
                  // The same flip given as one matrix, with a, b, c, d, tx, ty = 1, 0, 0, -1, 0,
                  // 2.
                  CGContextConcatCTM(c, CGAffineTransform{1, 0, 0, -1, 0, 2});
              }),
              asymmetricGrid());
}

TEST_F(CGContextTest, RotationAboutTheCentreTurnsHalfAround)
{
    // A half turn about the centre (1.5, 1), on top of the starting flip, makes the result a
    // left-right mirror.
    PixelGrid turned = drawFixture([](const CGContextRef &c) {
        CGContextTranslateCTM(c, 1.5, 1);
        CGContextRotateCTM(c, M_PI);
        CGContextTranslateCTM(c, -1.5, -1);
    });
    EXPECT_EQ(turned, mirroredLeftRight(asymmetricGrid())) << "upside down, turned half: mirrored left to right";
}

TEST_F(CGContextTest, TransformStepsActBeforeTheCurrentTransform)
{
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(10, 20), false, 2);
    CGContextRef c = UIGraphicsGetCurrentContext();
    // For 10 × 20 points at scale 2, the starting transform scales by (2, -2) and shifts y by 40,
    // which is 20 × 2.
    EXPECT_EQ(CGContextGetCTM(c), (CGAffineTransform{2, 0, 0, -2, 0, 40}));

    CGContextSaveGState(c);
    CGContextTranslateCTM(c, 3, 4);
    CGContextScaleCTM(c, 2, 2);
    // A point is scaled first, then translated, then goes through the starting transform.
    CGPoint p = CGPointApplyAffineTransform(CGPointMake(1, 1), CGContextGetCTM(c));
    // Worked through: (1, 1) is scaled to (2, 2) and translated to (5, 6). The starting transform
    // then gives x = 2 × 5 = 10 and y = 40 − 2 × 6 = 28.
    EXPECT_EQ(p, CGPointMake(2 * (3 + 2), 40 - 2 * (4 + 2)));
    CGContextRestoreGState(c);
    EXPECT_EQ(CGContextGetCTM(c), (CGAffineTransform{2, 0, 0, -2, 0, 40}));

    // A restore with no matching save is expected to leave the transform as it is.
    CGContextRestoreGState(c); // more restores than saves: the first state stays
    EXPECT_EQ(CGContextGetCTM(c), (CGAffineTransform{2, 0, 0, -2, 0, 40}));
}

TEST_F(CGContextTest, FillRectUsesTopLeftPointsAndTheScale)
{
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(4, 3), false, 2);
    CGContextRef c = UIGraphicsGetCurrentContext();
    CGContextSetFillColorWithColor(c, UIColor::redColor()->CGColor());
    // The rect (1, 0, 2, 1) in points, at scale 2 and measured from the top, covers pixels x 2–5
    // and y 0–1. That makes (2, 0) and (5, 1) red while (1, 0), (6, 0) and (2, 2) stay
    // transparent.
    CGContextFillRect(c, CGRectMake(1, 0, 2, 1));
    // Grey 0.5 at alpha 0.5, so the checks allow rounding around 128.
    CGContextSetGrayFillColor(c, 0.5, 0.5);
    CGContextFillRect(c, CGRectMake(0, 2, 1, 1));
    auto image = UIGraphicsGetImageFromCurrentImageContext()->CGImage();
    ASSERT_EQ(image->width(), 8u);
    ASSERT_EQ(image->height(), 6u);
    EXPECT_EQ(image->pixelColor(2, 0), QColor(Qt::red));
    EXPECT_EQ(image->pixelColor(5, 1), QColor(Qt::red));
    EXPECT_EQ(image->pixelColor(1, 0).alpha(), 0);
    EXPECT_EQ(image->pixelColor(6, 0).alpha(), 0);
    EXPECT_EQ(image->pixelColor(2, 2).alpha(), 0);
    QColor grey = image->pixelColor(1, 5);
    EXPECT_NEAR(grey.alpha(), 128, 1);
    EXPECT_NEAR(grey.red(), 128, 2);

    // Clearing the whole rect makes the red pixels transparent again.
    CGContextClearRect(c, CGRectMake(0, 0, 4, 3));
    EXPECT_EQ(UIGraphicsGetImageFromCurrentImageContext()->CGImage()->pixelColor(2, 0).alpha(), 0);
}

TEST_F(CGContextTest, NullContextDoesNothing)
{
    // A default CGContextRef holds no context.
    CGContextRef none;
    CGContextSaveGState(none);
    CGContextScaleCTM(none, 2, 2);
    CGContextSetRGBFillColor(none, 1, 0, 0, 1);
    CGContextFillRect(none, CGRectMake(0, 0, 1, 1));
    CGContextDrawImage(none, CGRectMake(0, 0, 1, 1), bitmap);
    // An empty context reports the identity transform and yields no image.
    EXPECT_EQ(CGContextGetCTM(none), CGAffineTransformIdentity);
    EXPECT_FALSE(CGBitmapContextCreateImage(none));
}

} // namespace
