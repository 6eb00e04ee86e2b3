#pragma once
// One finger on the screen. Hosts create a touch at a press, update it as the finger moves and lifts, and hand it
// to UIApplication::sendEvent in a UIEvent; the application hit-tests it at its beginning and keeps its view.

#include "platform/graphics/CGGeometry.h"
#include "platform/foundation/NSObject.h"

#include <memory>

class UIView;
class UIWindow;

enum UITouchPhase {
    UITouchPhaseBegan,
    UITouchPhaseMoved,
    UITouchPhaseStationary,
    UITouchPhaseEnded,
    UITouchPhaseCancelled,
};

class UITouch : public NSObject {
public:
    NS_CLASS_NAME(UITouch)

    // A touch that begins at screenPoint (screen points) at `timestamp` (run loop seconds), tapCount 1.
    static std::shared_ptr<UITouch> create(CGPoint screenPoint, double timestamp);

    UITouchPhase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    long tapCount() const { return tapCount_; }
    // The view hit at the beginning (null when nothing took it) and its window.
    std::shared_ptr<UIView> view() const { return view_.lock(); }
    std::shared_ptr<UIWindow> window() const { return window_.lock(); }
    // Positions in a view's coordinates; a null view means the touch's window (screen when it has none).
    CGPoint locationInView(const UIView *view) const;
    CGPoint previousLocationInView(const UIView *view) const;
    CGPoint screenLocation() const { return location_; }

    // Host side: the finger moves to screenPoint (the previous location becomes the current one).
    void moveTo(CGPoint screenPoint, double timestamp);
    void setPhase(UITouchPhase phase) { phase_ = phase; }
    void setTimestamp(double timestamp) { timestamp_ = timestamp; }
    void setTapCount(long count) { tapCount_ = count; }
    // Set by the application when the touch begins.
    void setWindow(const std::shared_ptr<UIWindow> &window) { window_ = window; }
    void setView(const std::shared_ptr<UIView> &view) { view_ = view; }

protected:
    friend class NSObject; // NSObject::make
    UITouch() = default;

private:
    friend class UIApplication;
    friend class UIWindow;
    CGPoint location_ = CGPointZero;
    CGPoint previousLocation_ = CGPointZero;
    UITouchPhase phase_ = UITouchPhaseBegan;
    double timestamp_ = 0;
    long tapCount_ = 1;
    std::weak_ptr<UIView> view_;
    std::weak_ptr<UIWindow> window_;
    bool takenByScrollView_ = false; // a drag took it: its view hears nothing more
};
