#include "platform/ui/UIView.h"

#include <algorithm>

namespace {

// Distributes the change of the superview's length along one axis over the flexible parts (leading margin,
// length, trailing margin) in proportion to their current sizes, as the platform does; parts that are all zero
// share it evenly.
void resizeAxis(double oldLength, double newLength, bool flexLead, bool flexSize, bool flexTrail, double &origin,
                double &size)
{
    const double delta = newLength - oldLength;
    if (delta == 0 || (!flexLead && !flexSize && !flexTrail))
        return;
    const double lead = origin, trail = oldLength - origin - size;
    double total = 0;
    int count = 0;
    if (flexLead)
        total += std::max(0.0, lead), ++count;
    if (flexSize)
        total += std::max(0.0, size), ++count;
    if (flexTrail)
        total += std::max(0.0, trail), ++count;
    auto share = [&](double part) { return total > 0 ? delta * std::max(0.0, part) / total : delta / count; };
    const double leadShare = flexLead ? share(lead) : 0;
    const double sizeShare = flexSize ? share(size) : 0;
    origin += leadShare;
    size += sizeShare;
}

} // namespace

void UIView::resizeSubviewsWithOldSize(CGSize oldSize)
{
    const auto children = subviews_; // resizing may run hooks that change the subviews
    for (const auto &child : children)
        child->resizeWithOldSuperviewSize(oldSize);
}

void UIView::resizeWithOldSuperviewSize(CGSize oldSize)
{
    auto superview = this->superview();
    if (!superview || autoresizingMask_ == UIViewAutoresizingNone)
        return;
    const CGSize newSize = superview->bounds().size;
    CGRect f = frame();
    const auto mask = autoresizingMask_;
    resizeAxis(oldSize.width, newSize.width, mask & UIViewAutoresizingFlexibleLeftMargin,
               mask & UIViewAutoresizingFlexibleWidth, mask & UIViewAutoresizingFlexibleRightMargin, f.origin.x,
               f.size.width);
    resizeAxis(oldSize.height, newSize.height, mask & UIViewAutoresizingFlexibleTopMargin,
               mask & UIViewAutoresizingFlexibleHeight, mask & UIViewAutoresizingFlexibleBottomMargin, f.origin.y,
               f.size.height);
    if (f != frame())
        setFrame(f);
}

void UIView::setNeedsLayout()
{
    needsLayout_ = true;
    markSubtreeNeedsLayout();
}

// Marks this view and its ancestors as holding a view that needs layout; an ancestor already marked has its
// own ancestors marked too, so the walk stops there.
void UIView::markSubtreeNeedsLayout()
{
    UIView *view = this;
    bool first = true;
    while (view) {
        if (view->subtreeNeedsLayout_ && !first)
            return;
        view->subtreeNeedsLayout_ = true;
        first = false;
        auto parent = view->superview_.lock();
        view = parent.get();
    }
}

void UIView::layoutIfNeeded()
{
    if (needsLayout_ || subtreeNeedsLayout_)
        layoutSubtree();
}

void UIView::layoutSubtree()
{
    const auto keep = self<UIView>(); // layoutSubviews may remove the view from its superview
    subtreeNeedsLayout_ = false;
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
    }
    const auto children = subviews_;
    for (const auto &child : children)
        if (child->needsLayout_ || child->subtreeNeedsLayout_)
            child->layoutSubtree();
}

CGSize UIView::sizeThatFits(CGSize) const
{
    return bounds_.size;
}

void UIView::sizeToFit()
{
    const CGRect f = frame();
    const CGSize size = sizeThatFits(bounds_.size);
    setFrame({f.origin, size});
}
