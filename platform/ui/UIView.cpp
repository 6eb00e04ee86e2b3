/*
 * Holds a view's geometry, its subview tree and its link to the layer that draws it. Geometry is
 * stored as bounds, centre and transform; the frame is always derived from them. The bounds,
 * centre, transform, alpha and background colour setters pass the old and new values to
 * animatePropertyChange before storing the new value. A bounds size change resizes subviews and
 * requests layout. Attaching and detaching a subview call the will and did hooks in a fixed order
 * and send window-change hooks through the whole moved subtree when its window changes.
 */
#include "platform/ui/UIView.h"

#include "platform/graphics/UIColor.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<UIView> UIView::create(CGRect frame)
{
    auto view = NSObject::make<UIView>();
    view->initWithFrame(frame);
    return view;
}

UIView::UIView() : layer_(CALayer::create())
{
    // The layer holds a plain pointer back to the view, which the destructor clears so a layer
    // that outlives the view is not left pointing at it.
    layer_->delegate_ = this;
}

UIView::~UIView()
{
    layer_->delegate_ = nullptr;
}

void UIView::initWithFrame(CGRect frame)
{
    // The initial geometry is set directly: a view made inside an animation block does not fly in.
    center_ = {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    // The bounds origin always starts at zero; only the frame's size becomes the bounds size.
    bounds_ = {{0, 0}, frame.size};
}

// MARK: Geometry

CGRect UIView::frameFromGeometry(CGRect bounds, CGPoint center, CGAffineTransform transform)
{
    // Without a transform, the frame is the bounds size placed around the centre.
    if (CGAffineTransformIsIdentity(transform))
        return {{center.x - bounds.size.width / 2, center.y - bounds.size.height / 2}, bounds.size};
    // Otherwise the result is the box around the transformed corners. Example: 100×50 turned by
    // 90° gives a frame 50 wide and 100 tall around the same centre.
    const double hw = bounds.size.width / 2, hh = bounds.size.height / 2;
    const CGPoint corners[4] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (CGPoint corner : corners) {
        const CGPoint p = CGPointApplyAffineTransform(corner, transform);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {{center.x + minX, center.y + minY}, {maxX - minX, maxY - minY}};
}

CGRect UIView::frame() const
{
    return frameFromGeometry(bounds_, center_, transform_);
}

void UIView::setFrame(CGRect frame)
{
    // The centre goes through setCenter and the size through setBounds, so both parts animate
    // inside a block.
    setCenter({frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
    // With a transform other than the identity only the centre follows the frame (the platform leaves the
    // result undefined); the size is kept.
    if (CGAffineTransformIsIdentity(transform_))
        setBounds({bounds_.origin, frame.size});
}

void UIView::setBounds(CGRect bounds)
{
    const CGSize oldSize = bounds_.size;
    // The animation receives the old bounds before they are overwritten, which gives it its
    // starting value.
    animatePropertyChange(QStringLiteral("bounds"), bounds_, bounds);
    bounds_ = bounds;
    // Only a change of size resizes subviews and requests layout; moving the bounds origin does
    // neither.
    if (oldSize != bounds.size) {
        if (autoresizesSubviews_)
            resizeSubviewsWithOldSize(oldSize);
        setNeedsLayout();
    }
}

void UIView::setCenter(CGPoint center)
{
    animatePropertyChange(QStringLiteral("position"), center_, center);
    center_ = center;
}

void UIView::setTransform(CGAffineTransform transform)
{
    animatePropertyChange(QStringLiteral("transform"), transform_, transform);
    transform_ = transform;
}

void UIView::setAlpha(double alpha)
{
    animatePropertyChange(QStringLiteral("opacity"), alpha_, alpha);
    alpha_ = alpha;
}

void UIView::setHidden(bool hidden)
{
    // Hidden is not animated and takes effect at once.
    hidden_ = hidden;
}

void UIView::setBackgroundColor(std::shared_ptr<UIColor> color)
{
    animatePropertyChange(QStringLiteral("backgroundColor"), backgroundColor_, color);
    backgroundColor_ = std::move(color);
}

bool UIView::clipsToBounds() const
{
    // The clipping flag is stored only on the layer.
    return layer_->masksToBounds();
}

void UIView::setClipsToBounds(bool clips)
{
    layer_->setMasksToBounds(clips);
}

std::shared_ptr<UIView> UIView::viewWithTag(long tag)
{
    // The search is depth-first with the view itself first, so the first match in subview order is
    // returned.
    if (tag_ == tag)
        return self<UIView>();
    for (const auto &subview : subviews_)
        if (auto found = subview->viewWithTag(tag))
            return found;
    return nullptr;
}

// MARK: Hierarchy

const UIView *UIView::rootView() const
{
    const UIView *view = this;
    while (auto parent = view->superview_.lock())
        view = parent.get();
    return view;
}

std::shared_ptr<UIWindow> UIView::window() const
{
    const UIView *root = rootView();
    // Only a hierarchy whose root is a UIWindow has a window; a detached tree gives null.
    if (auto window = dynamic_cast<const UIWindow *>(root))
        return std::const_pointer_cast<UIWindow>(window->self<UIWindow>());
    return nullptr;
}

bool UIView::isDescendantOfView(const UIView *view) const
{
    // The loop starts at this view, so a view counts as its own descendant.
    if (!view)
        return false;
    for (const UIView *v = this; v;) {
        if (v == view)
            return true;
        auto parent = v->superview_.lock();
        v = parent.get();
    }
    return false;
}

void UIView::addSubview(const std::shared_ptr<UIView> &view)
{
    attachSubview(view, long(subviews_.size()));
}

void UIView::insertSubview(const std::shared_ptr<UIView> &view, long index)
{
    attachSubview(view, index);
}

void UIView::insertSubviewAbove(const std::shared_ptr<UIView> &view, const std::shared_ptr<UIView> &sibling)
{
    // A sibling that is not a subview makes the call a plain addSubview.
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end()) {
        addSubview(view);
        return;
    }
    // Example: with subviews [A, B, C], moving A above C gives index 3, minus 1 because A comes
    // first. After A is removed, inserting at 2 gives [B, C, A].
    long index = long(it - subviews_.begin()) + 1;
    // Moving a view that sits below the sibling shifts the sibling down by one.
    auto current = std::find(subviews_.begin(), subviews_.end(), view);
    if (current != subviews_.end() && current < it)
        --index;
    attachSubview(view, index);
}

void UIView::insertSubviewBelow(const std::shared_ptr<UIView> &view, const std::shared_ptr<UIView> &sibling)
{
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end()) {
        addSubview(view);
        return;
    }
    // Here the index is the sibling's own slot, with the same shift when the moved view sits
    // earlier.
    long index = long(it - subviews_.begin());
    auto current = std::find(subviews_.begin(), subviews_.end(), view);
    if (current != subviews_.end() && current < it)
        --index;
    attachSubview(view, index);
}

void UIView::attachSubview(const std::shared_ptr<UIView> &viewArg, long index)
{
    Q_ASSERT_X(viewArg && viewArg.get() != this, "UIView::attachSubview", "a view cannot be its own subview");
    // Adding an ancestor of this view would make a cycle, so that call, like a null view or this
    // view itself, does nothing.
    if (!viewArg || viewArg.get() == this || isDescendantOfView(viewArg.get()))
        return;
    const std::shared_ptr<UIView> view = viewArg; // the caller's reference may be the old superview's slot
    auto oldSuperview = view->superview();
    // A move within the same superview only reorders the list and calls no hooks.
    if (oldSuperview.get() == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        subviews_.erase(it);
        // The index is clamped, so -3 inserts first and anything past the end appends.
        index = std::clamp(index, 0L, long(subviews_.size()));
        subviews_.insert(subviews_.begin() + index, view);
        return;
    }
    const auto strongSelf = self<UIView>();
    auto oldWindow = view->window();
    auto newWindow = window();
    const bool windowChanges = oldWindow != newWindow;

    // The order is: will-move hooks and will-move-to-window for the subtree, removal from the old
    // parent, insertion, did-move-to-window, then didMoveToSuperview and didAddSubview.
    view->willMoveToSuperview(strongSelf);
    if (windowChanges)
        view->propagateWindowChange(oldWindow, newWindow, true);
    if (oldSuperview) {
        oldSuperview->willRemoveSubview(view);
        auto &siblings = oldSuperview->subviews_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), view));
        oldSuperview->setNeedsLayout();
    }
    view->superview_ = strongSelf;
    index = std::clamp(index, 0L, long(subviews_.size()));
    subviews_.insert(subviews_.begin() + index, view);
    if (windowChanges)
        view->propagateWindowChange(oldWindow, newWindow, false);
    view->didMoveToSuperview();
    didAddSubview(view);
    // The moved view and both parents get a layout request.
    view->setNeedsLayout();
    setNeedsLayout();
}

