/*
 * Keeps the child controllers, the selected index and the tab bar in step, and swaps the selected
 * child's view into the content area. Each change of children or selection goes through
 * updateTabBarItems, which rebuilds the bar's items from each child's tabBarItem. Once the view is
 * loaded, it also goes through showSelected, which moves the views and runs appearance callbacks
 * only while this controller is appearing or has appeared. Taps come back from the bar through
 * didSelectItem, which asks the delegate before selecting.
 */
#include "UITabBarController.h"

#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UITransitionView.h"

#include <algorithm>

namespace {
constexpr UIViewAutoresizing kFlexibleSize = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
}

std::shared_ptr<UITabBar> UITabBarController::tabBar()
{
    // The bar is made on first access with a frame from the main screen, so code can configure it
    // before the view loads.
    if (!tabBar_) {
        const CGRect screen = UIScreen::mainScreen()->bounds();
        tabBar_ = UITabBar::create(CGRectMake(0, screen.size.height - UITabBar::kHeight, screen.size.width,
                                              UITabBar::kHeight));
        tabBar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
        // The bar holds its delegate weakly, so pointing it back at this controller makes no
        // ownership cycle.
        tabBar_->setDelegate(std::weak_ptr<UITabBarDelegate>(self<UITabBarController>()));
        updateTabBarItems();
    }
    return tabBar_;
}

void UITabBarController::loadView()
{
    auto view = UIView::create(UIScreen::mainScreen()->bounds());
    view->setAutoresizingMask(kFlexibleSize);
    const CGRect bounds = view->bounds();
    transitionView_ = UITransitionView::create(
        CGRectMake(0, 0, bounds.size.width, bounds.size.height - UITabBar::kHeight));
    transitionView_->setAutoresizingMask(kFlexibleSize);
    view->addSubview(transitionView_);
    // tabBar() may already have made the bar from the screen's size; here it is reframed to the
    // view's bounds.
    auto bar = tabBar();
    bar->setFrame(CGRectMake(0, bounds.size.height - UITabBar::kHeight, bounds.size.width, UITabBar::kHeight));
    view->addSubview(bar);
    setView(view);
    // With no previous child, this only installs the selected child's view, if there is one.
    showSelected(nullptr);
}

void UITabBarController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool)
{
    // Keeps the controller alive while the children's callbacks run.
    const auto strongSelf = self<UITabBarController>();
    auto from = selectedViewController();
    const long oldIndex = selectedIndex_;

    std::vector<std::shared_ptr<UIViewController>> removed;
    for (const auto &old : controllers_)
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end())
            removed.push_back(old);
    // Leaving children hear willMoveToParentViewController(nullptr) first, but they are only
    // removed at the end, after showSelected has taken their view out.
    for (const auto &r : removed)
        r->willMoveToParentViewController(nullptr);
    for (const auto &c : controllers) {
        // Children already owned by this controller are not added again, so passing the same list
        // twice adds nobody.
        if (c->parentViewController() != strongSelf) {
            addChildViewController(c);
            c->didMoveToParentViewController(strongSelf);
        }
    }
    controllers_ = std::move(controllers);

    // The previous selection when it is still there, else the same index, else the first child.
    auto kept = std::find(controllers_.begin(), controllers_.end(), from);
    // Example: children A, B, C with B at index 1, replaced by B, C, gives 0 because B moved.
    // Replaced by D, E, the index 1 is kept. Replaced by D alone, it becomes 0.
    if (from && kept != controllers_.end())
        selectedIndex_ = long(kept - controllers_.begin());
    else if (oldIndex != kNotFound && oldIndex < long(controllers_.size()))
        selectedIndex_ = oldIndex;
    else
        selectedIndex_ = controllers_.empty() ? kNotFound : 0;

    updateTabBarItems();
    if (isViewLoaded())
        showSelected(from);
    for (const auto &r : removed)
        r->removeFromParentViewController();
}

long UITabBarController::selectedIndex() const
{
    return selectedIndex_;
}

std::shared_ptr<UIViewController> UITabBarController::selectedViewController() const
{
    // Both kNotFound and an index past the end give null.
    if (selectedIndex_ == kNotFound || selectedIndex_ >= long(controllers_.size()))
        return nullptr;
    return controllers_[selectedIndex_];
}

