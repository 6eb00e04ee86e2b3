#pragma once
// The control: state (enabled, selected, highlighted), touch tracking and target-action. Targets are held weakly;
// an action whose target has gone is skipped. Tracking uses the exact bounds: the control is highlighted while
// the finger is inside them and a release inside them is a touch-up-inside.

#include "platform/ui/UIView.h"

#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

using UIControlState = unsigned;
enum : UIControlState {
    UIControlStateNormal = 0,
    UIControlStateHighlighted = 1 << 0,
    UIControlStateDisabled = 1 << 1,
    UIControlStateSelected = 1 << 2,
};

using UIControlEvents = unsigned;
enum : UIControlEvents {
    UIControlEventTouchDown = 1 << 0,
    UIControlEventTouchDownRepeat = 1 << 1,
    UIControlEventTouchDragInside = 1 << 2,
    UIControlEventTouchDragOutside = 1 << 3,
    UIControlEventTouchDragEnter = 1 << 4,
    UIControlEventTouchDragExit = 1 << 5,
    UIControlEventTouchUpInside = 1 << 6,
    UIControlEventTouchUpOutside = 1 << 7,
    UIControlEventTouchCancel = 1 << 8,
    UIControlEventValueChanged = 1 << 12,
    UIControlEventEditingDidBegin = 1 << 16,
    UIControlEventEditingChanged = 1 << 17,
    UIControlEventEditingDidEnd = 1 << 18,
    UIControlEventEditingDidEndOnExit = 1 << 19,
    UIControlEventAllTouchEvents = 0x00000FFF,
    UIControlEventAllEditingEvents = 0x000F0000,
    UIControlEventAllEvents = 0xFFFFFFFF,
};

enum UIControlContentVerticalAlignment {
    UIControlContentVerticalAlignmentCenter,
    UIControlContentVerticalAlignmentTop,
    UIControlContentVerticalAlignmentBottom,
    UIControlContentVerticalAlignmentFill,
};
enum UIControlContentHorizontalAlignment {
    UIControlContentHorizontalAlignmentCenter,
    UIControlContentHorizontalAlignmentLeft,
    UIControlContentHorizontalAlignmentRight,
    UIControlContentHorizontalAlignmentFill,
};

class UIControl;

// The callable of an action: the target (null for an action added without one), the sender and the event that
// caused it (null for sendActionsForControlEvents).
using UIControlActionBlock = std::function<void(NSObject *target, UIControl &sender, UIEvent *event)>;

// One target-action registration.
struct UIControlActionRecord {
    UIControlEvents events = 0;
    bool hasTarget = false;
    std::weak_ptr<NSObject> target;
    QString selector; // names the action for removeTarget and for tables of actions by name
    UIControlActionBlock action;
};

class UIControl : public UIView {
public:
    NS_CLASS_NAME(UIControl)

    static std::shared_ptr<UIControl> create(CGRect frame = CGRectZero);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    // Normal 0, or the bits of highlighted, disabled and selected.
    UIControlState state() const;

    UIControlContentVerticalAlignment contentVerticalAlignment() const { return contentVerticalAlignment_; }
    void setContentVerticalAlignment(UIControlContentVerticalAlignment a) { contentVerticalAlignment_ = a; }
    UIControlContentHorizontalAlignment contentHorizontalAlignment() const { return contentHorizontalAlignment_; }
    void setContentHorizontalAlignment(UIControlContentHorizontalAlignment a) { contentHorizontalAlignment_ = a; }

    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    // Target-action. `target` may be null (an action without a target always runs).
    void addTarget(const std::shared_ptr<NSObject> &target, const QString &selector, UIControlActionBlock action,
                   UIControlEvents events);
    // target->method() or target->method(sender), the sender cast to the method's parameter type.
    template <class T, class C>
    void addTarget(const std::shared_ptr<T> &target, void (C::*method)(), UIControlEvents events,
                   const QString &selector = {});
    template <class T, class C, class S>
    void addTarget(const std::shared_ptr<T> &target, void (C::*method)(S &), UIControlEvents events,
                   const QString &selector = {});
    // Removes the actions of target (null: of every target) for the events; an empty selector matches all.
    void removeTarget(const NSObject *target, const QString &selector, UIControlEvents events);
    void removeTarget(const NSObject *target, UIControlEvents events) { removeTarget(target, {}, events); }
    const std::vector<UIControlActionRecord> &actionRecords() const { return actions_; }
    UIControlEvents allControlEvents() const;
    std::vector<std::shared_ptr<NSObject>> allTargets() const;
    // Runs the actions registered for any of the events, in the order they were added; actions of dead targets are
    // skipped.
    void sendActionsForControlEvents(UIControlEvents events);

    // Tracking, as the platform splits it; the touch handlers below drive it.
    virtual bool beginTrackingWithTouch(UITouch &touch, UIEvent *event);
    virtual bool continueTrackingWithTouch(UITouch &touch, UIEvent *event);
    virtual void endTrackingWithTouch(UITouch *touch, UIEvent *event);
    virtual void cancelTrackingWithEvent(UIEvent *event);

    void touchesBegan(const UITouchSet &touches, UIEvent *event) override;
    void touchesMoved(const UITouchSet &touches, UIEvent *event) override;
    void touchesEnded(const UITouchSet &touches, UIEvent *event) override;
    void touchesCancelled(const UITouchSet &touches, UIEvent *event) override;

protected:
    friend class NSObject; // NSObject::make
    UIControl() = default;
    // Runs one action record for an event (the records are copied first: an action may change them).
    virtual void sendAction(const UIControlActionRecord &record, UIEvent *event);
    void sendActions(UIControlEvents events, UIEvent *event);

private:
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    bool touchActive_ = false; // a touch began on this control and has not ended
    UIControlContentVerticalAlignment contentVerticalAlignment_ = UIControlContentVerticalAlignmentCenter;
    UIControlContentHorizontalAlignment contentHorizontalAlignment_ = UIControlContentHorizontalAlignmentCenter;
    std::vector<UIControlActionRecord> actions_;
};

template <class T, class C>
void UIControl::addTarget(const std::shared_ptr<T> &target, void (C::*method)(), UIControlEvents events,
                          const QString &selector)
{
    addTarget(std::static_pointer_cast<NSObject>(target), selector,
              [method](NSObject *t, UIControl &, UIEvent *) { (static_cast<C *>(static_cast<T *>(t))->*method)(); },
              events);
}

template <class T, class C, class S>
void UIControl::addTarget(const std::shared_ptr<T> &target, void (C::*method)(S &), UIControlEvents events,
                          const QString &selector)
{
    static_assert(std::is_base_of_v<UIControl, S>, "the sender parameter must be a control type");
    addTarget(std::static_pointer_cast<NSObject>(target), selector,
              [method](NSObject *t, UIControl &sender, UIEvent *) {
                  (static_cast<C *>(static_cast<T *>(t))->*method)(dynamic_cast<S &>(sender));
              },
              events);
}
