/*
 * Builds the view through make and initWithFrame; setFrame forwards to UIScrollView unchanged.
 */
#include "uikit/UIDebugScrollView.h"

std::shared_ptr<UIDebugScrollView> UIDebugScrollView::create(CGRect frame)
{
    auto view = NSObject::make<UIDebugScrollView>();
    view->initWithFrame(frame);
    return view;
}

void UIDebugScrollView::setFrame(CGRect frame) { UIScrollView::setFrame(frame); }
