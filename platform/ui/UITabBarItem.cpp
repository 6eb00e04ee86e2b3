/*
 * Builds a tab bar item from a title, a normal image and a tag; it starts enabled, with no
 * selected image and no badge.
 */
#include "UITabBarItem.h"

#include "platform/graphics/UIImage.h"

std::shared_ptr<UITabBarItem> UITabBarItem::create(const std::optional<QString> &title, std::shared_ptr<UIImage> image,
                                                   long tag)
{
    auto item = NSObject::make<UITabBarItem>();
    item->title_ = title;
    item->image_ = std::move(image);
    item->tag_ = tag;
    return item;
}
