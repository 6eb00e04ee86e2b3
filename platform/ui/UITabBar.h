#pragma once
// The bar of a tab bar controller: its items side by side in equal slots; a tap that ends inside a slot selects
// that slot's item and tells the delegate. 49 points high at the bottom of its controller's view.

#include "platform/ui/UIView.h"

#include <memory>
#include <vector>

class UITabBar;
class UITabBarItem;

// Delegate of a tab bar (held weakly).
class UITabBarDelegate {
public:
    virtual ~UITabBarDelegate() = default;
    virtual void didSelectItem(UITabBar &tabBar, UITabBarItem &item) {}
};

class UITabBar : public UIView {
public:
    NS_CLASS_NAME(UITabBar)

    static constexpr double kHeight = 49; // points

    static std::shared_ptr<UITabBar> create(CGRect frame = CGRectZero);
    void initWithFrame(CGRect frame) override;

    const std::vector<std::shared_ptr<UITabBarItem>> &items() const { return items_; }
    // The selected item is kept when it is among the new items, else cleared.
    void setItems(std::vector<std::shared_ptr<UITabBarItem>> items);
    std::shared_ptr<UITabBarItem> selectedItem() const { return selectedItem_.lock(); }
    // Null or one of items().
    void setSelectedItem(const std::shared_ptr<UITabBarItem> &item);

    std::shared_ptr<UITabBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UITabBarDelegate> delegate) { delegate_ = std::move(delegate); }

    // The slot of item i in the bar's coordinates (equal widths across the bounds); the renderer and the tap use it.
    CGRect rectForItemAtIndex(long index) const;
    // The index of the slot under point (bar coordinates), or -1.
    long itemIndexAtPoint(CGPoint point) const;

    void touchesBegan(const UITouchSet &touches, UIEvent *event) override;
    void touchesMoved(const UITouchSet &touches, UIEvent *event) override;
    void touchesEnded(const UITouchSet &touches, UIEvent *event) override;
    void touchesCancelled(const UITouchSet &touches, UIEvent *event) override;

protected:
    friend class NSObject; // NSObject::make
    UITabBar() = default;

private:
    std::vector<std::shared_ptr<UITabBarItem>> items_;
    std::weak_ptr<UITabBarItem> selectedItem_;
    std::weak_ptr<UITabBarDelegate> delegate_;
};
