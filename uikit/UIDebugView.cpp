/*
 * Builds the view through make and initWithFrame; setFrame only forwards.
 */
#include "uikit/UIDebugView.h"

std::shared_ptr<UIDebugView> UIDebugView::create(CGRect frame)
{
    auto view = NSObject::make<UIDebugView>();
    view->initWithFrame(frame);
    return view;
}

void UIDebugView::setFrame(CGRect frame) { UIView::setFrame(frame); }
