/*
 * Makes the navigation bar through NSObject::make and gives it a plain view's setup with a
 * near-white, fully opaque background.
 */
#include "UINavigationBar.h"

#include "platform/graphics/UIColor.h"

std::shared_ptr<UINavigationBar> UINavigationBar::create(CGRect frame)
{
    auto bar = NSObject::make<UINavigationBar>();
    bar->initWithFrame(frame);
    return bar;
}

void UINavigationBar::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
}
