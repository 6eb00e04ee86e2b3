/*
 * Checks the shared main screen's device models and the system version reported by the shared
 * device. Each model sets the point bounds, the scale, and a pixel mode whose size is points times
 * scale. It also sets the scale returned by UIGraphicsGetMainScreenScale.
 */
#include "UITestSupport.h"

#include "platform/graphics/UIGraphics.h"
#include "platform/ui/UIDevice.h"

namespace {

class UIScreenTest : public UITestCase {};

TEST_F(UIScreenTest, ModelsGiveBoundsScaleAndPixelMode)
{
    struct Case {
        const char *model;
        CGSize points;
        double scale;
        CGSize pixels;
    };
    const Case cases[] = {
        {"iphone4", {320, 480}, 2, {640, 960}},
        {"iphone5", {320, 568}, 2, {640, 1136}},
        {"iphone6", {375, 667}, 2, {750, 1334}},
        {"iphone6plus", {414, 736}, 3, {1242, 2208}},
    };
    auto screen = UIScreen::mainScreen();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        ASSERT_TRUE(screen->setModel(QString::fromLatin1(c.model)));
        EXPECT_EQ(screen->bounds(), (CGRect{{0, 0}, c.points}));
        EXPECT_EQ(screen->scale(), c.scale);
        EXPECT_EQ(screen->currentMode().size, c.pixels);
        EXPECT_EQ(UIGraphicsGetMainScreenScale(), c.scale); // images load for the screen's scale
    }
    // An unknown model name is refused, leaving the last one set, iphone6plus, in place.
    EXPECT_FALSE(screen->setModel("ipad"));
    EXPECT_EQ(screen->bounds().size, CGSizeMake(414, 736)); // unchanged
}

TEST_F(UIScreenTest, DeviceReportsTheConfiguredSystemVersion)
{
    auto device = UIDevice::currentDevice();
    // 7.1 is the configured starting value. currentDevice returns the same shared device each
    // time, so the test puts 7.1 back at the end.
    EXPECT_EQ(device->systemVersion(), "7.1");
    device->setSystemVersion("6.1");
    EXPECT_EQ(UIDevice::currentDevice()->systemVersion(), "6.1");
    device->setSystemVersion("7.1");
}

} // namespace
