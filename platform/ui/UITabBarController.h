#pragma once
// The tab bar controller: shows one of its children at a time. Its view holds, in this order, the content area (a
// UITransitionView, the full size less the tab bar) with the selected child's view inside, and the UITabBar
// (49 points at the bottom). The selected child's view follows the content area's size.
//
// Switching tabs while the controller is on screen runs viewWillDisappear of the old child, viewWillAppear of
// the new one, the views swapped, then viewDidDisappear of the old and viewDidAppear of the new, at once. A tap on
// the tab bar asks the delegate's shouldSelectViewController, selects, then tells didSelectViewController;
// selecting in code tells the delegate nothing, as on the platform.

#include "platform/ui/UITabBar.h"
#include "platform/ui/UIViewController.h"

#include <memory>
#include <vector>

class UITabBarController;
class UITransitionView;

// Delegate of a tab bar controller (held weakly).
class UITabBarControllerDelegate {
public:
    virtual ~UITabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(UITabBarController &tabBarController, UIViewController &viewController)
    {
        return true;
    }
    virtual void didSelectViewController(UITabBarController &tabBarController, UIViewController &viewController) {}
};

class UITabBarController : public UIViewController, public UITabBarDelegate {
public:
    NS_CLASS_NAME(UITabBarController)

    static constexpr long kNotFound = 0x7fffffffffffffffL; // NSNotFound

    const std::vector<std::shared_ptr<UIViewController>> &viewControllers() const { return controllers_; }
    // The selection keeps its index when it is still in range, else goes to the first child.
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated = false);

    // kNotFound (NSNotFound) while there are no children.
    long selectedIndex() const;
    void setSelectedIndex(long index);
    std::shared_ptr<UIViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<UIViewController> &controller);

    // Made with the controller; placed in its view when the view loads.
    std::shared_ptr<UITabBar> tabBar();
    // The content area (null until the view loads).
    const std::shared_ptr<UITransitionView> &transitionView() const { return transitionView_; }

    std::shared_ptr<UITabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UITabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadView() override;
    void didSelectItem(UITabBar &tabBar, UITabBarItem &item) override;

protected:
    friend class NSObject; // NSObject::make
    UITabBarController() = default;
    std::vector<std::shared_ptr<UIViewController>> childViewControllersForAppearance() const override;

private:
    void showSelected(const std::shared_ptr<UIViewController> &from);
    void updateTabBarItems();

    std::vector<std::shared_ptr<UIViewController>> controllers_;
    long selectedIndex_ = kNotFound;
    std::shared_ptr<UITabBar> tabBar_;
    std::shared_ptr<UITransitionView> transitionView_;
    std::weak_ptr<UITabBarControllerDelegate> delegate_;
};
