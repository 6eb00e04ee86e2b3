/*
 * Creates the view through make and initWithFrame, adding nothing.
 */
#include "uikit/UICustomBtn.h"

std::shared_ptr<UICustomBtn> UICustomBtn::create(CGRect frame)
{
    auto view = NSObject::make<UICustomBtn>();
    view->initWithFrame(frame);
    return view;
}
