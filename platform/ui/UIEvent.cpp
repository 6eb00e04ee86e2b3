/*
 * Builds touch events and picks out their touches by the view or window each touch reports.
 * Results keep the event's touch order and are empty when nothing matches.
 */
#include "platform/ui/UIEvent.h"

#include "platform/ui/UITouch.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

std::shared_ptr<UIEvent> UIEvent::create(UITouchSet touches, double timestamp)
{
    auto event = NSObject::make<UIEvent>();
    event->touches_ = std::move(touches);
    event->timestamp_ = timestamp;
    return event;
}

std::shared_ptr<UIEvent> UIEvent::create(const std::shared_ptr<UITouch> &touch)
{
    // The event takes its timestamp from the touch; a null touch gives timestamp 0.
    return create(UITouchSet{touch}, touch ? touch->timestamp() : 0);
}

UITouchSet UIEvent::touchesForView(const UIView *view) const
{
    UITouchSet result;
    for (const auto &touch : touches_)
        if (touch->view().get() == view)
            result.push_back(touch);
    return result;
}

UITouchSet UIEvent::touchesForWindow(const UIWindow *window) const
{
    UITouchSet result;
    for (const auto &touch : touches_)
        if (touch->window().get() == window)
            result.push_back(touch);
    return result;
}
