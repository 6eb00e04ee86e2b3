#pragma once
// The navigation controller: a stack of controllers of which the top one is shown in its content area.
//
// Transitions. The stack (viewControllers, topViewController) changes at once. When the controller is on screen
// (appeared), a push or pop runs: the delegate's willShowViewController, viewWillDisappear of the old top,
// viewWillAppear of the new top, the new view placed; then — at once when not animated, or when the slide ends
// 0.35 s later on the main run loop (common modes) when animated — the old view removed, viewDidDisappear of the
// old top, viewDidAppear of the new top, the delegate's didShowViewController. A new push or pop while a slide runs
// finishes the running one first. Off screen, the views are swapped without appearance calls. A popped controller
// is released when its transition ends.

#include "platform/ui/UIViewController.h"

#include <memory>
#include <vector>

class NSTimer;
class UINavigationBar;
class UINavigationController;
class UITransitionView;

// Delegate of a navigation controller (held weakly).
class UINavigationControllerDelegate {
public:
    virtual ~UINavigationControllerDelegate() = default;
    virtual void willShowViewController(UINavigationController &navigationController,
                                        UIViewController &viewController, bool animated)
    {
    }
    virtual void didShowViewController(UINavigationController &navigationController,
                                       UIViewController &viewController, bool animated)
    {
    }
};

class UINavigationController : public UIViewController {
public:
    NS_CLASS_NAME(UINavigationController)

    static constexpr double kTransitionDuration = 0.35; // seconds

    // alloc + initWithRootViewController:.
    template <class T = UINavigationController>
    static std::shared_ptr<T> createWithRootViewController(const std::shared_ptr<UIViewController> &root)
    {
        auto controller = NSObject::make<T>();
        controller->initWithRootViewController(root);
        return controller;
    }
    // Runs initWithNibName(nil, nil) (a subclass's override included), then puts root on the stack.
    virtual void initWithRootViewController(const std::shared_ptr<UIViewController> &root);

    const std::vector<std::shared_ptr<UIViewController>> &viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated = false);
    std::shared_ptr<UIViewController> topViewController() const;
    std::shared_ptr<UIViewController> visibleViewController() const { return topViewController(); }

    // Pushing a controller that already has a parent is a programming error (asserted).
    virtual void pushViewController(const std::shared_ptr<UIViewController> &controller, bool animated);
    // Nothing (null) when only the root is left.
    virtual std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    // The controllers popped, bottom first; empty when root is on top already.
    virtual std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);
    // Pops the controllers above `controller` (which must be on the stack).
    virtual std::vector<std::shared_ptr<UIViewController>> popToViewController(
        const std::shared_ptr<UIViewController> &controller, bool animated);

    const std::shared_ptr<UINavigationBar> &navigationBar() const { return navigationBar_; }
    bool isNavigationBarHidden() const { return navigationBarHidden_; }
    // The property's setter: no animation.
    void setNavigationBarHidden(bool hidden) { setNavigationBarHidden(hidden, false); }
    void setNavigationBarHidden(bool hidden, bool animated);

    std::shared_ptr<UINavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UINavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // Finishes a running slide now (the did-callbacks run); nothing when none runs.
    void finishTransition();
    bool isTransitioning() const { return bool(transition_); }

    void initWithNibName(const std::optional<QString> &nibName, const NSBundle *bundle) override;
    // The view: the content area (a UITransitionView filling it) and the navigation bar above it.
    void loadView() override;

protected:
    friend class NSObject; // NSObject::make
    UINavigationController() = default;

public:
    ~UINavigationController() override;

protected:
    std::vector<std::shared_ptr<UIViewController>> childViewControllersForAppearance() const override;

private:
    struct Transition {
        std::shared_ptr<UIViewController> from;
        std::shared_ptr<UIViewController> to;
        std::vector<std::shared_ptr<UIViewController>> removed; // leave the containment at the end
        bool animated = false;
        bool appearance = false;
        std::shared_ptr<NSTimer> timer;
    };
    void transition(std::shared_ptr<UIViewController> from, std::shared_ptr<UIViewController> to,
                    std::vector<std::shared_ptr<UIViewController>> removed, bool animated, bool push);
    CGRect contentFrameForChild() const;

    std::vector<std::shared_ptr<UIViewController>> stack_;
    std::shared_ptr<UINavigationBar> navigationBar_;
    std::shared_ptr<UITransitionView> contentView_;
    bool navigationBarHidden_ = false;
    std::weak_ptr<UINavigationControllerDelegate> delegate_;
    std::unique_ptr<Transition> transition_;
};
