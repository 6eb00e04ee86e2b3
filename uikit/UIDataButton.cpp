/*
 * Both factories build the button through make and initWithFrame; buttonWithType discards its
 * type.
 */
#include "uikit/UIDataButton.h"

std::shared_ptr<UIDataButton> UIDataButton::buttonWithType(UIButtonType)
{
    return create(CGRectZero);
}

std::shared_ptr<UIDataButton> UIDataButton::create(CGRect frame)
{
    auto button = NSObject::make<UIDataButton>();
    button->initWithFrame(frame);
    return button;
}
