/*
 * Windows start hidden, and showing one is what registers it with the application and installs a
 * root view controller that was waiting for it. Becoming key, window levels and the key-window
 * query all go through the shared application rather than through state kept here. sendEvent
 * groups the event's touches that belong to this window into one call per view and phase.
 * Coordinate conversion between windows always passes through screen coordinates, and the
 * responder chain ends at the application.
 */
#include "platform/ui/UIWindow.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UITouch.h"

#include <algorithm>
#include <vector>

std::shared_ptr<UIWindow> UIWindow::create(CGRect frame)
{
    // NSObject::make is used because the constructor is protected; initWithFrame must run before
    // the window is used.
    auto window = NSObject::make<UIWindow>();
    window->initWithFrame(frame);
    return window;
}

void UIWindow::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // This calls the base class directly, not the override, so the application is not told and no
    // pending root is installed during construction.
    UIView::setHidden(true); // a window is hidden until it is shown
}

UIWindow::~UIWindow() = default;

void UIWindow::makeKeyAndVisible()
{
    // Showing first means a pending root is installed and has appeared before the window becomes
    // key.
    setHidden(false);
    makeKeyWindow();
}

void UIWindow::makeKeyWindow()
{
    UIApplication::sharedApplication()->makeKey(self<UIWindow>());
}

bool UIWindow::isKeyWindow() const
{
    return UIApplication::sharedApplication()->keyWindow().get() == this;
}

void UIWindow::setWindowLevel(UIWindowLevel level)
{
    windowLevel_ = level;
    UIApplication::sharedApplication()->windowLevelChanged(*this);
}

void UIWindow::setHidden(bool hidden)
{
    // Holds a strong reference for the whole call, so releases made by the calls below cannot
    // destroy the window mid-method.
    const auto keep = self<UIWindow>();
    const bool wasHidden = isHidden();
    UIView::setHidden(hidden);
    // The window is among the application's windows before its root appears, so the root's appearance finds it.
    UIApplication::sharedApplication()->windowVisibilityChanged(*this, !hidden);
    // Only a hidden-to-shown change installs a waiting root; calling setHidden(false) on a visible
    // window does nothing more.
    if (wasHidden && !hidden)
        windowDidBecomeVisible();
}

void UIWindow::sendEvent(UIEvent &event)
{
    const auto keep = self<UIWindow>();
    const UITouchSet touches = event.allTouches();
    // One delivery per view and phase, in the order the touches come.
    struct Delivery {
        std::shared_ptr<UIView> view;
        UITouchPhase phase;
        UITouchSet touches;
    };
    std::vector<Delivery> deliveries;
    for (const auto &touch : touches) {
        // Touches of other windows, and touches a scroll view has taken over, are not delivered
        // here.
        if (touch->window().get() != this || touch->takenByScrollView_)
            continue;
        auto view = touch->view();
        if (!view)
            continue;
        // Linear search for an existing group. Example: touches A (view V, began), B (V, moved), C
        // (V, began) give two calls, touchesBegan with {A, C} and then touchesMoved with {B}.
        auto it = std::find_if(deliveries.begin(), deliveries.end(), [&](const Delivery &d) {
            return d.view == view && d.phase == touch->phase();
        });
        if (it == deliveries.end())
            deliveries.push_back({view, touch->phase(), {touch}});
        else
            it->touches.push_back(touch);
    }
    for (const auto &delivery : deliveries) {
        switch (delivery.phase) {
        case UITouchPhaseBegan:
            delivery.view->touchesBegan(delivery.touches, &event);
            break;
        case UITouchPhaseMoved:
            delivery.view->touchesMoved(delivery.touches, &event);
            break;
        case UITouchPhaseEnded:
            delivery.view->touchesEnded(delivery.touches, &event);
            break;
        case UITouchPhaseCancelled:
            delivery.view->touchesCancelled(delivery.touches, &event);
            break;
        // Stationary touches are grouped like the others but produce no call.
        case UITouchPhaseStationary:
            break;
        }
    }
}

CGPoint UIWindow::convertPointToWindow(CGPoint point, const UIWindow *window) const
{
    // With a null window the result stays in screen coordinates.
    const CGPoint screen = pointToScreen(point);
    return window ? window->pointFromScreen(screen) : screen;
}

CGPoint UIWindow::convertPointFromWindow(CGPoint point, const UIWindow *window) const
{
    const CGPoint screen = window ? window->pointToScreen(point) : point;
    return pointFromScreen(screen);
}

std::shared_ptr<UIResponder> UIWindow::nextResponder() const
{
    return UIApplication::sharedApplication();
}
