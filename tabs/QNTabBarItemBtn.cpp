/*
 * Sets up a tab button's look from a QNTabBarItem. create(frame, item) makes the button and runs
 * the two-step init: first the plain frame init, then copying the item's title and looking up its
 * two images.
 */
#include "tabs/QNTabBarItemBtn.h"

#include "tabs/QNTabBarItem.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UILabel.h"

namespace {

// A missing name or image leaves the state without an image.
std::shared_ptr<UIImage> imageNamed(const std::optional<QString> &name)
{
    return name ? UIImage::imageNamed(*name) : nullptr;
}

} // namespace

std::shared_ptr<QNTabBarItemBtn> QNTabBarItemBtn::create(CGRect frame, const QNTabBarItem &item)
{
    auto button = NSObject::make<QNTabBarItemBtn>();
    button->initWithFrame(frame, item);
    return button;
}

std::shared_ptr<QNTabBarItemBtn> QNTabBarItemBtn::create(CGRect frame)
{
    auto button = NSObject::make<QNTabBarItemBtn>();
    button->initWithFrame(frame);
    return button;
}

void QNTabBarItemBtn::initWithFrame(CGRect frame, const QNTabBarItem &item)
{
    initWithFrame(frame);
    // Keeps the platform from darkening the image while pressed, since the highlighted state has
    // its own image.
    setAdjustsImageWhenHighlighted(false);
    titleLabel()->setFont(UIFont::systemFontOfSize(11));
    setTitle(item.title(), UIControlStateNormal);

    const double grey = 138.0 / 255.0;
    setTitleColor(UIColor::colorWithRed(grey, grey, grey, 1.0), UIControlStateNormal);
    // Not the top bar's blue: red 31/255 and green 183/255.
    auto blue = UIColor::colorWithRed(31.0 / 255.0, 183.0 / 255.0, 1.0, 1.0);
    setTitleColor(blue, UIControlStateSelected);
    setTitleColor(blue, UIControlStateHighlighted);
    setBackgroundColor(UIColor::clearColor());

    setImage(imageNamed(item.normalImage()), UIControlStateNormal);
    auto highlighted = imageNamed(item.highlightedImage());
    // The same image serves both highlighted and selected, so the selected tab looks like a
    // pressed one.
    setImage(highlighted, UIControlStateHighlighted);
    setImage(highlighted, UIControlStateSelected);

    // In the 60 x 49 button this gives the image a 34 x 33 area at the top; the title's 33-point
    // top inset puts it below that area, and its negative left inset pulls it back under the image
    // instead of beside it.
    setImageEdgeInsets(UIEdgeInsetsMake(0, 13, 16, 13));
    setTitleEdgeInsets(UIEdgeInsetsMake(33, -32, 0, 0));
}
