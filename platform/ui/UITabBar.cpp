/*
 * Lays the bar's items out in equal-width slots across its bounds and turns a touch that ends over
 * an enabled slot into a selection. rectForItemAtIndex and itemIndexAtPoint share the same width
 * arithmetic, so the slot drawn for index i is the slot a tap there resolves to. touchesEnded sets
 * the selected item and then calls the delegate's didSelectItem, while the other touch handlers
 * simply swallow their touches.
 */
#include "UITabBar.h"

#include "platform/graphics/UIColor.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UITouch.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<UITabBar> UITabBar::create(CGRect frame)
{
    auto bar = NSObject::make<UITabBar>();
    bar->initWithFrame(frame);
    return bar;
}

void UITabBar::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
}

void UITabBar::setItems(std::vector<std::shared_ptr<UITabBarItem>> items)
{
    items_ = std::move(items);
    // The selection is held weakly; when the new list drops it, it is cleared rather than left
    // naming an item the bar no longer shows.
    auto selected = selectedItem_.lock();
    if (selected && std::find(items_.begin(), items_.end(), selected) == items_.end())
        selectedItem_.reset();
}

void UITabBar::setSelectedItem(const std::shared_ptr<UITabBarItem> &item)
{
    Q_ASSERT_X(!item || std::find(items_.begin(), items_.end(), item) != items_.end(), "UITabBar::setSelectedItem",
               "the item is not one of the bar's items");
    selectedItem_ = item;
}

CGRect UITabBar::rectForItemAtIndex(long index) const
{
    if (index < 0 || index >= long(items_.size()))
        return CGRectZero;
    // Example: bounds 320 wide with 4 items gives slots 80 wide, so index 2 starts at origin.x +
    // 160.
    double width = bounds().size.width / double(items_.size());
    return CGRectMake(bounds().origin.x + index * width, bounds().origin.y, width, bounds().size.height);
}

long UITabBar::itemIndexAtPoint(CGPoint point) const
{
    if (items_.empty() || !CGRectContainsPoint(bounds(), point))
        return -1;
    double width = bounds().size.width / double(items_.size());
    long index = long(std::floor((point.x - bounds().origin.x) / width));
    // The clamp keeps the result within 0 to count - 1, whatever the floating-point division gives
    // near the edges.
    return std::clamp(index, 0L, long(items_.size()) - 1);
}

// The bar takes its touches itself: they end here instead of travelling up the responder chain.
void UITabBar::touchesBegan(const UITouchSet &, UIEvent *) {}
void UITabBar::touchesMoved(const UITouchSet &, UIEvent *) {}
void UITabBar::touchesCancelled(const UITouchSet &, UIEvent *) {}

void UITabBar::touchesEnded(const UITouchSet &touches, UIEvent *)
{
    if (touches.empty())
        return;
    // Only the first touch of the set decides, and a disabled item's slot ignores the tap.
    long index = itemIndexAtPoint(touches.front()->locationInView(this));
    if (index < 0 || !items_[index]->isEnabled())
        return;
    // Keeps the bar alive while the delegate runs, since the delegate may release it.
    const auto keep = self<UITabBar>();
    auto item = items_[index];
    setSelectedItem(item);
    if (auto d = delegate())
        d->didSelectItem(*this, *item);
}
