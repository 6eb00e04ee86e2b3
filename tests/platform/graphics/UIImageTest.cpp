/*
 * Tests image creation and export. It covers decoding from data and from files, point size derived
 * from pixels, scale and orientation, PNG and JPEG encoding, and lookup by name in the main
 * bundle, which picks the @2x or @3x variant for the screen scale. The named tests point the main
 * bundle at a temporary directory in SetUp and reset it and the screen scale in TearDown, so each
 * test sees only the files it wrote.
 */
#include "platform/graphics/UIImage.h"

#include "ImageFixtures.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"
#include "platform/graphics/UIGraphics.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Encodes the image as PNG into an in-memory byte array, which the decoding tests then read back.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A solid square of `side` pixels; the side tells which file was loaded.
QByteArray solidPng(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::green);
    return png(image);
}

TEST(UIImageTest, FromDataKeepsPixelsAndScale)
{
    auto image = UIImage::imageWithData(png(imageFromGrid(asymmetricGrid())));
    ASSERT_TRUE(image);
    EXPECT_EQ(gridFromImage(image->CGImage()), asymmetricGrid());
    EXPECT_EQ(image->scale(), 1);
    // At scale 1 the 3 × 2 pixel grid is 3 × 2 points. At scale 2 it halves to 1.5 × 1.
    EXPECT_EQ(image->size(), CGSizeMake(3, 2));
    EXPECT_EQ(image->imageOrientation(), UIImageOrientationUp);

    auto retina = UIImage::imageWithData(png(imageFromGrid(asymmetricGrid())), 2);
    EXPECT_EQ(retina->size(), CGSizeMake(1.5, 1));

    EXPECT_FALSE(UIImage::imageWithData(QByteArray()));
    EXPECT_FALSE(UIImage::imageWithData(QByteArray("not an image at all")));
    // The first 20 bytes of a valid PNG must be rejected, not decoded in part.
    EXPECT_FALSE(UIImage::imageWithData(png(imageFromGrid(asymmetricGrid())).left(20))) << "truncated PNG";
}

TEST(UIImageTest, SizeInPointsFollowsScaleAndOrientation)
{
    QImage bitmap(60, 40, QImage::Format_ARGB32);
    bitmap.fill(Qt::white);
    auto cg = CGImage::create(bitmap);
    struct Case {
        double scale;
        UIImageOrientation orientation;
        CGSize size;
    } cases[] = {
        {1, UIImageOrientationUp, {60, 40}},
        {2, UIImageOrientationUp, {30, 20}},
        {3, UIImageOrientationDown, {20, 40.0 / 3}},
        {2, UIImageOrientationLeft, {20, 30}},
        {2, UIImageOrientationRight, {20, 30}},
        {1, UIImageOrientationUpMirrored, {60, 40}},
        {1, UIImageOrientationDownMirrored, {60, 40}},
        {1, UIImageOrientationLeftMirrored, {40, 60}},
        {1, UIImageOrientationRightMirrored, {40, 60}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orientation);
        auto image = UIImage::imageWithCGImage(cg, c.scale, c.orientation);
        EXPECT_EQ(image->size(), c.size);
        EXPECT_EQ(CGImageGetWidth(image->CGImage()), 60u) << "the bitmap is not turned";
        EXPECT_EQ(image->imageOrientation(), c.orientation);
    }
    EXPECT_FALSE(UIImage::imageWithCGImage(nullptr));
}

TEST(UIImageTest, PngAndJpegRepresentations)
{
    auto image = UIImage::imageWithCGImage(CGImage::create(imageFromGrid(asymmetricGrid())), 2,
                                           UIImageOrientationRight);
    std::optional<QByteArray> pngData = UIImagePNGRepresentation(image);
    ASSERT_TRUE(pngData);
    auto back = UIImage::imageWithData(*pngData);
    EXPECT_EQ(gridFromImage(back->CGImage()), asymmetricGrid()) << "the bitmap as stored, orientation not applied";

    std::optional<QByteArray> jpeg = UIImageJPEGRepresentation(image, 0.9);
    ASSERT_TRUE(jpeg);
    // Checks the JPEG signature at the start of the output.
    EXPECT_TRUE(jpeg->startsWith("\xFF\xD8"));
    auto decoded = UIImage::imageWithData(*jpeg);
    ASSERT_TRUE(decoded);
    // The Right orientation and scale 2 are not carried into the data, so the decoded image has
    // the unturned 3 × 2 size at scale 1.
    EXPECT_EQ(decoded->size(), CGSizeMake(3, 2));

    EXPECT_FALSE(UIImagePNGRepresentation(nullptr));
    EXPECT_FALSE(UIImageJPEGRepresentation(nullptr, 1));
}

