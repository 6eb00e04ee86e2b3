#pragma once
// The application object: its delegate, its windows, the status bar, the first responder, and the entry for
// events (UIApplication+Events.cpp). Once the runtime is started, every turn of the main run loop ends with a
// layout pass over the windows.

#include "platform/graphics/CGGeometry.h"
#include "platform/ui/UIResponder.h"

#include <QString>
#include <QVariantMap>

#include <map>
#include <memory>
#include <vector>

class UIApplication;
class UIEvent;
class UIScrollView;
class UITouch;
class UIView;
class UIWindow;

// The application delegate (held strongly by the application); every member has the platform's empty default.
class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;
    virtual bool didFinishLaunchingWithOptions(UIApplication &application, const QVariantMap &launchOptions)
    {
        return true;
    }
    virtual void applicationWillResignActive(UIApplication &application) {}
    virtual void applicationDidEnterBackground(UIApplication &application) {}
    virtual void applicationWillEnterForeground(UIApplication &application) {}
    virtual void applicationDidBecomeActive(UIApplication &application) {}
    virtual void applicationWillTerminate(UIApplication &application) {}
};

// Text input for the first responder (UIKeyInput): the keyboard's keys arrive here. The return key and paste
// (the platform's insertText("\n") and paste: edit action) have members of their own, so that typed text never
// carries a line break.
class UIKeyInput {
public:
    virtual ~UIKeyInput() = default;
    virtual bool hasText() const = 0;
    virtual void insertText(const QString &text) = 0;
    virtual void deleteBackward() = 0;
    virtual void returnKey() = 0;
    // Pastes the general pasteboard's text.
    virtual void paste() = 0;
};

enum UIStatusBarAnimation { UIStatusBarAnimationNone, UIStatusBarAnimationFade, UIStatusBarAnimationSlide };

class UIApplication : public UIResponder {
public:
    NS_CLASS_NAME(UIApplication)

    static const std::shared_ptr<UIApplication> &sharedApplication();
    // Starts the runtime: wires layoutWindows() into the main run loop as the last step of every turn. The hosts
    // (UIApplicationMain, Host::run) and the test set-up call it before anything runs; later calls do nothing.
    static void startRuntime();

    std::shared_ptr<UIApplicationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

    // The visible windows, back to front (by windowLevel, then in the order they were shown). Windows are held
    // weakly, as the platform holds them: whoever shows a window keeps it.
    std::vector<std::shared_ptr<UIWindow>> windows() const;
    std::shared_ptr<UIWindow> keyWindow() const { return keyWindow_.lock(); }

    // Delivers a touch event (UIApplication+Events.cpp). For a touch that begins, the frontmost visible window
    // whose hit test finds a view takes it (unless the host set its window) and the hit view becomes the touch's
    // view; the touches then go to their views' touchesBegan/Moved/Ended/Cancelled. A touch in a scroll view (or
    // below one) that moves far enough becomes a drag of that scroll view and is cancelled in its view.
    void sendEvent(const std::shared_ptr<UIEvent> &event);
    // The window a touch at screenPoint would go to (null when none takes it).
    std::shared_ptr<UIWindow> windowForScreenPoint(CGPoint screenPoint) const;

    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden) { setStatusBarHidden(hidden, UIStatusBarAnimationNone); }
    void setStatusBarHidden(bool hidden, bool animated);
    void setStatusBarHidden(bool hidden, UIStatusBarAnimation animation);
    // The animation of the last status-bar change. Stored only: the renderer shows or hides the bar at once.
    UIStatusBarAnimation lastStatusBarAnimation() const { return lastStatusBarAnimation_; }
    static constexpr double kStatusBarHeight = 20; // points
    CGRect statusBarFrame() const; // kStatusBarHeight at the top; empty while hidden
    bool isNetworkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivityIndicatorVisible_ = visible; }
    bool isIgnoringInteractionEvents() const { return ignoringInteractionEvents_ > 0; }
    void beginIgnoringInteractionEvents() { ++ignoringInteractionEvents_; }
    void endIgnoringInteractionEvents();

    // The first responder (null when none).
    std::shared_ptr<UIResponder> firstResponder() const { return firstResponder_.lock(); }

    // Keyboard input from the hosts, for the first responder when it takes text (UIKeyInput); false when none does.
    bool insertText(const QString &text);
    bool deleteBackward();
    bool returnKey();
    // Puts text on the general pasteboard and pastes it into the first responder as one change.
    bool paste(const QString &text);

    // Lays out every window (layoutIfNeeded); run after every turn of the main run loop once the runtime is started.
    void layoutWindows();

    std::shared_ptr<UIResponder> nextResponder() const override; // the delegate when it is a responder

protected:
    friend class NSObject; // NSObject::make
    UIApplication() = default;

private:
    friend class UIResponder;
    friend class UIWindow;
    void setFirstResponder(const std::shared_ptr<UIResponder> &responder) { firstResponder_ = responder; }
    void windowVisibilityChanged(UIWindow &window, bool visible);
    void windowLevelChanged(UIWindow &window);
    void makeKey(const std::shared_ptr<UIWindow> &window);
    // Between tests (ProcessReset): drops the windows, the delegate, the first responder, the touches in play and
    // the status bar state.
    void reset();

    struct TouchState {
        std::vector<std::weak_ptr<UIScrollView>> scrollViews; // innermost first
        std::weak_ptr<UIScrollView> dragging;
        bool dragActive = false; // the run loop is in the Tracking mode for this touch
        CGPoint start = CGPointZero;
    };
    void beginTouch(const std::shared_ptr<UITouch> &touch, UIEvent &event);
    bool routeToScrollView(const std::shared_ptr<UITouch> &touch, UIEvent &event);

    std::shared_ptr<UIApplicationDelegate> delegate_;
    struct WindowEntry {
        std::weak_ptr<UIWindow> window;
        unsigned long order = 0;
    };
    std::vector<WindowEntry> windows_;
    unsigned long nextWindowOrder_ = 0;
    std::weak_ptr<UIWindow> keyWindow_;
    std::weak_ptr<UIResponder> firstResponder_;
    std::map<const UITouch *, TouchState> touches_;
    bool statusBarHidden_ = false;
    UIStatusBarAnimation lastStatusBarAnimation_ = UIStatusBarAnimationNone;
    bool networkActivityIndicatorVisible_ = false;
    int ignoringInteractionEvents_ = 0;
    int tickObserver_ = 0;
};
