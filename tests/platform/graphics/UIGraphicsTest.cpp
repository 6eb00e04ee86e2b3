/*
 * Exercises the image-context stack. Begin pushes a bitmap context, the current context is the top
 * one, and End pops it. TearDown drains whatever is left and restores a main screen scale of 2 for
 * the next test. The tests cover sizes that open no context, the scale and initial fill of context
 * images, UIImage drawing with stretching and orientation, and the Core Graphics route of flipping
 * the context and drawing with CGContextDrawImage. Pixel checks use the asymmetric fixture grid so
 * that any flip or turn shows.
 */
#include "platform/graphics/UIGraphics.h"

#include "ImageFixtures.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class UIGraphicsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Drains every open context, so a test that stopped early cannot leak one into the next.
        while (UIGraphicsGetCurrentContext())
            UIGraphicsEndImageContext();
        UIGraphicsSetMainScreenScale(2);
    }
    // The asymmetric fixture grid as a bitmap, 3 pixels wide and 2 high, shared by the drawing
    // tests.
    std::shared_ptr<CGImage> bitmap = CGImage::create(imageFromGrid(asymmetricGrid()));
};

TEST_F(UIGraphicsTest, ContextsStackAndEndInOrder)
{
    EXPECT_FALSE(UIGraphicsGetCurrentContext());
    UIGraphicsBeginImageContext(CGSizeMake(4, 4));
    CGContextRef outer = UIGraphicsGetCurrentContext();
    ASSERT_TRUE(outer);
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(2, 2), false, 3);
    CGContextRef inner = UIGraphicsGetCurrentContext();
    ASSERT_TRUE(inner);
    EXPECT_NE(inner, outer);
    // Scale 3 turns 2 points into 6 pixels.
    EXPECT_EQ(CGBitmapContextGetWidth(inner), 6u);
    UIGraphicsEndImageContext();
    EXPECT_EQ(UIGraphicsGetCurrentContext(), outer);
    UIGraphicsEndImageContext();
    EXPECT_FALSE(UIGraphicsGetCurrentContext());
    // With the stack empty, End does nothing and no image can be taken.
    UIGraphicsEndImageContext(); // nothing open: no effect
    EXPECT_FALSE(UIGraphicsGetImageFromCurrentImageContext());
}

TEST_F(UIGraphicsTest, EmptySizesOpenNoContext)
{
    // Zero, negative, NaN and huge sizes all leave no context open, so the following image request
    // returns nothing.
    for (CGSize size : {CGSizeMake(0, 0), CGSizeMake(10, 0), CGSizeMake(-5, 10), CGSizeMake(NAN, 3),
                        CGSizeMake(1e9, 1e9)}) {
        UIGraphicsBeginImageContext(size);
        EXPECT_FALSE(UIGraphicsGetCurrentContext()) << size.width << " x " << size.height;
        EXPECT_FALSE(UIGraphicsGetImageFromCurrentImageContext());
    }
}

TEST_F(UIGraphicsTest, ImageOfAContextHasItsScaleAndStartsTransparent)
{
    // A requested scale of 0 resolves to this main screen scale of 3.
    UIGraphicsSetMainScreenScale(3);
    // Pixel size is points × scale, rounded up. For example, 2.5 × 1.2 at scale 1 gives 3 × 2, and
    // 5 × 4 at scale 0 takes the screen's 3 and gives 15 × 12. Opaque contexts start black, and
    // transparent ones start with every channel at zero.
    struct Case {
        CGSize size;
        bool opaque;
        double scale;
        double expectedScale;
        size_t pixelWidth, pixelHeight;
    } cases[] = {
        {{5, 4}, false, 1, 1, 5, 4},
        {{5, 4}, false, 2, 2, 10, 8},
        {{5, 4}, true, 0, 3, 15, 12}, // 0: the main screen's scale
        {{2.5, 1.2}, false, 1, 1, 3, 2},
    };
    for (const Case &c : cases) {
        UIGraphicsBeginImageContextWithOptions(c.size, c.opaque, c.scale);
        auto image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->scale(), c.expectedScale);
        EXPECT_EQ(image->imageOrientation(), UIImageOrientationUp);
        EXPECT_EQ(image->CGImage()->width(), c.pixelWidth);
        EXPECT_EQ(image->CGImage()->height(), c.pixelHeight);
        EXPECT_EQ(image->CGImage()->pixelColor(0, 0), c.opaque ? QColor(Qt::black) : QColor(0, 0, 0, 0));
    }
}