void UITabBarController::setSelectedIndex(long index)
{
    // An index outside the children changes nothing.
    if (index < 0 || index >= long(controllers_.size()) || index == selectedIndex_)
        return;
    const auto keep = self<UITabBarController>();
    auto from = selectedViewController();
    selectedIndex_ = index;
    updateTabBarItems();
    if (isViewLoaded())
        showSelected(from);
}

void UITabBarController::setSelectedViewController(const std::shared_ptr<UIViewController> &controller)
{
    auto it = std::find(controllers_.begin(), controllers_.end(), controller);
    // A controller that is not a child is ignored.
    if (it != controllers_.end())
        setSelectedIndex(long(it - controllers_.begin()));
}

void UITabBarController::showSelected(const std::shared_ptr<UIViewController> &from)
{
    auto to = selectedViewController();
    // The old view only counts when it belongs to a different controller, is loaded and still sits
    // in the content area; otherwise nothing is removed.
    std::shared_ptr<UIView> fromView = from && from != to && from->isViewLoaded() ? from->view() : nullptr;
    if (fromView && fromView->superview() != transitionView_)
        fromView = nullptr;
    std::shared_ptr<UIView> toView;
    if (to) {
        toView = to->view();
        toView->setAutoresizingMask(kFlexibleSize);
        // The new view is sized to the content area on every call and then resizes with it.
        toView->setFrame(transitionView_->bounds());
    }
    // Nothing to swap: the selected view is already shown and no other view leaves, so no
    // appearance callbacks fire.
    if (toView && toView->superview() == transitionView_ && !fromView)
        return;
    // Off screen, the views are swapped without any appearance callbacks.
    const bool appearance = appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;
    if (appearance) {
        if (fromView)
            from->beginAppearanceTransition(false, false);
        if (to)
            to->beginAppearanceTransition(true, false);
    }
    if (fromView)
        fromView->removeFromSuperview();
    if (toView)
        transitionView_->addSubview(toView);
    if (appearance) {
        if (fromView)
            from->endAppearanceTransition();
        if (to)
            to->endAppearanceTransition();
    }
}

std::vector<std::shared_ptr<UIViewController>> UITabBarController::childViewControllersForAppearance() const
{
    // Only the selected child receives forwarded appearance calls, and only while its view is
    // actually inside the content area. Before loadView, the list is empty.
    auto selected = selectedViewController();
    if (selected && selected->isViewLoaded() && transitionView_ &&
        selected->view()->isDescendantOfView(transitionView_.get()))
        return {selected};
    return {};
}

void UITabBarController::updateTabBarItems()
{
    // Before the bar exists there is nothing to update; tabBar() calls this once it has made the
    // bar.
    if (!tabBar_)
        return;
    std::vector<std::shared_ptr<UITabBarItem>> items;
    items.reserve(controllers_.size());
    for (const auto &c : controllers_)
        items.push_back(c->tabBarItem());
    tabBar_->setItems(std::move(items));
    auto selected = selectedViewController();
    // setItems runs first so that the selected item is among the bar's items, as setSelectedItem
    // asserts.
    tabBar_->setSelectedItem(selected ? selected->tabBarItem() : nullptr);
}

void UITabBarController::didSelectItem(UITabBar &, UITabBarItem &item)
{
    const auto keep = self<UITabBarController>();
    // The tapped item is matched by address against each child's tabBarItem.
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [&](const auto &c) { return c->tabBarItem().get() == &item; });
    if (it == controllers_.end())
        return;
    auto controller = *it;
    auto d = delegate();
    // On a refusal the bar is re-synced, because the bar has already marked the tapped item
    // selected before calling its delegate.
    if (d && !d->shouldSelectViewController(*this, *controller)) {
        updateTabBarItems();
        return;
    }
    if (controller == selectedViewController()) {
        // A second tap on the selected tab takes a navigation controller back to its root.
        if (auto nav = std::dynamic_pointer_cast<UINavigationController>(controller))
            nav->popToRootViewControllerAnimated(true);
    } else {
        setSelectedIndex(long(it - controllers_.begin()));
    }
    // The delegate hears didSelectViewController even for a second tap on the selected tab.
    if (d)
        d->didSelectViewController(*this, *controller);
}
