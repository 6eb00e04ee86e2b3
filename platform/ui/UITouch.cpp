/*
 * Keeps a touch's screen position, the position one move earlier and its time; the location
 * queries turn the stored screen point into a given view's coordinates, else the touch's window's,
 * else leave it in screen points.
 */
#include "platform/ui/UITouch.h"

#include "platform/ui/UIWindow.h"

std::shared_ptr<UITouch> UITouch::create(CGPoint screenPoint, double timestamp)
{
    auto touch = NSObject::make<UITouch>();
    touch->location_ = screenPoint;
    touch->previousLocation_ = screenPoint;
    touch->timestamp_ = timestamp;
    return touch;
}

void UITouch::moveTo(CGPoint screenPoint, double timestamp)
{
    // Keeping the old position here is what lets previousLocationInView report one step back; a
    // new touch starts with both positions equal.
    previousLocation_ = location_;
    location_ = screenPoint;
    timestamp_ = timestamp;
}

CGPoint UITouch::locationInView(const UIView *view) const
{
    if (view)
        return view->pointFromScreen(location_);
    if (auto window = window_.lock())
        return window->pointFromScreen(location_);
    return location_;
}

CGPoint UITouch::previousLocationInView(const UIView *view) const
{
    if (view)
        return view->pointFromScreen(previousLocation_);
    if (auto window = window_.lock())
        return window->pointFromScreen(previousLocation_);
    return previousLocation_;
}
