#pragma once
// The responder: touches travel along nextResponder() (view -> its view controller -> superview -> window ->
// application) until a responder handles them; the application tracks the one first responder.

#include "platform/foundation/NSObject.h"

#include <memory>
#include <vector>

class UITouch;
class UIEvent;

// The touches of one delivery (NSSet<UITouch *>): each touch appears once, order carries no meaning.
using UITouchSet = std::vector<std::shared_ptr<UITouch>>;

class UIResponder : public NSObject {
public:
    NS_CLASS_NAME(UIResponder)

    virtual std::shared_ptr<UIResponder> nextResponder() const;

    // The defaults pass the touches on to nextResponder().
    virtual void touchesBegan(const UITouchSet &touches, UIEvent *event);
    virtual void touchesMoved(const UITouchSet &touches, UIEvent *event);
    virtual void touchesEnded(const UITouchSet &touches, UIEvent *event);
    virtual void touchesCancelled(const UITouchSet &touches, UIEvent *event);

    virtual bool canBecomeFirstResponder() const; // false
    virtual bool canResignFirstResponder() const; // true
    // Asks the current first responder to resign first; false when it refuses or this one cannot become it.
    virtual bool becomeFirstResponder();
    // Gives up first-responder status; false when canResignFirstResponder() refuses.
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    // Called on each object a layout resource creates, once the loader has connected its outlets and actions.
    virtual void awakeFromNib() {}

protected:
    UIResponder() = default;
};
