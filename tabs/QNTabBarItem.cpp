/*
 * Two factories for a tab button's record, both made through NSObject::make. The titled one builds
 * on the untitled one and then sets the title, so the two differ only in the title.
 */
#include "tabs/QNTabBarItem.h"

std::shared_ptr<QNTabBarItem> QNTabBarItem::tabBarItemWithNormalImage(const QString &normalImage,
                                                                      const QString &highlightedImage)
{
    auto item = NSObject::make<QNTabBarItem>();
    item->setNormalImage(normalImage);
    item->setHighlightedImage(highlightedImage);
    return item;
}

std::shared_ptr<QNTabBarItem> QNTabBarItem::tabBarItemWithTitle(const QString &title, const QString &normalImage,
                                                                const QString &highlightedImage)
{
    auto item = tabBarItemWithNormalImage(normalImage, highlightedImage);
    item->setTitle(title);
    return item;
}