TEST_F(UIGraphicsTest, DrawInRectIsUprightAndStretches)
{
    auto image = UIImage::imageWithCGImage(bitmap);
    UIGraphicsBeginImageContext(CGSizeMake(3, 2));
    // At its own size and scale 1 the drawing must reproduce the grid exactly and upright.
    image->drawInRect(CGRectMake(0, 0, 3, 2));
    EXPECT_EQ(gridFromImage(UIGraphicsGetImageFromCurrentImageContext()->CGImage()), asymmetricGrid());
    UIGraphicsEndImageContext();

    // Twice the size at scale 2: each source pixel covers 4 × 4 device pixels, smoothed between them; the
    // corners keep their colours.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(6, 4), false, 2);
    image->drawInRect(CGRectMake(0, 0, 6, 4));
    auto big = UIGraphicsGetImageFromCurrentImageContext()->CGImage();
    UIGraphicsEndImageContext();
    ASSERT_EQ(big->width(), 12u);
    EXPECT_EQ(big->pixelColor(0, 0).rgba(), qRgb(255, 0, 0));
    EXPECT_EQ(big->pixelColor(11, 0).rgba(), qRgb(0, 0, 255));
    EXPECT_EQ(big->pixelColor(0, 7).rgba(), qRgb(0, 255, 255));
    EXPECT_EQ(big->pixelColor(11, 7).rgba(), qRgb(255, 255, 0));

    // drawAtPoint uses the size in points.
    auto retina = UIImage::imageWithCGImage(CGImage::create(QImage(imageFromGrid(asymmetricGrid())).scaled(6, 4)), 2);
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(5, 3), false, 2);
    retina->drawAtPoint(CGPointMake(1, 1));
    auto placed = UIGraphicsGetImageFromCurrentImageContext()->CGImage();
    UIGraphicsEndImageContext();
    EXPECT_EQ(placed->pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(placed->pixelColor(2, 2).rgba(), qRgb(255, 0, 0));
    EXPECT_EQ(placed->pixelColor(7, 5).rgba(), qRgb(255, 255, 0));
    EXPECT_EQ(placed->pixelColor(8, 5).alpha(), 0);
}

TEST_F(UIGraphicsTest, DrawInRectAppliesTheOrientation)
{
    struct Case {
        UIImageOrientation orientation;
        PixelGrid expected;
    } cases[] = {
        {UIImageOrientationUp, asymmetricGrid()},
        {UIImageOrientationDown, turnedHalf(asymmetricGrid())},
        {UIImageOrientationLeft, turnedCounterClockwise(asymmetricGrid())},
        {UIImageOrientationRight, turnedClockwise(asymmetricGrid())},
        {UIImageOrientationUpMirrored, mirroredLeftRight(asymmetricGrid())},
        {UIImageOrientationDownMirrored, mirroredTopBottom(asymmetricGrid())},
        {UIImageOrientationLeftMirrored, turnedCounterClockwise(mirroredLeftRight(asymmetricGrid()))},
        {UIImageOrientationRightMirrored, turnedClockwise(mirroredLeftRight(asymmetricGrid()))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orientation);
        // The bitmap itself is not turned. size() swaps width and height for the sideways
        // orientations, so the context fits the upright image. drawInRect must then match what
        // uprightQImage gives.
        auto image = UIImage::imageWithCGImage(bitmap, 1, c.orientation);
        CGSize size = image->size();
        UIGraphicsBeginImageContext(size);
        image->drawInRect(CGRectMake(0, 0, size.width, size.height));
        EXPECT_EQ(gridFromImage(UIGraphicsGetImageFromCurrentImageContext()->CGImage()), c.expected);
        UIGraphicsEndImageContext();
        EXPECT_EQ(gridFromImage(image->uprightQImage()), c.expected);
    }
}

// The upright copy that the image utilities build: flip the context, concatenate the orientation's transform
// and draw the bitmap with CGContextDrawImage. Left, Right and their mirrors take the Left/Right flip here.
std::shared_ptr<UIImage> uprightCopy(const std::shared_ptr<UIImage> &image)
{
    // w and h are the bitmap's pixel sizes, not its point sizes, so the copy is at scale 1 with
    // one point per source pixel.
    double w = double(CGImageGetWidth(image->CGImage())), h = double(CGImageGetHeight(image->CGImage()));
    CGAffineTransform t = CGAffineTransformIdentity;
    // Marks the four turned orientations, whose canvas is h wide and w high.
    bool sideways = false;
    switch (image->imageOrientation()) {
    case UIImageOrientationUp: break;
    case UIImageOrientationDown:
        t = CGAffineTransformRotate(CGAffineTransformMakeTranslation(w, h), M_PI);
        break;
    case UIImageOrientationLeft:
        // Example for Left: the rotation of 3π/2 maps bitmap point (x, y) to (y, -x), and the
        // translation then moves it to (y, w - x). That point lies inside the h × w canvas.
        t = CGAffineTransformRotate(CGAffineTransformMakeTranslation(0, w), 3 * M_PI / 2);
        sideways = true;
        break;
    case UIImageOrientationRight:
        t = CGAffineTransformRotate(CGAffineTransformMakeTranslation(h, 0), M_PI / 2);
        sideways = true;
        break;
    case UIImageOrientationUpMirrored: t = CGAffineTransformScale(CGAffineTransformMakeTranslation(w, 0), -1, 1); break;
    case UIImageOrientationDownMirrored:
        t = CGAffineTransformScale(CGAffineTransformMakeTranslation(0, h), 1, -1);
        break;
    case UIImageOrientationLeftMirrored:
        t = CGAffineTransformRotate(CGAffineTransformScale(CGAffineTransformMakeTranslation(h, w), -1, 1), 3 * M_PI / 2);
        sideways = true;
        break;
    case UIImageOrientationRightMirrored:
        t = CGAffineTransformRotate(CGAffineTransformMakeScale(-1, 1), M_PI / 2);
        sideways = true;
        break;
    }
    UIGraphicsBeginImageContext(sideways ? CGSizeMake(h, w) : CGSizeMake(w, h));
    CGContextRef c = UIGraphicsGetCurrentContext();
    // Sideways canvases are flipped left-right and shifted by h, which is their width. The others
    // get a vertical flip shifted by their height h.
    if (sideways) {
        CGContextScaleCTM(c, -1, 1);
        CGContextTranslateCTM(c, -h, 0);
    } else {
        CGContextScaleCTM(c, 1, -1);
        CGContextTranslateCTM(c, 0, -h);
    }
    // Concatenated after the flip, so the orientation transform works in the flipped coordinates.
    CGContextConcatCTM(c, t);
    // Drawn at the bitmap's pixel size in an unrotated rect, so the transform alone places it on
    // the canvas.
    CGContextDrawImage(c, CGRectMake(0, 0, w, h), image->CGImage());
    auto out = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return out;
}

