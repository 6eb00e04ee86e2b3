/*
 * Keeps the control's enabled, selected and highlighted flags, turns the first touch of each touch
 * set into tracking calls and control events, and runs target-action records. A began on an
 * enabled control sets touchActive_; moved, ended and cancelled act only while it is set, and
 * otherwise pass the touches up the responder chain. Each touch handler holds a strong reference
 * to the control and calls the overridable setHighlighted before sending events through
 * sendActions. sendActions walks a copy of the records and skips those whose weak target has
 * expired.
 */
#include "platform/ui/UIControl.h"

#include "platform/ui/UITouch.h"

#include <algorithm>

// The object is built with make and then set up by initWithFrame; both steps are needed before the
// control is used.
std::shared_ptr<UIControl> UIControl::create(CGRect frame)
{
    auto control = NSObject::make<UIControl>();
    control->initWithFrame(frame);
    return control;
}

void UIControl::setEnabled(bool enabled)
{
    enabled_ = enabled;
}

void UIControl::setSelected(bool selected)
{
    selected_ = selected;
}

// The base only stores the flag; the touch handlers call this, so an override sees every highlight
// change a touch makes.
void UIControl::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
}

// Bits are or-ed together: a highlighted, selected, enabled control gives 1|4 = 5, and a disabled
// one adds 2; no flags set gives Normal, 0.
UIControlState UIControl::state() const
{
    UIControlState state = UIControlStateNormal;
    if (highlighted_)
        state |= UIControlStateHighlighted;
    if (!enabled_)
        state |= UIControlStateDisabled;
    if (selected_)
        state |= UIControlStateSelected;
    return state;
}

// MARK: Target-action

void UIControl::addTarget(const std::shared_ptr<NSObject> &target, const QString &selector,
                          UIControlActionBlock action, UIControlEvents events)
{
    // Nothing is stored without a callable or events, so no kept record ever has events 0.
    if (!action || events == 0)
        return;
    // The same target and named action is registered once; its events add up.
    if (!selector.isEmpty()) {
        for (auto &record : actions_) {
            // Both sides must have a target or both lack one; an expired target locks to null but
            // keeps hasTarget true, so it never matches a null argument. An empty selector never
            // merges, so each anonymous add makes its own record.
            if (record.selector == selector && record.hasTarget == bool(target) &&
                record.target.lock() == target) {
                record.events |= events;
                return;
            }
        }
    }
    // The target is held weakly, so registering does not keep it alive.
    UIControlActionRecord record;
    record.events = events;
    record.hasTarget = bool(target);
    record.target = target;
    record.selector = selector;
    record.action = std::move(action);
    actions_.push_back(std::move(record));
}

