/*
 * Fills the registry with the platform's own classes. It runs under the registry lock on the first
 * look-up or registration, after the once-only flag is set, so each registration here re-enters
 * add() without starting the platform registration over.
 */
#include "ClassRegistry.h"

#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITransitionView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

void ClassRegistry::registerPlatformClasses()
{
    // Classes that are only looked up or tested against (no plain initializer to call by name).
    registerClass<NSObject>(QStringLiteral("NSObject"), {});
    // An empty factory leaves canCreate() false: these names can be found and tested with
    // isKindOfClass but never made by name.
    registerClass<UIResponder>(QStringLiteral("UIResponder"), {});
    registerClass<UIApplication>(QStringLiteral("UIApplication"), {});

    // The single-argument form takes T::create() as the factory only when T has a create() with no
    // arguments whose result converts to an NSObject pointer; otherwise the class is registered
    // for look-up only.
    registerClass<UIView>(QStringLiteral("UIView"));
    registerClass<UIControl>(QStringLiteral("UIControl"));
    registerClass<UIButton>(QStringLiteral("UIButton"));
    registerClass<UILabel>(QStringLiteral("UILabel"));
    registerClass<UIImageView>(QStringLiteral("UIImageView"));
    registerClass<UITextField>(QStringLiteral("UITextField"));
    registerClass<UIScrollView>(QStringLiteral("UIScrollView"));
    registerClass<UITableView>(QStringLiteral("UITableView"));
    // The cell's create() needs a style and an optional identifier, so the factory passes the
    // default style and no identifier.
    registerClass<UITableViewCell>(QStringLiteral("UITableViewCell"), [] {
        return std::shared_ptr<NSObject>(UITableViewCell::create(UITableViewCellStyleDefault, std::nullopt));
    });
    registerClass<UIWindow>(QStringLiteral("UIWindow"));
    registerClass<UITransitionView>(QStringLiteral("UITransitionView"));
    registerClass<UITabBar>(QStringLiteral("UITabBar"));
    registerClass<UINavigationBar>(QStringLiteral("UINavigationBar"));
    // An explicit factory supplies create()'s three arguments as no value, a null pointer and 0.
    registerClass<UITabBarItem>(QStringLiteral("UITabBarItem"), [] {
        return std::shared_ptr<NSObject>(UITabBarItem::create(std::nullopt, nullptr, 0));
    });
    // All five arguments of create() are given as empty or absent values.
    registerClass<UIAlertView>(QStringLiteral("UIAlertView"), [] {
        return std::shared_ptr<NSObject>(
            UIAlertView::create(std::nullopt, std::nullopt, {}, std::nullopt, {}));
    });
    registerClass<UIViewController>(QStringLiteral("UIViewController"),
                                    [] { return std::shared_ptr<NSObject>(UIViewController::create()); });
    // Controller subclasses are made through the template form of UIViewController::create, and
    // the result is upcast to an NSObject pointer.
    registerClass<UINavigationController>(QStringLiteral("UINavigationController"), [] {
        return std::shared_ptr<NSObject>(UIViewController::create<UINavigationController>());
    });
    registerClass<UITabBarController>(QStringLiteral("UITabBarController"), [] {
        return std::shared_ptr<NSObject>(UIViewController::create<UITabBarController>());
    });
}
