#pragma once
// The view controller: owns one view, loaded lazily (from a layout resource when it has a nib name), and is the
// view's next responder. Containers (navigation, tab bar) hold their children strongly; a child knows its parent
// weakly. Appearance: every controller tracks whether its view is disappeared, appearing, appeared or
// disappearing; beginAppearanceTransition/endAppearanceTransition move it through those states, run the
// viewWill.../viewDid... callbacks once per change, and forward the change to the children whose views are loaded
// inside this controller's view (a navigation controller's top, a tab bar controller's selected child), parent
// first.

#include "platform/graphics/CGGeometry.h"
#include "platform/ui/LayoutResource.h"
#include "platform/ui/UIResponder.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class NSBundle;
class UINavigationController;
class UITabBarController;
class UITabBarItem;
class UIView;

class UIViewController : public UIResponder {
public:
    NS_CLASS_NAME(UIViewController)

    // alloc + init: T's init() runs, which reaches initWithNibName(nil, nil) through any override.
    template <class T = UIViewController>
    static std::shared_ptr<T> create()
    {
        auto controller = NSObject::make<T>();
        controller->init();
        return controller;
    }
    // alloc + initWithNibName:bundle:. A nil bundle means the main bundle.
    template <class T = UIViewController>
    static std::shared_ptr<T> createWithNibName(const std::optional<QString> &nibName, const NSBundle *bundle = nullptr)
    {
        auto controller = NSObject::make<T>();
        controller->initWithNibName(nibName, bundle);
        return controller;
    }

    // -init: the platform's plain initializer, which sends initWithNibName(nil, nil) (a subclass's override runs).
    virtual void init();
    // The designated initializer: stores the layout resource's name and bundle; loads nothing yet.
    virtual void initWithNibName(const std::optional<QString> &nibName, const NSBundle *bundle);

    const std::optional<QString> &nibName() const { return nibName_; }
    const NSBundle *nibBundle() const { return nibBundle_; }

    // The view, loaded on first use: loadView, then viewDidLoad.
    std::shared_ptr<UIView> view();
    void setView(std::shared_ptr<UIView> view);
    bool isViewLoaded() const { return bool(view_); }
    // Makes the controller's view: from the layout resource named by nibName (its first top-level view, with the
    // outlets and actions of layoutConnections() connected), else a plain view the size of the main screen.
    virtual void loadView();
    virtual void viewDidLoad() {}
    void loadViewIfNeeded() { view(); }

    // The outlets and actions a layout resource may connect to this controller, by name.
    virtual LayoutConnections layoutConnections() { return {}; }

    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    // Nothing to release: views are not unloaded on a memory warning (the platform's behaviour since 6.0).
    virtual void didReceiveMemoryWarning() {}

    // Appearance transitions, as containers drive them. A begin that does not change the state (appearing while
    // appeared, disappearing while disappeared) runs nothing; end completes the last begin.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    enum class AppearState { Disappeared, Appearing, Appeared, Disappearing };
    AppearState appearState() const { return appearState_; }

    // Containment.
    std::shared_ptr<UIViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<UIViewController>> &childViewControllers() const { return children_; }
    void addChildViewController(const std::shared_ptr<UIViewController> &child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(const std::shared_ptr<UIViewController> &parent) {}
    virtual void didMoveToParentViewController(const std::shared_ptr<UIViewController> &parent) {}
    // The nearest navigation / tab bar controller among the ancestors (null when none).
    std::shared_ptr<UINavigationController> navigationController() const;
    std::shared_ptr<UITabBarController> tabBarController() const;

    const std::optional<QString> &title() const { return title_; }
    virtual void setTitle(const std::optional<QString> &title);
    // The item a tab bar controller shows for this controller, made on first use with the title.
    std::shared_ptr<UITabBarItem> tabBarItem();
    void setTabBarItem(std::shared_ptr<UITabBarItem> item);

    // Layout flags, stored only: the containers here always lay a child's view over their whole content area
    // (under the status bar) and never inset scroll views or hide their bars for a pushed screen.
    bool wantsFullScreenLayout() const { return wantsFullScreenLayout_; }
    void setWantsFullScreenLayout(bool wants) { wantsFullScreenLayout_ = wants; }
    bool automaticallyAdjustsScrollViewInsets() const { return automaticallyAdjustsScrollViewInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool adjusts) { automaticallyAdjustsScrollViewInsets_ = adjusts; }
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }

    // The superview of the controller's view (its window for a window's root), else the parent controller.
    std::shared_ptr<UIResponder> nextResponder() const override;

protected:
    friend class NSObject; // NSObject::make
    UIViewController() = default;

public:
    ~UIViewController() override;

protected:
    // The children whose appearance follows this controller's: by default those whose views are loaded and lie
    // inside this controller's view.
    virtual std::vector<std::shared_ptr<UIViewController>> childViewControllersForAppearance() const;

private:
    std::optional<QString> nibName_;
    const NSBundle *nibBundle_ = nullptr;
    std::shared_ptr<UIView> view_;
    bool loadingView_ = false;
    std::optional<QString> title_;
    std::shared_ptr<UITabBarItem> tabBarItem_;
    std::weak_ptr<UIViewController> parent_;
    std::vector<std::shared_ptr<UIViewController>> children_;
    AppearState appearState_ = AppearState::Disappeared;
    bool appearAnimated_ = false;
    bool wantsFullScreenLayout_ = false;
    bool automaticallyAdjustsScrollViewInsets_ = true;
    bool hidesBottomBarWhenPushed_ = false;
};
