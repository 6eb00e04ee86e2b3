/*
 * Makes the view through NSObject::make, then runs the inherited frame initializer.
 */
#include "UITransitionView.h"

std::shared_ptr<UITransitionView> UITransitionView::create(CGRect frame)
{
    auto view = NSObject::make<UITransitionView>();
    view->initWithFrame(frame);
    return view;
}
