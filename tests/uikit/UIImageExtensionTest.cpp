/*
 * Checks image helpers. rotateImage and rotatedImage redraw an image upright at scale 1,
 * scaleToSize and sizedImage stretch it to a size, and tempImageWithSize draws a grey placeholder
 * with the bundle's logo_home image centred in it. Pixel grids from ImageFixtures are turned into
 * images and back, and each expected grid is built by turning or mirroring the source grid. The
 * tests check that each drawing helper closes only the context it opened, even when it throws or
 * draws nothing. The bundle tests point the main bundle at a temporary directory or at the
 * application's own.
 */
#include "uikit/UIImageExtension.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"
#include "platform/graphics/ImageFixtures.h"
#include "platform/graphics/UIGraphics.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIScreen.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace UIImageExtension;

std::shared_ptr<UIImage> imageOf(const PixelGrid &grid, double scale = 1,
                                 UIImageOrientation orientation = UIImageOrientationUp)
{
    // The size in points is the grid's size divided by the scale, with width and height swapped
    // for the Left and Right orientations.
    return UIImage::imageWithCGImage(CGImage::create(imageFromGrid(grid)), scale, orientation);
}

PixelGrid solidGrid(int width, int height, QRgb colour)
{
    // Rows come first: height rows of width pixels each.
    return PixelGrid(size_t(height), std::vector<QRgb>(size_t(width), colour));
}

// The background colour that every placeholder is filled with.
const QRgb placeholderGrey = qRgb(237, 237, 237);

TEST(UIImageExtensionTest, UprightCopyOfEveryOrientation)
{
    const PixelGrid grid = asymmetricGrid(); // 3 x 2, not square
    struct Case {
        UIImageOrientation orientation;
        PixelGrid expected;
    } cases[] = {
        {UIImageOrientationUp, grid},
        {UIImageOrientationDown, turnedHalf(grid)},
        {UIImageOrientationLeft, turnedCounterClockwise(grid)},
        {UIImageOrientationRight, turnedClockwise(grid)},
        {UIImageOrientationUpMirrored, mirroredLeftRight(grid)},
        {UIImageOrientationDownMirrored, mirroredTopBottom(grid)},
        {UIImageOrientationLeftMirrored, turnedCounterClockwise(mirroredLeftRight(grid))},
        {UIImageOrientationRightMirrored, turnedClockwise(mirroredLeftRight(grid))},
    };
    // Each orientation must give the expected grid and match the platform's own upright drawing.
    // It must also carry the Up orientation and keep the size in points unchanged.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orientation);
        const auto image = imageOf(grid, 1, c.orientation);
        const auto upright = rotateImage(image);
        ASSERT_TRUE(upright);
        EXPECT_EQ(gridFromImage(upright->CGImage()), c.expected);
        EXPECT_EQ(gridFromImage(upright->CGImage()), gridFromImage(image->uprightQImage()))
            << "as the platform shows the image";
        EXPECT_EQ(upright->imageOrientation(), UIImageOrientationUp);
        EXPECT_EQ(upright->scale(), 1);
        EXPECT_EQ(upright->size(), image->size());
        EXPECT_EQ(gridFromImage(rotatedImage(image)->CGImage()), c.expected);
    }
}

TEST(UIImageExtensionTest, UprightCopyHasOnePixelPerPoint)
{
    // 6 x 4 pixels at scale 2 are 3 x 2 points, reported as 2 x 3 because Right turns the image.
    const auto retina = imageOf(solidGrid(6, 4, qRgb(10, 20, 30)), 2, UIImageOrientationRight);
    ASSERT_EQ(retina->size(), CGSizeMake(2, 3));
    const auto upright = rotateImage(retina);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->scale(), 1);
    EXPECT_EQ(upright->size(), CGSizeMake(4, 6)) << "twice the size in points";
    EXPECT_EQ(gridFromImage(upright->CGImage()), solidGrid(4, 6, qRgb(10, 20, 30)));
}

