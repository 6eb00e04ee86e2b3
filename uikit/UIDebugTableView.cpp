/*
 * Builds the table through make and initWithFrame with its style; setFrame forwards unchanged.
 */
#include "uikit/UIDebugTableView.h"

std::shared_ptr<UIDebugTableView> UIDebugTableView::create(CGRect frame, UITableViewStyle style)
{
    auto view = NSObject::make<UIDebugTableView>();
    view->initWithFrame(frame, style);
    return view;
}

void UIDebugTableView::setFrame(CGRect frame) { UITableView::setFrame(frame); }
