/*
 * Builds the app's interface at launch: a white window the size of the main screen, whose root is
 * a tab bar controller holding the form and list screens. Each screen sits in its own navigation
 * controller with the bar hidden, so it can draw its own top bar and still push pages.
 */
#include "TestAppDelegate.h"

#include "TestFormViewController.h"
#include "TestListViewController.h"

#include "platform/graphics/UIColor.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UIWindow.h"

NS_REGISTER_CLASS(TestAppDelegate)

std::shared_ptr<TestAppDelegate> TestAppDelegate::create() { return NSObject::make<TestAppDelegate>(); }

bool TestAppDelegate::didFinishLaunchingWithOptions(UIApplication &, const QVariantMap &)
{
    window_ = UIWindow::create(UIScreen::mainScreen()->bounds());
    window_->setBackgroundColor(UIColor::whiteColor());

    // Wraps one root screen in a hidden-bar navigation controller. The title is set on the
    // navigation controller's tab item, because that controller is the one the tab bar holds.
    auto tab = [](const std::shared_ptr<UIViewController> &root, const QString &title) {
        auto nav = UINavigationController::createWithRootViewController(root);
        nav->setNavigationBarHidden(true);
        nav->tabBarItem()->setTitle(title);
        return std::static_pointer_cast<UIViewController>(nav);
    };
    auto tabs = UIViewController::create<UITabBarController>();
    tabs->setViewControllers({tab(UIViewController::create<TestFormViewController>(), QStringLiteral("表单")),
                              tab(UIViewController::create<TestListViewController>(), QStringLiteral("列表"))});
    window_->setRootViewController(tabs);
    // The window shows nothing until it is made key and visible; this has to come after the root
    // is set.
    window_->makeKeyAndVisible();
    return true;
}
