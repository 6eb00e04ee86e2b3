/*
 * Keeps a stack of child controllers and shows the top one's view inside a transition view that
 * lies under the navigation bar. Push, pop and setViewControllers change stack_ at once; when the
 * view is loaded they then hand the old top, the new top and the leaving controllers to
 * transition(), which places the new view, begins the appearance calls and records a Transition.
 * finishTransition() closes that record: it removes the old view, ends the appearance calls,
 * detaches the leaving controllers and tells the delegate. It runs at once when nothing is
 * animated, from a run-loop timer after a slide, and before every stack change, so at most one
 * transition is ever pending.
 */
#include "UINavigationController.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITransitionView.h"

#include <algorithm>

namespace {

constexpr UIViewAutoresizing kFlexibleSize = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;

// The platform's push slides the new view in from the right edge while the old one moves a third of the width
// to the left; a pop runs the same in reverse.
constexpr double kParallax = 0.3;

} // namespace

// The timer's block holds the controller only weakly, yet it is invalidated here so that a slide
// still running cannot fire after the controller is destroyed.
UINavigationController::~UINavigationController()
{
    if (transition_ && transition_->timer)
        transition_->timer->invalidate();
}

void UINavigationController::initWithNibName(const std::optional<QString> &nibName, const NSBundle *bundle)
{
    UIViewController::initWithNibName(nibName, bundle);
    // The bar is made once, as wide as the main screen and just below the status bar; a second
    // init keeps the existing bar.
    if (!navigationBar_) {
        const double width = UIScreen::mainScreen()->bounds().size.width;
        navigationBar_ = UINavigationBar::create(CGRectMake(0, UIApplication::kStatusBarHeight, width, UINavigationBar::kHeight));
        navigationBar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
    }
}

void UINavigationController::initWithRootViewController(const std::shared_ptr<UIViewController> &root)
{
    // Goes through the virtual initWithNibName so that a subclass's override runs; a null root
    // leaves the stack empty.
    initWithNibName(std::nullopt, nullptr);
    if (root)
        pushViewController(root, false);
}

void UINavigationController::loadView()
{
    // The content area fills the whole view and the bar is added after it, so the bar lies above
    // the children; the bar takes the hidden state that may have been set before the view existed.
    auto view = UIView::create(UIScreen::mainScreen()->bounds());
    view->setAutoresizingMask(kFlexibleSize);
    contentView_ = UITransitionView::create(view->bounds());
    contentView_->setAutoresizingMask(kFlexibleSize);
    view->addSubview(contentView_);
    navigationBar_->setHidden(navigationBarHidden_);
    view->addSubview(navigationBar_);
    setView(view);
    // A controller pushed before the view loaded only joined the stack, so its view is placed
    // here, without a transition or appearance calls.
    if (auto top = topViewController()) {
        auto topView = top->view();
        topView->setFrame(contentFrameForChild());
        topView->setAutoresizingMask(kFlexibleSize);
        contentView_->addSubview(topView);
    }
}

