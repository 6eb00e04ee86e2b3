/*
 * Finds the view under a point and converts points and rectangles between coordinate spaces. Each
 * view maps between its own coordinates and its superview's using its centre, its bounds and a
 * transform applied about the bounds' centre. Chaining these maps through the ancestors reaches
 * screen coordinates, and conversion between any two views passes through the screen.
 */
#include "platform/ui/UIView.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Inverts the 2×3 affine matrix. Example: a uniform scale of 2 (a = d = 2, det 4) gives a = d =
// 0.5. A singular matrix is returned unchanged.
CGAffineTransform invert(CGAffineTransform t)
{
    const double det = t.a * t.d - t.b * t.c;
    if (det == 0)
        return t;
    return {t.d / det,
            -t.b / det,
            -t.c / det,
            t.a / det,
            (t.c * t.ty - t.d * t.tx) / det,
            (t.b * t.tx - t.a * t.ty) / det};
}

} // namespace

bool UIView::pointInside(CGPoint point, UIEvent *) const
{
    return CGRectContainsPoint(bounds_, point);
}

// A hidden, non-interactive or almost transparent view, or a point outside the bounds, stops the
// search. Subviews that stick out past their parent's bounds therefore cannot be hit there.
std::shared_ptr<UIView> UIView::hitTest(CGPoint point, UIEvent *event)
{
    if (hidden_ || !userInteractionEnabled_ || alpha_ < kInvisibleAlpha)
        return nullptr;
    if (!pointInside(point, event))
        return nullptr;
    // Subviews are tried from last to first, so the frontmost one wins where views overlap.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const auto &subview = *it;
        if (auto hit = subview->hitTest(subview->pointFromSuperview(point), event))
            return hit;
    }
    return self<UIView>();
}

// The transform turns about the centre of the bounds: superview point = center + T(p - boundsCentre).
CGPoint UIView::pointToSuperview(CGPoint p) const
{
    // Example: bounds (0, 0, 100, 50) and centre (200, 100) put the bounds' centre at (50, 25), so
    // local (0, 0) maps to (150, 75).
    const double cx = bounds_.origin.x + bounds_.size.width / 2;
    const double cy = bounds_.origin.y + bounds_.size.height / 2;
    if (CGAffineTransformIsIdentity(transform_))
        return {p.x - cx + center_.x, p.y - cy + center_.y};
    const CGPoint q = CGPointApplyAffineTransform({p.x - cx, p.y - cy}, transform_);
    return {q.x + center_.x, q.y + center_.y};
}

CGPoint UIView::pointFromSuperview(CGPoint p) const
{
    const double cx = bounds_.origin.x + bounds_.size.width / 2;
    const double cy = bounds_.origin.y + bounds_.size.height / 2;
    if (CGAffineTransformIsIdentity(transform_))
        return {p.x - center_.x + cx, p.y - center_.y + cy};
    // The inverse transform undoes the rotation or scale about the centre before the bounds'
    // origin is added back.
    const CGPoint q = CGPointApplyAffineTransform({p.x - center_.x, p.y - center_.y}, invert(transform_));
    return {q.x + cx, q.y + cy};
}

// Screen coordinates: through every ancestor, the root's own geometry included (a window's frame is in
// screen points).
CGPoint UIView::pointToScreen(CGPoint p) const
{
    // The loop includes the root, whose centre places it on the screen.
    const UIView *view = this;
    while (view) {
        p = view->pointToSuperview(p);
        auto parent = view->superview_.lock();
        view = parent.get();
    }
    return p;
}

CGPoint UIView::pointFromScreen(CGPoint p) const
{
    // Ancestors are gathered from this view upward and then applied from the root down, the
    // reverse order of pointToScreen.
    std::vector<const UIView *> chain;
    for (const UIView *view = this; view;) {
        chain.push_back(view);
        auto parent = view->superview_.lock();
        view = parent.get();
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = (*it)->pointFromSuperview(p);
    return p;
}

CGPoint UIView::convertPointToView(CGPoint point, const UIView *view) const
{
    if (view == this)
        return point;
    // A null view means this hierarchy's root, which for a window means window coordinates.
    const UIView *target = view ? view : rootView();
    if (target == this)
        return point;
    return target->pointFromScreen(pointToScreen(point));
}

CGPoint UIView::convertPointFromView(CGPoint point, const UIView *view) const
{
    if (view == this)
        return point;
    const UIView *source = view ? view : rootView();
    if (source == this)
        return point;
    return pointFromScreen(source->pointToScreen(point));
}

namespace {

template <class Convert>
CGRect convertRect(CGRect rect, Convert convert)
{
    // Standardizing first makes rectangles with negative sizes have their corners in the usual
    // order.
    rect = CGRectStandardize(rect);
    const CGPoint corners[4] = {rect.origin,
                                {rect.origin.x + rect.size.width, rect.origin.y},
                                {rect.origin.x, rect.origin.y + rect.size.height},
                                {rect.origin.x + rect.size.width, rect.origin.y + rect.size.height}};
    // The result is the bounding box of the four converted corners, so a rectangle through a 45°
    // rotation comes back larger than it went in.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (CGPoint c : corners) {
        const CGPoint p = convert(c);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

} // namespace

CGRect UIView::convertRectToView(CGRect rect, const UIView *view) const
{
    return convertRect(rect, [&](CGPoint p) { return convertPointToView(p, view); });
}

CGRect UIView::convertRectFromView(CGRect rect, const UIView *view) const
{
    return convertRect(rect, [&](CGPoint p) { return convertPointFromView(p, view); });
}
