#pragma once
// The window: the root of a view tree shown on the screen. Windows are ordered by windowLevel (the alert level
// above the normal one), then by the order they were made visible. Touches reach its views through sendEvent.

#include "platform/ui/UIView.h"

#include <memory>

class UIViewController;

using UIWindowLevel = double;
inline constexpr UIWindowLevel UIWindowLevelNormal = 0;
inline constexpr UIWindowLevel UIWindowLevelAlert = 2000;
inline constexpr UIWindowLevel UIWindowLevelStatusBar = 1000;

class UIWindow : public UIView {
public:
    NS_CLASS_NAME(UIWindow)

    static std::shared_ptr<UIWindow> create(CGRect frame = CGRectZero);
    void initWithFrame(CGRect frame) override;
    ~UIWindow() override;

    // Shows the window (hidden = false) and makes it the application's key window.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    UIWindowLevel windowLevel() const { return windowLevel_; }
    void setWindowLevel(UIWindowLevel level);
    // A window becomes one of the application's windows when it is shown, and leaves them when hidden. Shown for
    // the first time with a root view controller, it installs the root's view and the root appears.
    void setHidden(bool hidden) override;

    // Defined with the view controllers (UIWindow+RootViewController.cpp). A root set while the window is visible
    // fills it and appears at once; a root set while it is hidden waits, view not loaded, until it is shown.
    std::shared_ptr<UIViewController> rootViewController() const;
    void setRootViewController(std::shared_ptr<UIViewController> controller);

    // Delivers the event's touches of this window to their views (UIApplication::sendEvent calls it).
    virtual void sendEvent(UIEvent &event);

    // Screen coordinates (window == null) and other windows' coordinates.
    CGPoint convertPointToWindow(CGPoint point, const UIWindow *window) const;
    CGPoint convertPointFromWindow(CGPoint point, const UIWindow *window) const;

    std::shared_ptr<UIResponder> nextResponder() const override; // the application

protected:
    friend class NSObject; // NSObject::make
    UIWindow() = default;

private:
    // Installs a root that waits for the window to be shown (UIWindow+RootViewController.cpp).
    void windowDidBecomeVisible();

    UIWindowLevel windowLevel_ = UIWindowLevelNormal;
    std::shared_ptr<UIViewController> rootViewController_;
    bool rootViewControllerPending_ = false;
};
