/*
 * Tests the image and audio name parsers and the size-request helpers. sizeForImageName reads the
 * last "_size<W>x<H>" mark. lenghtForAudioUrlString reads a number after "length" in the last
 * "_"-separated piece. The stringByAdd helpers append width and height queries in pixels, using a
 * factor that follows the main screen's model; the address fixture sets that model to iphone5.
 */
#include "uikit/NSStringExtension.h"

#include "platform/ui/UIScreen.h"

#include <gtest/gtest.h>

namespace {

TEST(NSStringExtensionImageNameTest, SizeFromTheLastSizeMark)
{
    // 16777217 is the first integer a 32-bit float cannot hold exactly, so it rounds to 16777216.
    // The mark is case-sensitive, leading zeros are accepted, and a name without a complete mark
    // gives 0 by 0.
    struct Case {
        std::optional<QString> name;
        CGSize size;
    } cases[] = {
        {QStringLiteral("photo_size640x480.png"), {640, 480}},
        {QStringLiteral("http://h/a_size10x20_size30x40.jpg"), {30, 40}},
        {QStringLiteral("_size1x2"), {1, 2}},
        {QStringLiteral("a_size007x0009"), {7, 9}},
        {QStringLiteral("a_size640x480x3"), {640, 480}},   // the mark stops at the digits
        {QStringLiteral("a_size16777217x1"), {16777216, 1}}, // read as a 32-bit float
        {QStringLiteral("photo.png"), {0, 0}},
        {QStringLiteral("a_size640"), {0, 0}},
        {QStringLiteral("a_sizex480"), {0, 0}},
        {QStringLiteral("a_SIZE640x480"), {0, 0}},
        {QStringLiteral("a_size640X480"), {0, 0}},
        {QStringLiteral("a_size６４０x480"), {0, 480}}, // "\d" takes full-width digits; floatValue does not
        {QString(), {0, 0}},
        {std::nullopt, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.value_or(QStringLiteral("(nil)")).toStdString());
        EXPECT_EQ(NSStringExtension::sizeForImageName(c.name), c.size);
    }
}

TEST(NSStringExtensionImageNameTest, AudioLengthFromTheLastPiece)
{
    // The number is read leniently: a sign and a leading space are accepted, text after the digits
    // such as ".amr" is ignored, and an overflow clamps to 2147483647, the largest 32-bit int.
    struct Case {
        const char *text;
        int length;
    } cases[] = {
        {"voice_abc_length12", 12},
        {"a_length12.amr", 12},
        {"a_length-5", -5},
        {"a_length 7", 7},
        {"a_lengthlength3", 3},
        {"a_length", 0},
        {"a_length99999999999", 2147483647},
        {"length12", 0},          // no "_"
        {"a_length12_b", 0},      // not in the last piece
        {"a_xlength12", 0},       // the last piece must begin with it
        {"a_Length12", 0},
        {"", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NSStringExtension::lenghtForAudioUrlString(QString::fromUtf8(c.text)), c.length);
    }
}

// The main screen is shared and one test switches it to iphone6plus, so the model is reset both
// before and after each test.
class NSStringExtensionAddressTest : public testing::Test {
protected:
    void SetUp() override { UIScreen::mainScreen()->setModel(QStringLiteral("iphone5")); }
    void TearDown() override { UIScreen::mainScreen()->setModel(QStringLiteral("iphone5")); }
};

TEST_F(NSStringExtensionAddressTest, SizeRequestsInPixelsCutTowardZero)
{
    const QString url = QStringLiteral("http://h/a.png");
    using namespace NSStringExtension;
    // On iphone5, 100.7 points become 201.4 pixels, cut to 201; -0.7 becomes -1.4, cut toward zero
    // to -1. Values beyond int range clamp to its limits. Both argument orders give the same
    // address.
    EXPECT_EQ(stringByAddWidth(100.7, url), url + QStringLiteral("?width=201"));
    EXPECT_EQ(stringByAddWidth(url, 100.7), url + QStringLiteral("?width=201"));
    EXPECT_EQ(stringByAddHeight(50.3, url), url + QStringLiteral("?height=100"));
    EXPECT_EQ(stringByAddHeight(url, 50.3), url + QStringLiteral("?height=100"));
    EXPECT_EQ(stringByAddWidth(100, 50, url), url + QStringLiteral("?width=200&height=100"));
    EXPECT_EQ(stringByAddWidth(url, 100, 50), url + QStringLiteral("?width=200&height=100"));
    EXPECT_EQ(stringByAddWidth(-0.7, url), url + QStringLiteral("?width=-1"));
    EXPECT_EQ(stringByAddWidth(0.2, url), url + QStringLiteral("?width=0"));
    EXPECT_EQ(stringByAddWidth(1e12, url), url + QStringLiteral("?width=2147483647"));
    EXPECT_EQ(stringByAddWidth(-1e12, url), url + QStringLiteral("?width=-2147483648"));

    UIScreen::mainScreen()->setModel(QStringLiteral("iphone6plus"));
    // After the model change, 100.7 becomes 302 (302.1 cut), so the factor is read on each call.
    EXPECT_EQ(stringByAddWidth(100.7, url), url + QStringLiteral("?width=302"));
}

TEST_F(NSStringExtensionAddressTest, AddSizeChoosesByAspectRatio)
{
    const QString square = QStringLiteral("a_size100x100.png");
    struct Case {
        CGSize requested;
        QString expected;
    } cases[] = {
        {{200, 100}, square + QStringLiteral("?width=400")},
        {{100, 200}, square + QStringLiteral("?height=400")},
        {{100, 100}, square + QStringLiteral("?height=200")}, // equal ratios: height
        {{50, 50}, square + QStringLiteral("?height=100")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.requested.width << " x " << c.requested.height);
        EXPECT_EQ(NSStringExtension::stringByAddSize(square, c.requested), c.expected);
    }
    // A name without a mark, or with a 0x0 mark, comes back unchanged.
    EXPECT_EQ(NSStringExtension::stringByAddSize(QStringLiteral("a.png"), CGSizeMake(200, 100)),
              QStringLiteral("a.png"));
    EXPECT_EQ(NSStringExtension::stringByAddSize(QStringLiteral("a_size0x0.png"), CGSizeMake(200, 100)),
              QStringLiteral("a_size0x0.png"));
    // A mark with one zero member still counts; 640/0 is infinite, so no request is wider: height.
    EXPECT_EQ(NSStringExtension::stringByAddSize(QStringLiteral("a_size640x0"), CGSizeMake(200, 100)),
              QStringLiteral("a_size640x0?height=200"));
}

TEST_F(NSStringExtensionAddressTest, RemoveWidthDropsTheTrailingRequest)
{
    // stringByRemoveWidth drops everything from "?width=" on, including a height after it. An
    // address whose query starts with height is left alone.
    struct Case {
        const char *text;
        const char *expected;
    } cases[] = {
        {"a.png?width=200", "a.png"},
        {"a.png?width=200&height=100", "a.png"},
        {"a.png", "a.png"},
        {"a.png?height=100", "a.png?height=100"},
        {"a.png?width=", "a.png"},
        {"?width=5", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NSStringExtension::stringByRemoveWidth(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
    // Added and removed again.
    const QString url = QStringLiteral("http://h/a_size10x10.png");
    EXPECT_EQ(NSStringExtension::stringByRemoveWidth(NSStringExtension::stringByAddWidth(url, 30, 40)), url);
}

} // namespace
