/*
 * Implements the view controller: view() loads the view lazily through loadView (a layout resource
 * or a screen-sized fallback) and then viewDidLoad, and setView keeps the view's back link to its
 * controller in step. Containment links children strongly and the parent weakly; the navigation
 * and tab bar lookups walk that parent chain. An appearance transition runs as a pair of calls:
 * begin moves the controller into Appearing or Disappearing and forwards to the children inside
 * its view, and end completes it and then the children still in that same state.
 */
#include "UIViewController.h"

#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UIView.h"

#include <QtDebug>

#include <algorithm>

UIViewController::~UIViewController() = default;

void UIViewController::init()
{
    initWithNibName(std::nullopt, nullptr);
}

void UIViewController::initWithNibName(const std::optional<QString> &nibName, const NSBundle *bundle)
{
    nibName_ = nibName;
    nibBundle_ = bundle;
}

std::shared_ptr<UIView> UIViewController::view()
{
    if (!view_ && !loadingView_) {
        // viewDidLoad may ask for the view again; the flag keeps loadView from running twice.
        loadingView_ = true;
        loadView();
        // An overriding loadView that sets no view gets a screen-sized one here, without the
        // flexible size mask that the default loadView sets.
        if (!view_)
            setView(UIView::create(UIScreen::mainScreen()->bounds()));
        loadingView_ = false;
        viewDidLoad();
    }
    return view_;
}

void UIViewController::setView(std::shared_ptr<UIView> view)
{
    if (view_ == view)
        return;
    // The old view's link is cleared only while it still names this controller, so a view handed
    // to another controller keeps that controller's link.
    if (view_ && view_->viewController().get() == this)
        view_->setViewController({});
    view_ = std::move(view);
    if (view_)
        view_->setViewController(weakSelf<UIResponder>());
}

void UIViewController::loadView()
{
    if (nibName_) {
        LayoutResource::Result result = LayoutResource::load(*nibName_, nibBundle_, self(), layoutConnections());
        // Only the first top-level view becomes the controller's view.
        if (result.ok() && !result.topLevelViews.empty()) {
            setView(result.topLevelViews.front());
            return;
        }
        // The platform raises here; the screen gets an empty view instead and its outlets stay unset.
        qCritical().noquote() << "UIViewController: could not load the layout resource" << *nibName_ << "-"
                              << (result.ok() ? QStringLiteral("it holds no view") : result.error);
    }
    auto view = UIView::create(UIScreen::mainScreen()->bounds());
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(view);
}

void UIViewController::beginAppearanceTransition(bool isAppearing, bool animated)
{
    // A repeated begin in the same direction returns before any callback or forwarding, so each
    // callback runs once per change.
    if (isAppearing && (appearState_ == AppearState::Appearing || appearState_ == AppearState::Appeared))
        return;
    if (!isAppearing && (appearState_ == AppearState::Disappearing || appearState_ == AppearState::Disappeared))
        return;
    // Holds a strong reference so that a callback which drops the controller's last owner cannot
    // destroy it mid-call.
    const auto keep = self<UIViewController>();
    appearAnimated_ = animated;
    if (isAppearing) {
        // The view is loaded before viewWillAppear, so the callback and the child lookup below
        // both see it.
        loadViewIfNeeded();
        appearState_ = AppearState::Appearing;
        viewWillAppear(animated);
    } else {
        appearState_ = AppearState::Disappearing;
        viewWillDisappear(animated);
    }
    // Children are forwarded after the receiver's own callback, which gives the parent-first
    // order.
    for (const auto &child : childViewControllersForAppearance())
        child->beginAppearanceTransition(isAppearing, animated);
}

void UIViewController::endAppearanceTransition()
{
    const auto keep = self<UIViewController>();
    // Only children left in this same state are ended; for example, a child still Disappeared
    // while its parent goes from Appearing to Appeared was not inside the view at begin and is
    // skipped.
    AppearState from = appearState_;
    if (from == AppearState::Appearing) {
        appearState_ = AppearState::Appeared;
        viewDidAppear(appearAnimated_);
    } else if (from == AppearState::Disappearing) {
        appearState_ = AppearState::Disappeared;
        viewDidDisappear(appearAnimated_);
    } else {
        return;
    }
    // A copy, since the callbacks may add or remove children while the loop runs.
    const auto children = children_;
    for (const auto &child : children)
        if (child->appearState_ == from)
            child->endAppearanceTransition();
}

std::vector<std::shared_ptr<UIViewController>> UIViewController::childViewControllersForAppearance() const
{
    std::vector<std::shared_ptr<UIViewController>> result;
    if (!view_)
        return result;
    for (const auto &child : children_)
        if (child->view_ && child->view_->isDescendantOfView(view_.get()))
            result.push_back(child);
    return result;
}

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController> &child)
{
    Q_ASSERT_X(child && child.get() != this, "UIViewController::addChildViewController",
               "a controller cannot be its own child");
    const auto strongSelf = self<UIViewController>();
    if (child->parentViewController() == strongSelf)
        return;
    // Detaching from a former parent first sends that controller's
    // didMoveToParentViewController(nullptr).
    child->removeFromParentViewController();
    // Only the will-move hook runs here; this method sends no didMoveToParentViewController for
    // the new parent.
    child->willMoveToParentViewController(strongSelf);
    children_.push_back(child);
    child->parent_ = strongSelf;
}

void UIViewController::removeFromParentViewController()
{
    auto parent = parent_.lock();
    if (!parent)
        return;
    const auto keep = self<UIViewController>();
    auto &siblings = parent->children_;
    // keep is the shared pointer that is erased from the list, and it also keeps the receiver
    // alive until the hook below has run.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const
{
    // The walk starts at the parent, so a navigation controller finds an ancestor and never
    // itself.
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto nav = std::dynamic_pointer_cast<UINavigationController>(p))
            return nav;
    return nullptr;
}

std::shared_ptr<UITabBarController> UIViewController::tabBarController() const
{
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto tab = std::dynamic_pointer_cast<UITabBarController>(p))
            return tab;
    return nullptr;
}

void UIViewController::setTitle(const std::optional<QString> &title)
{
    title_ = title;
    // An item made later takes the current title at creation.
    if (tabBarItem_)
        tabBarItem_->setTitle(title);
}

std::shared_ptr<UITabBarItem> UIViewController::tabBarItem()
{
    if (!tabBarItem_)
        tabBarItem_ = UITabBarItem::create(title_, nullptr, 0);
    return tabBarItem_;
}

void UIViewController::setTabBarItem(std::shared_ptr<UITabBarItem> item)
{
    tabBarItem_ = std::move(item);
}

std::shared_ptr<UIResponder> UIViewController::nextResponder() const
{
    // When the view is not loaded or has no superview, the parent controller comes next.
    if (view_)
        if (auto superview = view_->superview())
            return superview;
    return parent_.lock();
}
