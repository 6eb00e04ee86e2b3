// A program that starts only the platform: the command line, the GUI application, the device folder, a launch
// whose delegate shows an empty white window, and the first frame (--screenshot). Timed beside `sorvane` it shows
// what the application itself adds to a launch (bench/launch.sh).

#include "platform/graphics/UIColor.h"
#include "platform/host/Host.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationMain.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace {

class EmptyAppDelegate : public UIResponder, public UIApplicationDelegate {
public:
    NS_CLASS_NAME(EmptyAppDelegate)
    static std::shared_ptr<EmptyAppDelegate> create() { return NSObject::make<EmptyAppDelegate>(); }
    bool didFinishLaunchingWithOptions(UIApplication &, const QVariantMap &) override
    {
        window_ = UIWindow::create(UIScreen::mainScreen()->bounds());
        window_->setBackgroundColor(UIColor::whiteColor());
        window_->setRootViewController(UIViewController::create());
        window_->makeKeyAndVisible();
        return true;
    }
    EmptyAppDelegate() = default;

private:
    std::shared_ptr<UIWindow> window_;
};

} // namespace

int main(int argc, char **argv)
{
    Host::installProcess();
    return UIApplicationMain(
        argc, argv, std::nullopt,
        NSStringFromClass(ClassRegistry::registerClass<EmptyAppDelegate>(QStringLiteral("EmptyAppDelegate"))));
}