TEST(UIImageTest, ContentsOfFileTakeTheScaleFromTheName)
{
    QTemporaryDir dir;
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // All three files are 12 pixels, so only the @2x or @3x suffix changes the scale. A 12-pixel
    // @3x file is 4 points.
    write("plain.png", solidPng(12));
    write("sharp@2x.png", solidPng(12));
    write("sharper@3x.png", solidPng(12));
    write("broken.png", "garbage");
    EXPECT_EQ(UIImage::imageWithContentsOfFile(dir.filePath("plain.png"))->size(), CGSizeMake(12, 12));
    EXPECT_EQ(UIImage::imageWithContentsOfFile(dir.filePath("sharp@2x.png"))->scale(), 2);
    EXPECT_EQ(UIImage::imageWithContentsOfFile(dir.filePath("sharper@3x.png"))->size(), CGSizeMake(4, 4));
    EXPECT_FALSE(UIImage::imageWithContentsOfFile(dir.filePath("broken.png")));
    EXPECT_FALSE(UIImage::imageWithContentsOfFile(dir.filePath("missing.png")));
    EXPECT_FALSE(UIImage::imageWithContentsOfFile(""));
}

class UIImageNamedTest : public ::testing::Test {
protected:
    QTemporaryDir bundle;
    // Points the main bundle at the temporary directory, so imageNamed looks up only the files
    // this test writes.
    void SetUp() override { NSBundlePrivate::setMainBundlePath(bundle.path()); }
    void TearDown() override
    {
        NSBundlePrivate::setMainBundlePath(std::nullopt);
        UIGraphicsSetMainScreenScale(2);
    }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(bundle.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(UIImageNamedTest, PicksTheVariantForTheScreenScale)
{
    // The pixel side tells the file: 10 plain, 20 @2x, 30 @3x; every variant is 10 points.
    write("all.png", solidPng(10));
    write("all@2x.png", solidPng(20));
    write("all@3x.png", solidPng(30));
    write("noRetina.png", solidPng(10));
    write("only3@3x.png", solidPng(30));
    write("upTo2.png", solidPng(10));
    write("upTo2@2x.png", solidPng(20));
    // If the exact variant is missing, another is taken. upTo2 at scale 3 falls back to its @2x
    // file, and only3 loads its @3x file at scales 1 and 2. An explicit .png extension still gets
    // the scaled variants.
    struct Case {
        double screenScale;
        const char *name;
        size_t pixels;
    } cases[] = {
        {2, "all", 20},           {3, "all", 30},          {1, "all", 10},         {2, "all.png", 20},
        {2, "noRetina", 10},      {3, "noRetina.png", 10}, {2, "only3", 30},       {1, "only3.png", 30},
        {3, "upTo2", 20},         {1, "upTo2", 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(c.screenScale));
        UIGraphicsSetMainScreenScale(c.screenScale);
        auto image = UIImage::imageNamed(QString::fromUtf8(c.name));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->CGImage()->width(), c.pixels);
        // The scale comes from the chosen file, not from the screen. Integer pixels / 10 gives 1,
        // 2 or 3, so every result stays 10 points.
        EXPECT_EQ(image->scale(), double(c.pixels / 10));
        EXPECT_EQ(image->size(), CGSizeMake(10, 10));
    }
}

TEST_F(UIImageNamedTest, NamesAsTheyStand)
{
    write(QString::fromUtf8("图标.png"), solidPng(4));
    write("icon-avatar-60x60@2x.png", solidPng(8));
    write("bare", solidPng(6));
    write("photo.jpg", solidPng(5));
    EXPECT_TRUE(UIImage::imageNamed(QString::fromUtf8("图标")));
    // Only an @2x file exists for this name, so its 8 pixels at scale 2 give 4 points.
    EXPECT_EQ(UIImage::imageNamed("icon-avatar-60x60")->size(), CGSizeMake(4, 4));
    EXPECT_EQ(UIImage::imageNamed("bare")->size(), CGSizeMake(6, 6)) << "a file without extension, by its name";
    EXPECT_EQ(UIImage::imageNamed("photo.jpg")->size(), CGSizeMake(5, 5));
    EXPECT_EQ(UIImage::imageNamed("icon-avatar-60x60"), UIImage::imageNamed("icon-avatar-60x60")) << "cached";

    // Names containing a path separator, the dot names and the empty name return no image, even
    // though a file called bare exists in the bundle.
    for (const char *bad : {"", "missing", "../bare", "sub/bare", ".", ".."})
        EXPECT_FALSE(UIImage::imageNamed(QString::fromUtf8(bad))) << bad;
    write("notimage.png", "text");
    // A file found by name that does not decode gives no image.
    EXPECT_FALSE(UIImage::imageNamed("notimage"));
}

} // namespace