CGRect UINavigationController::contentFrameForChild() const
{
    // Before loadView there is no content view, so a child's frame is taken from the main screen's
    // bounds.
    return contentView_ ? contentView_->bounds() : UIScreen::mainScreen()->bounds();
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const
{
    return stack_.empty() ? nullptr : stack_.back();
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::childViewControllersForAppearance() const
{
    auto top = topViewController();
    // Forwarded appearance calls reach only the top controller, and only while its view actually
    // sits inside the loaded content area.
    if (top && top->isViewLoaded() && isViewLoaded() && contentView_ &&
        top->view()->isDescendantOfView(contentView_.get()))
        return {top};
    return {};
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController> &controller, bool animated)
{
    Q_ASSERT_X(controller && !controller->parentViewController(), "UINavigationController::pushViewController",
               "a controller can be pushed only once and must have no other parent");
    // The strong reference to itself keeps the controller alive while the child and delegate
    // callbacks below run.
    const auto strongSelf = self<UINavigationController>();
    // A running slide is finished first, so its old top, new top and leaving controllers are
    // settled before the stack changes again.
    finishTransition();
    auto from = topViewController();
    addChildViewController(controller);
    stack_.push_back(controller);
    controller->didMoveToParentViewController(strongSelf);
    // Without a view the controller only joins the stack; loadView shows it later.
    if (!isViewLoaded())
        return;
    transition(from, controller, {}, animated, true);
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated)
{
    // With one controller or none there is nothing beneath the top to return to. Example: from [A,
    // B, C] this pops to B and returns C.
    if (stack_.size() < 2)
        return nullptr;
    auto popped = popToViewController(stack_[stack_.size() - 2], animated);
    // popped holds the controllers bottom first, so its last entry is the old top.
    return popped.empty() ? nullptr : popped.back();
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToRootViewControllerAnimated(bool animated)
{
    if (stack_.empty())
        return {};
    return popToViewController(stack_.front(), animated);
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToViewController(
    const std::shared_ptr<UIViewController> &controller, bool animated)
{
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    Q_ASSERT_X(it != stack_.end(), "UINavigationController::popToViewController", "the controller is not on the stack");
    // Nothing is popped when the controller is not on the stack (release builds skip the assert)
    // or is already the top.
    if (it == stack_.end() || it + 1 == stack_.end())
        return {};
    const auto keep = self<UINavigationController>();
    finishTransition();
    auto from = topViewController();
    std::vector<std::shared_ptr<UIViewController>> popped(it + 1, stack_.end());
    stack_.erase(it + 1, stack_.end());
    // Each leaving controller is told now, but it is detached only when the transition ends, so it
    // stays alive while its view slides away.
    for (const auto &p : popped)
        p->willMoveToParentViewController(nullptr);
    // With no view loaded there is nothing to animate, so the popped controllers are detached at
    // once.
    if (!isViewLoaded()) {
        for (const auto &p : popped)
            p->removeFromParentViewController();
        return popped;
    }
    transition(from, controller, popped, animated, false);
    return popped;
}

void UINavigationController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers,
                                                bool animated)
{
    const auto strongSelf = self<UINavigationController>();
    finishTransition();
    auto from = topViewController();
    std::vector<std::shared_ptr<UIViewController>> removed;
    // removed holds the old controllers missing from the new list; those kept keep their
    // containment.
    for (const auto &old : stack_)
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end())
            removed.push_back(old);
    for (const auto &r : removed)
        r->willMoveToParentViewController(nullptr);
    const auto oldStack = stack_;
    for (const auto &c : controllers) {
        // Only controllers that are not yet children are added, so a controller kept from the old
        // stack is not added twice.
        if (c->parentViewController() != strongSelf) {
            addChildViewController(c);
            c->didMoveToParentViewController(strongSelf);
        }
    }
    stack_ = std::move(controllers);
    auto to = topViewController();
    // No transition runs when the view is not loaded, when the top stays the same or when the new
    // stack is empty; removed controllers are then detached at once.
    if (!isViewLoaded() || to == from || !to) {
        // An emptied stack takes the old top's view off screen, with disappearance calls only
        // while the controller itself is on screen.
        if (isViewLoaded() && !to && from && from->isViewLoaded()) {
            if (appearState() == AppearState::Appeared || appearState() == AppearState::Appearing) {
                from->beginAppearanceTransition(false, false);
                from->view()->removeFromSuperview();
                from->endAppearanceTransition();
            } else {
                from->view()->removeFromSuperview();
            }
        }
        for (const auto &r : removed)
            r->removeFromParentViewController();
        return;
    }
    // The new top counts as pushed only when it was not on the old stack. Example: [A, B, C]
    // replaced by [A, B] slides B in as a pop; replaced by [A, D], D slides in as a push.
    const bool push = std::find(oldStack.begin(), oldStack.end(), to) == oldStack.end();
    transition(from, to, removed, animated, push);
}

void UINavigationController::transition(std::shared_ptr<UIViewController> from, std::shared_ptr<UIViewController> to,
                                        std::vector<std::shared_ptr<UIViewController>> removed, bool animated,
                                        bool push)
{
    const auto strongSelf = self<UINavigationController>();
    // Appearance calls and animation both happen only while this controller is appearing or has
    // appeared; off screen the views are swapped silently.
    const bool appearance = appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;
    animated = animated && appearance;

    if (auto d = delegate())
        d->willShowViewController(*this, *to, animated);

    auto toView = to->view();
    const CGRect content = contentFrameForChild();
    toView->setAutoresizingMask(kFlexibleSize);
    // Run without animation so that the new view jumps to the content frame even when this is
    // called inside an animation block.
    UIView::performWithoutAnimation([&] { toView->setFrame(content); });
    if (appearance) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    std::shared_ptr<UIView> fromView = from && from->isViewLoaded() ? from->view() : nullptr;
    // On a pop the new view goes below the old one, so the old view slides off over it; on a push
    // the new view is added on top.
    if (!push && fromView && fromView->superview() == contentView_)
        contentView_->insertSubviewBelow(toView, fromView);
    else
        contentView_->addSubview(toView);

    transition_ = std::make_unique<Transition>();
    transition_->from = from;
    transition_->to = to;
    transition_->removed = std::move(removed);
    transition_->animated = animated;
    transition_->appearance = appearance;

    // Without animation the record just made is closed at once, so the did-callbacks run before
    // this returns.
    if (!animated) {
        finishTransition();
        return;
    }

    const double width = content.size.width;
    CGRect toStart = content, fromEnd = content;
    // Example with a width of 320: a push starts the new view at x 320 and moves the old one to x
    // -96; a pop starts the new view at x -96 and moves the old one to x 320.
    toStart.origin.x += push ? width : -width * kParallax;
    fromEnd.origin.x += push ? -width * kParallax : width;
    UIView::performWithoutAnimation([&] { toView->setFrame(toStart); });
    UIView::animateWithDuration(kTransitionDuration, [&] {
        toView->setFrame(content);
        if (fromView)
            fromView->setFrame(fromEnd);
    });
    // The block captures the controller weakly, so a pending timer does not keep it alive; when it
    // fires after the slide's duration it closes the transition.
    std::weak_ptr<UINavigationController> weak = strongSelf;
    transition_->timer = NSTimer::timerWithTimeInterval(kTransitionDuration, false, [weak](NSTimer &) {
        if (auto nav = weak.lock())
            nav->finishTransition();
    });
    NSRunLoop::mainRunLoop().addTimer(transition_->timer, NSRunLoopMode::Common);
}

void UINavigationController::finishTransition()
{
    if (!transition_)
        return;
    const auto keep = self<UINavigationController>();
    // The record is moved out before any callback runs, so a push or pop made from a callback sees
    // no transition and does not finish this one twice.
    std::unique_ptr<Transition> t = std::move(transition_);
    if (t->timer)
        t->timer->invalidate();
    const CGRect content = contentFrameForChild();
    // The old view is removed only while it still sits in the content area, and its frame is reset
    // from the slid position so that it shows in place when it becomes the top again.
    if (t->from && t->from != t->to && t->from->isViewLoaded()) {
        auto fromView = t->from->view();
        if (fromView->superview() == contentView_)
            fromView->removeFromSuperview();
        UIView::performWithoutAnimation([&] { fromView->setFrame(content); });
    }
    if (t->appearance) {
        if (t->from)
            t->from->endAppearanceTransition();
        t->to->endAppearanceTransition();
    }
    // The leaving controllers leave the containment only now, after their views are gone.
    for (const auto &r : t->removed)
        r->removeFromParentViewController();
    if (auto d = delegate())
        d->didShowViewController(*this, *t->to, t->animated);
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    // Shown or hidden at once, animated or not: the bar carries no items of its own to slide.
    navigationBarHidden_ = hidden;
    // navigationBarHidden_ is also read by loadView, so a setting made before the view loads still
    // applies.
    if (navigationBar_)
        navigationBar_->setHidden(hidden);
}