TEST(UIImageExtensionTest, UprightCopyRejectsAnUnknownOrientationAndMissingImages)
{
    // 8 lies past the eight defined orientations, so rotateImage has no way to draw it.
    const auto odd = imageOf(asymmetricGrid(), 1, static_cast<UIImageOrientation>(8));
    try {
        rotateImage(odd);
        FAIL() << "no exception";
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "Invalid image orientation");
    }
    // The throw must not leave the context it opened as the current one.
    EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr) << "no context left open";
    // A null image gives null rather than throwing.
    EXPECT_EQ(rotateImage(nullptr), nullptr);
}

TEST(UIImageExtensionTest, RedrawFillsTheSizeWithoutKeepingTheAspectRatio)
{
    // 100 x 50: left half red, right half blue.
    PixelGrid halves = solidGrid(100, 50, qRgb(255, 0, 0));
    for (auto &row : halves)
        std::fill(row.begin() + 50, row.end(), qRgb(0, 0, 255));
    const auto image = imageOf(halves);

    // The 100 x 50 image is squeezed into 30 x 30 and each half keeps its side, so column 0 stays
    // red and column 29 blue on every row checked.
    const auto scaled = scaleToSize(image, CGSizeMake(30, 30));
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->size(), CGSizeMake(30, 30));
    EXPECT_EQ(scaled->scale(), 1);
    EXPECT_EQ(scaled->imageOrientation(), UIImageOrientationUp);
    const auto &bitmap = scaled->CGImage();
    for (long y : {0L, 15L, 29L}) {
        EXPECT_EQ(bitmap->pixelColor(0, y).rgba(), qRgb(255, 0, 0));
        EXPECT_EQ(bitmap->pixelColor(29, y).rgba(), qRgb(0, 0, 255));
    }
    EXPECT_EQ(gridFromImage(sizedImage(image, CGSizeMake(30, 30))->CGImage()), gridFromImage(bitmap));

    // The orientation is applied: a Right image comes out upright.
    const auto turned = scaleToSize(imageOf(asymmetricGrid(), 1, UIImageOrientationRight), CGSizeMake(2, 3));
    EXPECT_EQ(gridFromImage(turned->CGImage()), turnedClockwise(asymmetricGrid()));
}

TEST(UIImageExtensionTest, RedrawOfNothingAndToNothing)
{
    // A null image still gives an image of the requested size, filled with transparent pixels.
    const auto clear = scaleToSize(nullptr, CGSizeMake(4, 3));
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->size(), CGSizeMake(4, 3));
    EXPECT_EQ(gridFromImage(clear->CGImage()), solidGrid(4, 3, qRgba(0, 0, 0, 0)));

    const auto image = imageOf(asymmetricGrid());
    // A side of zero or less gives null from both helpers.
    const CGSize empty[] = {{0, 0}, {0, 10}, {10, 0}, {-5, 5}};
    for (const CGSize size : empty) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        EXPECT_EQ(scaleToSize(image, size), nullptr);
        EXPECT_EQ(tempImageWithSize(size), nullptr);
    }
}

TEST(UIImageExtensionTest, NothingOpenedLeavesTheCallersContextAlone)
{
    // A context opened by the caller, so the checks can see that the helpers neither pop it nor
    // draw into it.
    UIGraphicsBeginImageContext(CGSizeMake(5, 5));
    const CGContextRef outer = UIGraphicsGetCurrentContext();
    ASSERT_TRUE(outer);
    EXPECT_EQ(scaleToSize(imageOf(asymmetricGrid()), CGSizeZero), nullptr);
    EXPECT_EQ(tempImageWithSize(CGSizeZero), nullptr);
    EXPECT_EQ(UIGraphicsGetCurrentContext(), outer);
    EXPECT_EQ(gridFromImage(outer->bitmap()), solidGrid(5, 5, qRgba(0, 0, 0, 0))) << "nothing drawn into it";

    // A successful call closes only its own context.
    EXPECT_TRUE(scaleToSize(imageOf(asymmetricGrid()), CGSizeMake(2, 2)));
    EXPECT_EQ(UIGraphicsGetCurrentContext(), outer);
    UIGraphicsEndImageContext();
}

class UIImageExtensionBundleTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The @2x logo in the retina test below is found under this model, which is a scale-2
        // screen.
        UIScreen::mainScreen()->setModel(QStringLiteral("iphone5"));
        ASSERT_TRUE(dir.isValid());
        NSBundlePrivate::setMainBundlePath(dir.path());
    }
    void TearDown() override { NSBundlePrivate::setMainBundlePath(std::nullopt); }

    // Writes a grid as a PNG with the given file name into the temporary bundle.
    void putLogo(const QString &fileName, const PixelGrid &grid)
    {
        ASSERT_TRUE(imageFromGrid(grid).save(dir.filePath(fileName), "PNG"));
    }

    QTemporaryDir dir;
};

TEST_F(UIImageExtensionBundleTest, PlaceholderHasTheLogoUprightInTheMiddle)
{
    putLogo(QStringLiteral("logo_home.png"), asymmetricGrid()); // 3 x 2 points at scale 1
    const auto placeholder = tempImageWithSize(CGSizeMake(7, 6));
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->size(), CGSizeMake(7, 6));
    EXPECT_EQ(placeholder->scale(), 1);

    // A 3 x 2 logo in a 7 x 6 placeholder starts at (7 - 3) / 2 = 2 and (6 - 2) / 2 = 2, so at
    // column 2, row 2.
    PixelGrid expected = solidGrid(7, 6, placeholderGrey);
    const PixelGrid logo = asymmetricGrid();
    for (size_t y = 0; y < 2; ++y)
        for (size_t x = 0; x < 3; ++x)
            expected[2 + y][2 + x] = logo[y][x];
    EXPECT_EQ(gridFromImage(placeholder->CGImage()), expected);
}

TEST_F(UIImageExtensionBundleTest, PlaceholderCentresARetinaLogoByItsSizeInPoints)
{
    putLogo(QStringLiteral("logo_home@2x.png"), solidGrid(4, 4, qRgb(200, 0, 0))); // 2 x 2 points
    const auto placeholder = tempImageWithSize(CGSizeMake(10, 10));
    ASSERT_TRUE(placeholder);
    // 4 x 4 pixels at @2x are 2 x 2 points, centred at (10 - 2) / 2 = 4 and drawn as 2 x 2 pixels
    // in the scale-1 placeholder.
    PixelGrid expected = solidGrid(10, 10, placeholderGrey);
    for (size_t y = 4; y < 6; ++y)
        for (size_t x = 4; x < 6; ++x)
            expected[y][x] = qRgb(200, 0, 0);
    EXPECT_EQ(gridFromImage(placeholder->CGImage()), expected);
}

TEST_F(UIImageExtensionBundleTest, MissingBundleImages)
{
    // The bundle directory is empty, so all three named images are missing.
    EXPECT_EQ(tempImage(), nullptr);
    EXPECT_EQ(tempImageHead(), nullptr);
    EXPECT_EQ(tempImageNewsFeed(), nullptr);
    // Without a logo the placeholder is plain grey rather than null.
    const auto grey = tempImageWithSize(CGSizeMake(3, 2));
    ASSERT_TRUE(grey);
    EXPECT_EQ(gridFromImage(grey->CGImage()), solidGrid(3, 2, placeholderGrey));
}

TEST(UIImageExtensionTest, BundleImagesOfTheApplication)
{
    UIScreen::mainScreen()->setModel(QStringLiteral("iphone5"));
    // The application's own bundle directory, passed in by the build as a macro.
    NSBundlePrivate::setMainBundlePath(QStringLiteral(SORVANE_BUNDLE_DIR));
    const struct {
        const char *name;
        std::shared_ptr<UIImage> image;
    } images[] = {{"logo_home", tempImage()}, {"tempHead", tempImageHead()}, {"inimgbj", tempImageNewsFeed()}};
    for (const auto &image : images) {
        SCOPED_TRACE(image.name);
        ASSERT_TRUE(image.image);
        // Each helper gives the same object as loading its name directly.
        EXPECT_EQ(image.image, UIImage::imageNamed(QString::fromLatin1(image.name)));
        EXPECT_EQ(image.image->scale(), 2) << "the @2x drawing on a scale-2 screen";
    }
    const auto placeholder = tempImageWithSize(CGSizeMake(100, 100));
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->CGImage()->pixelColor(0, 0).rgba(), placeholderGrey);
    NSBundlePrivate::setMainBundlePath(std::nullopt);
}

} // namespace
