/*
 * Routes touch events from the host to windows and views, and lets a scroll view claim a touch
 * that moves as a drag. sendEvent first updates each touch's state. A beginning touch gets a
 * window, a hit view and the list of scroll views above that view, stored in touches_. Every later
 * phase goes through routeToScrollView, which may start, advance or end a drag and switches the
 * main run loop between the Tracking and Default modes. Each distinct window among the touches
 * then gets the event once, and ended or cancelled touches leave touches_ afterwards.
 */
#include "platform/ui/UIApplication.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITouch.h"
#include "platform/ui/UIWindow.h"

#include <algorithm>

std::shared_ptr<UIWindow> UIApplication::windowForScreenPoint(CGPoint screenPoint) const
{
    const auto shown = windows();
    // Walks the back-to-front list in reverse, so the frontmost window wins. A window whose hit
    // test finds no view is passed over, and the point is converted into each window's coordinates
    // before its hit test.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        const auto &window = *it;
        if (window->hitTest(window->convertPointFromWindow(screenPoint, nullptr), nullptr))
            return window;
    }
    return nullptr;
}

void UIApplication::sendEvent(const std::shared_ptr<UIEvent> &event)
{
    if (!event || isIgnoringInteractionEvents())
        return;
    // These copies keep the event and the application alive while view handlers run, even if those
    // handlers drop other references to them.
    const auto keepEvent = event;
    const auto keepApplication = sharedApplication();
    // The set is taken once, so all three passes below work on the same touches.
    const UITouchSet touches = event->allTouches();
    for (const auto &touch : touches) {
        // A beginning touch needs its state recorded; every other phase may start, move or end a
        // scroll view drag. The bool result is not used here, because the touch's
        // takenByScrollView_ flag carries it.
        if (touch->phase() == UITouchPhaseBegan)
            beginTouch(touch, *event);
        else
            routeToScrollView(touch, *event);
    }

    // A window holding several touches is listed once, in the order its first touch appears, so it
    // gets the event only once.
    std::vector<std::shared_ptr<UIWindow>> targets;
    for (const auto &touch : touches)
        if (auto window = touch->window(); window && std::find(targets.begin(), targets.end(), window) == targets.end())
            targets.push_back(window);
    for (const auto &window : targets)
        window->sendEvent(*event);

    // State is dropped only after the windows have seen the final phase. A touch that never ends
    // keeps its entry until reset() clears touches_.
    for (const auto &touch : touches)
        if (touch->phase() == UITouchPhaseEnded || touch->phase() == UITouchPhaseCancelled)
            touches_.erase(touch.get());
}

void UIApplication::beginTouch(const std::shared_ptr<UITouch> &touch, UIEvent &event)
{
    // A touch that begins is owned by its hit view again, whatever it was before.
    touch->takenByScrollView_ = false;
    auto window = touch->window();
    // A window set by the host is kept; otherwise the frontmost window under the point takes the
    // touch.
    if (!window) {
        window = windowForScreenPoint(touch->screenLocation());
        touch->setWindow(window);
    }
    TouchState state;
    // Kept in screen coordinates, so canDrag and beginDrag can measure the drag from where the
    // touch went down.
    state.start = touch->screenLocation();
    // Without a window the touch gets no view and an empty scroll-view list, so it can never
    // become a drag.
    if (window) {
        auto view = window->hitTest(window->convertPointFromWindow(touch->screenLocation(), nullptr), &event);
        touch->setView(view);
        // The scroll views that may turn this touch into a drag, innermost first.
        for (auto v = view; v; v = v->superview())
            if (auto scrollView = std::dynamic_pointer_cast<UIScrollView>(v))
                state.scrollViews.push_back(scrollView);
    }
    // Replaces any earlier state stored under the same touch pointer.
    touches_[touch.get()] = std::move(state);
}

// Returns whether a scroll view took the touch (its view then hears nothing more of it).
bool UIApplication::routeToScrollView(const std::shared_ptr<UITouch> &touch, UIEvent &event)
{
    // A touch with no stored state (it never began here, or it has already ended) is not claimed.
    auto it = touches_.find(touch.get());
    if (it == touches_.end())
        return false;
    TouchState &state = it->second;
    const UITouchPhase phase = touch->phase();
    // The lock fails if the dragged scroll view has been destroyed, and the code below treats that
    // as no drag.
    auto dragging = state.dragging.lock();

    // A drag starts only on a move. The innermost scroll view whose canDrag accepts the distance
    // from start wins, and the outer ones are not asked.
    if (!dragging && phase == UITouchPhaseMoved) {
        for (const auto &weak : state.scrollViews) {
            auto scrollView = weak.lock();
            if (!scrollView || !scrollView->canDrag(state.start, touch->screenLocation()))
                continue;
            // The drag takes the touch: the view that had it hears a cancellation first.
            if (auto view = touch->view(); view && !touch->takenByScrollView_) {
                // The phase is set to Cancelled only for this call and then restored, so the
                // windows still see the real phase. takenByScrollView_ keeps the cancellation from
                // being sent twice.
                touch->setPhase(UITouchPhaseCancelled);
                view->touchesCancelled({touch}, &event);
                touch->setPhase(phase);
            }
            touch->takenByScrollView_ = true;
            state.dragging = scrollView;
            state.dragActive = true;
            dragging = scrollView;
            // dragActive records that Tracking is on, so Default can be restored even if the
            // scroll view is destroyed before the touch ends.
            NSRunLoop::mainRunLoop().setCurrentMode(NSRunLoopMode::Tracking);
            // The drag begins at the start point, and the move branch below applies the current
            // location in this same call.
            scrollView->beginDrag(state.start);
            break;
        }
    }
    if (!dragging) {
        // The scroll view went away during the drag: the loop still leaves the Tracking mode at the end.
        if (state.dragActive && (phase == UITouchPhaseEnded || phase == UITouchPhaseCancelled)) {
            state.dragActive = false;
            NSRunLoop::mainRunLoop().setCurrentMode(NSRunLoopMode::Default);
        }
        // A touch that was claimed stays claimed after its scroll view is gone, so its view still
        // hears nothing more.
        return touch->takenByScrollView_;
    }

    if (phase == UITouchPhaseMoved) {
        dragging->dragTo(touch->screenLocation());
    } else if (phase == UITouchPhaseEnded || phase == UITouchPhaseCancelled) {
        // The last location is applied before endDrag, so the drag ends where the finger lifted.
        dragging->dragTo(touch->screenLocation());
        dragging->endDrag();
        state.dragging.reset();
        state.dragActive = false;
        NSRunLoop::mainRunLoop().setCurrentMode(NSRunLoopMode::Default);
    }
    // Any other phase (for example a stationary touch) during a drag changes nothing but still
    // counts as claimed.
    return true;
}