void UIView::removeFromSuperview()
{
    auto superview = this->superview();
    if (!superview)
        return;
    // Holding a strong reference keeps the view alive even though the superview's list was the
    // last owner.
    const auto strongSelf = self<UIView>(); // the superview's reference may be the last one
    auto oldWindow = window();
    if (oldWindow) {
        // A first responder that leaves the screen ends editing.
        auto responder = UIApplication::sharedApplication()->firstResponder();
        if (auto view = std::dynamic_pointer_cast<UIView>(responder); view && view->isDescendantOfView(this))
            view->resignFirstResponder();
    }
    willMoveToSuperview(nullptr);
    if (oldWindow)
        propagateWindowChange(oldWindow, nullptr, true);
    superview->willRemoveSubview(strongSelf);
    auto &siblings = superview->subviews_;
    auto it = std::find(siblings.begin(), siblings.end(), strongSelf);
    // The find is checked because willRemoveSubview may already have changed the list.
    if (it != siblings.end())
        siblings.erase(it);
    superview_.reset();
    if (oldWindow)
        propagateWindowChange(oldWindow, nullptr, false);
    didMoveToSuperview();
    superview->setNeedsLayout();
}

// Calls the hook on this view first and then on each subview, depth-first, so parents hear before
// their children.
void UIView::propagateWindowChange(const std::shared_ptr<UIWindow> &oldWindow,
                                   const std::shared_ptr<UIWindow> &newWindow, bool will)
{
    if (will)
        willMoveToWindow(newWindow);
    else
        didMoveToWindow();
    const auto children = subviews_; // a hook may change the subviews
    for (const auto &child : children)
        child->propagateWindowChange(oldWindow, newWindow, will);
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView> &view)
{
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end())
        return;
    // Rotating moves the view to the end of the list, the frontmost position, and keeps the others
    // in order.
    std::rotate(it, it + 1, subviews_.end());
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView> &view)
{
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end())
        return;
    // The view moves to index 0, the back; views that were before it each move up one place.
    std::rotate(subviews_.begin(), it, it + 1);
}

void UIView::exchangeSubviewAtIndex(long index1, long index2)
{
    const long count = long(subviews_.size());
    // If either index is out of range, the call does nothing.
    if (index1 < 0 || index2 < 0 || index1 >= count || index2 >= count)
        return;
    std::swap(subviews_[size_t(index1)], subviews_[size_t(index2)]);
}

std::shared_ptr<UIResponder> UIView::nextResponder() const
{
    // A view with a view controller answers with the controller first; otherwise the next
    // responder is the superview, or null if there is none.
    if (auto controller = viewController_.lock())
        return controller;
    return superview_.lock();
}
