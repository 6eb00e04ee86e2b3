/*
 * Holds the default responder behaviour: touches travel along nextResponder(), and first-responder
 * status is stored in the shared application, which these methods read and set.
 */
#include "platform/ui/UIResponder.h"

#include "platform/ui/UIApplication.h"

std::shared_ptr<UIResponder> UIResponder::nextResponder() const
{
    // The base class ends the chain; subclasses override this to link to the next responder.
    return nullptr;
}

void UIResponder::touchesBegan(const UITouchSet &touches, UIEvent *event)
{
    // Touches go on unchanged; with no next responder they are dropped.
    if (auto next = nextResponder())
        next->touchesBegan(touches, event);
}

void UIResponder::touchesMoved(const UITouchSet &touches, UIEvent *event)
{
    if (auto next = nextResponder())
        next->touchesMoved(touches, event);
}

void UIResponder::touchesEnded(const UITouchSet &touches, UIEvent *event)
{
    if (auto next = nextResponder())
        next->touchesEnded(touches, event);
}

void UIResponder::touchesCancelled(const UITouchSet &touches, UIEvent *event)
{
    if (auto next = nextResponder())
        next->touchesCancelled(touches, event);
}

bool UIResponder::canBecomeFirstResponder() const
{
    return false;
}

bool UIResponder::canResignFirstResponder() const
{
    return true;
}

bool UIResponder::becomeFirstResponder()
{
    const auto &application = UIApplication::sharedApplication();
    auto current = application->firstResponder();
    // A responder that is already first succeeds without asking anything; can-become is checked
    // before the current one is asked to resign, so a candidate that cannot become first never
    // dislodges the current one.
    if (current.get() == this)
        return true;
    if (!canBecomeFirstResponder())
        return false;
    if (current && !current->resignFirstResponder())
        return false;
    application->setFirstResponder(self<UIResponder>());
    return true;
}

bool UIResponder::resignFirstResponder()
{
    if (!canResignFirstResponder())
        return false;
    const auto &application = UIApplication::sharedApplication();
    // Succeeds even when this responder is not first; the application's record is cleared only
    // when it is.
    if (application->firstResponder().get() == this)
        application->setFirstResponder(nullptr);
    return true;
}

bool UIResponder::isFirstResponder() const
{
    return UIApplication::sharedApplication()->firstResponder().get() == this;
}