TEST_F(UIGraphicsTest, UprightCopyByFlipAndOrientationTransform)
{
    const PixelGrid g = asymmetricGrid();
    struct Case {
        UIImageOrientation orientation;
        PixelGrid expected;
    } cases[] = {
        {UIImageOrientationUp, g},
        {UIImageOrientationDown, turnedHalf(g)},
        {UIImageOrientationLeft, turnedCounterClockwise(g)},
        {UIImageOrientationRight, turnedClockwise(g)},
        {UIImageOrientationUpMirrored, mirroredLeftRight(g)},
        {UIImageOrientationDownMirrored, mirroredTopBottom(g)},
        // With the Left/Right flip these two fill the canvas, but each comes out as the other's upright image.
        {UIImageOrientationLeftMirrored, turnedClockwise(mirroredLeftRight(g))},
        {UIImageOrientationRightMirrored, turnedCounterClockwise(mirroredLeftRight(g))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orientation);
        auto source = UIImage::imageWithCGImage(bitmap, 2, c.orientation);
        auto copy = uprightCopy(source);
        ASSERT_TRUE(copy);
        EXPECT_EQ(gridFromImage(copy->CGImage()), c.expected);
        EXPECT_EQ(copy->imageOrientation(), UIImageOrientationUp);
        EXPECT_EQ(copy->scale(), 1);
        // A scale-2 source has half as many points as pixels, so the scale-1 copy's point size is
        // twice the source's.
        EXPECT_EQ(copy->size(), CGSizeMake(2 * source->size().width, 2 * source->size().height));
    }
}

TEST_F(UIGraphicsTest, RedrawAtASizeStretches)
{
    // A 100 × 50 bitmap into a 30 × 30 rect. drawInRect ignores the aspect ratio and fills the
    // rect, so both far corners are blue rather than transparent.
    QImage wide(100, 50, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    auto image = UIImage::imageWithCGImage(CGImage::create(wide));
    UIGraphicsBeginImageContext(CGSizeMake(30, 30));
    image->drawInRect(CGRectMake(0, 0, 30, 30));
    auto scaled = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_EQ(scaled->size(), CGSizeMake(30, 30));
    EXPECT_EQ(scaled->CGImage()->pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(scaled->CGImage()->pixelColor(29, 29), QColor(Qt::blue));
}

TEST_F(UIGraphicsTest, GreyFillThenLogoDrawnWithoutFlip)
{
    // The placeholder pattern: a grey fill and a bitmap drawn at a point size in the starting coordinates.
    UIGraphicsBeginImageContext(CGSizeMake(7, 6));
    CGContextRef c = UIGraphicsGetCurrentContext();
    CGContextSetFillColorWithColor(c, UIColor::colorWithRed(237 / 255.0, 237 / 255.0, 237 / 255.0, 1)->CGColor());
    CGContextFillRect(c, CGRectMake(0, 0, 7, 6));
    // With no flip, the bitmap's bottom row lands at the top of the rect. The rect covers pixels 2
    // to 4 across and 2 to 3 down, so (5, 3) still shows the grey fill.
    CGContextDrawImage(c, CGRectMake(2, 2, 3, 2), bitmap);
    auto image = UIGraphicsGetImageFromCurrentImageContext()->CGImage();
    UIGraphicsEndImageContext();
    EXPECT_EQ(image->pixelColor(0, 0), QColor(237, 237, 237));
    EXPECT_EQ(image->pixelColor(2, 2).rgba(), qRgb(0, 255, 255)) << "bottom row of the bitmap on top";
    EXPECT_EQ(image->pixelColor(4, 3).rgba(), qRgb(0, 0, 255));
    EXPECT_EQ(image->pixelColor(5, 3), QColor(237, 237, 237));
}

} // namespace
