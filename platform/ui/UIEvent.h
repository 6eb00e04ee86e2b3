#pragma once
// A touch event: the touches in play at one moment, each in its own phase.

#include "platform/foundation/NSObject.h"
#include "platform/ui/UIResponder.h"

#include <memory>

class UIView;
class UIWindow;

enum UIEventType { UIEventTypeTouches, UIEventTypeMotion, UIEventTypeRemoteControl };

class UIEvent : public NSObject {
public:
    NS_CLASS_NAME(UIEvent)

    static std::shared_ptr<UIEvent> create(UITouchSet touches, double timestamp);
    // One touch: the common case of the hosts.
    static std::shared_ptr<UIEvent> create(const std::shared_ptr<UITouch> &touch);

    UIEventType type() const { return UIEventTypeTouches; }
    double timestamp() const { return timestamp_; }
    const UITouchSet &allTouches() const { return touches_; }
    UITouchSet touchesForView(const UIView *view) const;
    UITouchSet touchesForWindow(const UIWindow *window) const;

protected:
    friend class NSObject; // NSObject::make
    UIEvent() = default;

private:
    UITouchSet touches_;
    double timestamp_ = 0;
};