void UIControl::removeTarget(const NSObject *target, const QString &selector, UIControlEvents events)
{
    // Only the given event bits are cleared: a record for TouchDown|TouchUpInside loses TouchDown
    // and stays, and is erased only once its events reach 0. A non-null target matches only
    // records whose target is still alive and is that object.
    for (auto it = actions_.begin(); it != actions_.end();) {
        const bool targetMatches = !target || (it->hasTarget && it->target.lock().get() == target);
        const bool selectorMatches = selector.isEmpty() || it->selector == selector;
        if (targetMatches && selectorMatches) {
            it->events &= ~events;
            if (it->events == 0) {
                // erase returns the next element, so the increment below is skipped.
                it = actions_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

// Records of expired targets still add their events.
UIControlEvents UIControl::allControlEvents() const
{
    UIControlEvents events = 0;
    for (const auto &record : actions_)
        events |= record.events;
    return events;
}

// Only live targets, each once and in first-registration order; actions without a target add
// nothing.
std::vector<std::shared_ptr<NSObject>> UIControl::allTargets() const
{
    std::vector<std::shared_ptr<NSObject>> targets;
    for (const auto &record : actions_) {
        if (auto target = record.target.lock();
            target && std::find(targets.begin(), targets.end(), target) == targets.end())
            targets.push_back(target);
    }
    return targets;
}

void UIControl::sendActionsForControlEvents(UIControlEvents events)
{
    sendActions(events, nullptr);
}

void UIControl::sendActions(UIControlEvents events, UIEvent *event)
{
    const auto keep = self<UIControl>(); // an action may drop the last reference to the control
    const auto records = actions_;         // an action may add or remove actions
    for (const auto &record : records) {
        // A record runs at most once per call, even when several of its bits are in events, as
        // with TouchDown|TouchDownRepeat.
        if (!(record.events & events))
            continue;
        if (record.hasTarget && record.target.expired())
            continue;
        sendAction(record, event);
    }
}

// The locked pointer keeps the target alive while the action runs; a record without a target
// passes null.
void UIControl::sendAction(const UIControlActionRecord &record, UIEvent *event)
{
    std::shared_ptr<NSObject> target;
    if (record.hasTarget) {
        target = record.target.lock();
        if (!target)
            return;
    }
    record.action(target.get(), *this, event);
}

// MARK: Tracking

bool UIControl::beginTrackingWithTouch(UITouch &, UIEvent *)
{
    // Returning true keeps continueTracking and endTracking calls coming; a subclass returns false
    // to stop them while events still flow.
    return true;
}

bool UIControl::continueTrackingWithTouch(UITouch &, UIEvent *)
{
    return true;
}

void UIControl::endTrackingWithTouch(UITouch *, UIEvent *) {}

void UIControl::cancelTrackingWithEvent(UIEvent *) {}

void UIControl::touchesBegan(const UITouchSet &touches, UIEvent *event)
{
    // A disabled control takes no touches: they go on along the responder chain.
    if (!enabled_ || touches.empty()) {
        UIResponder::touchesBegan(touches, event);
        return;
    }
    const auto keep = self<UIControl>();
    // Only the first touch of the set is followed.
    UITouch &touch = *touches.front();
    touchActive_ = true;
    touchInside_ = true;
    // tracking_ gates the later continue, end and cancel hooks for this touch.
    tracking_ = beginTrackingWithTouch(touch, event);
    setHighlighted(true);
    UIControlEvents events = UIControlEventTouchDown;
    // The second tap of a double tap sends TouchDown and TouchDownRepeat in one call.
    if (touch.tapCount() > 1)
        events |= UIControlEventTouchDownRepeat;
    sendActions(events, event);
}

void UIControl::touchesMoved(const UITouchSet &touches, UIEvent *event)
{
    if (!touchActive_ || touches.empty()) {
        UIResponder::touchesMoved(touches, event);
        return;
    }
    const auto keep = self<UIControl>();
    UITouch &touch = *touches.front();
    const bool wasInside = touchInside_;
    // From wasInside and now: inside to inside is DragInside, outside to inside DragEnter, inside
    // to outside DragExit, outside to outside DragOutside.
    touchInside_ = pointInside(touch.locationInView(this), event);
    setHighlighted(touchInside_);
    // Once continueTracking returns false it is not called again for this touch.
    if (tracking_)
        tracking_ = continueTrackingWithTouch(touch, event);
    // Disabled mid-touch: the highlight still follows the finger but no drag events are sent.
    if (!enabled_)
        return;
    UIControlEvents events;
    if (touchInside_)
        events = wasInside ? UIControlEventTouchDragInside : UIControlEventTouchDragEnter;
    else
        events = wasInside ? UIControlEventTouchDragExit : UIControlEventTouchDragOutside;
    sendActions(events, event);
}

void UIControl::touchesEnded(const UITouchSet &touches, UIEvent *event)
{
    if (!touchActive_ || touches.empty()) {
        UIResponder::touchesEnded(touches, event);
        return;
    }
    const auto keep = self<UIControl>();
    UITouch &touch = *touches.front();
    touchActive_ = false;
    // The release point alone decides inside or outside, whatever the last move reported.
    touchInside_ = pointInside(touch.locationInView(this), event);
    setHighlighted(false);
    if (tracking_)
        endTrackingWithTouch(&touch, event);
    tracking_ = false;
    // A control disabled while the finger was down sends nothing.
    if (enabled_)
        sendActions(touchInside_ ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside, event);
}

void UIControl::touchesCancelled(const UITouchSet &touches, UIEvent *event)
{
    if (!touchActive_) {
        UIResponder::touchesCancelled(touches, event);
        return;
    }
    const auto keep = self<UIControl>();
    touchActive_ = false;
    // A cancel has no release point, so the touch counts as outside.
    touchInside_ = false;
    setHighlighted(false);
    if (tracking_)
        cancelTrackingWithEvent(event);
    tracking_ = false;
    if (enabled_)
        sendActions(UIControlEventTouchCancel, event);
}
