/*
 * Holds the main screen's size in points and its scale, creating the single instance on first use
 * and passing its scale to the graphics layer. configure() changes both values and passes the new
 * scale along each time, so image loading follows it. setModel() maps a few names onto configure()
 * calls, and a process reset puts the iphone5 model back.
 */
#include "platform/ui/UIScreen.h"

#include "platform/foundation/ProcessReset_p.h"
#include "platform/graphics/UIGraphics.h"
#include "platform/ui/UIApplication.h"

std::shared_ptr<UIScreen> UIScreen::mainScreen()
{
    static const std::shared_ptr<UIScreen> screen = [] {
        auto s = NSObject::make<UIScreen>();
        UIGraphicsSetMainScreenScale(s->scale_);
        ProcessReset::add(ProcessReset::Screen, [] { mainScreen()->setModel(QStringLiteral("iphone5")); });
        return s;
    }();
    return screen;
}

CGRect UIScreen::applicationFrame() const
{
    if (UIApplication::sharedApplication()->isStatusBarHidden())
        return bounds();
    constexpr double bar = UIApplication::kStatusBarHeight;
    // Example: 320x568 with the status bar shown gives origin (0, 20) and size 320x548.
    return {{0, bar}, {size_.width, size_.height - bar}};
}

UIScreenMode UIScreen::currentMode() const
{
    // Example: iphone6plus at 414x736 and scale 3 gives 1242x2208 pixels.
    return {{size_.width * scale_, size_.height * scale_}, 1};
}

void UIScreen::configure(CGSize sizeInPoints, double scale)
{
    size_ = sizeInPoints;
    scale_ = scale;
    UIGraphicsSetMainScreenScale(scale);
}

bool UIScreen::setModel(const QString &model)
{
    struct Model {
        const char *name;
        CGSize size;
        double scale;
    };
    static const Model models[] = {
        {"iphone4", {320, 480}, 2},
        {"iphone5", {320, 568}, 2},
        {"iphone6", {375, 667}, 2},
        {"iphone6plus", {414, 736}, 3},
    };
    for (const auto &m : models) {
        // Names are compared exactly, so a name in another case matches no model and returns
        // false.
        if (model == QLatin1String(m.name)) {
            configure(m.size, m.scale);
            return true;
        }
    }
    return false;
}
