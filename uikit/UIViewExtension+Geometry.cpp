/*
 * Reads and rewrites single fields of a view's frame. Each setter copies the current frame,
 * changes one field and passes the whole frame to applyFrame, which sets it directly or inside a
 * 0.3-second animation. The adders read the current value and call the plain setters, so they are
 * never animated. The corner and neighbour rectangles are computed from the frame alone and change
 * no view.
 */
#include "uikit/UIViewExtension.h"

#include "platform/ui/UIView.h"

namespace {

constexpr double kAnimationDuration = 0.3; // seconds

void applyFrame(UIView &view, CGRect frame, bool animated)
{
    if (!animated) {
        view.setFrame(frame);
        return;
    }
    // The block captures the view by reference and the frame by value, so the view must still
    // exist whenever the block runs.
    UIView::animateWithDuration(kAnimationDuration, [&view, frame] { view.setFrame(frame); });
}

} // namespace

namespace UIViewExtension {

double height(const UIView &view) { return view.frame().size.height; }
double width(const UIView &view) { return view.frame().size.width; }
double originX(const UIView &view) { return view.frame().origin.x; }
double originY(const UIView &view) { return view.frame().origin.y; }
CGSize size(const UIView &view) { return view.frame().size; }
CGPoint origin(const UIView &view) { return view.frame().origin; }

// Each plain setter is its animated form with animated set to false.
void setHeight(UIView &view, double height) { setHeight(view, height, false); }
void setWidth(UIView &view, double width) { setWidth(view, width, false); }
void setOriginX(UIView &view, double x) { setOriginX(view, x, false); }
void setOriginY(UIView &view, double y) { setOriginY(view, y, false); }
void setSize(UIView &view, CGSize size) { setSize(view, size, false); }
void setOrigin(UIView &view, CGPoint origin) { setOrigin(view, origin, false); }

void setHeight(UIView &view, double height, bool animated)
{
    CGRect frame = view.frame();
    frame.size.height = height;
    applyFrame(view, frame, animated);
}

void setWidth(UIView &view, double width, bool animated)
{
    CGRect frame = view.frame();
    frame.size.width = width;
    applyFrame(view, frame, animated);
}

void setOriginX(UIView &view, double x, bool animated)
{
    CGRect frame = view.frame();
    frame.origin.x = x;
    applyFrame(view, frame, animated);
}

void setOriginY(UIView &view, double y, bool animated)
{
    CGRect frame = view.frame();
    frame.origin.y = y;
    applyFrame(view, frame, animated);
}

void setSize(UIView &view, CGSize size, bool animated)
{
    CGRect frame = view.frame();
    frame.size = size;
    applyFrame(view, frame, animated);
}

void setOrigin(UIView &view, CGPoint origin, bool animated)
{
    CGRect frame = view.frame();
    frame.origin = origin;
    applyFrame(view, frame, animated);
}

// A height of 100 with a delta of -30 becomes 70.
void addHeight(UIView &view, double delta) { setHeight(view, height(view) + delta); }
void addWidth(UIView &view, double delta) { setWidth(view, width(view) + delta, false); }
void addOriginX(UIView &view, double delta) { setOriginX(view, originX(view) + delta); }
void addOriginY(UIView &view, double delta) { setOriginY(view, originY(view) + delta); }

CGPoint originTopRight(const UIView &view)
{
    const CGPoint o = origin(view);
    // The frame's x plus its width; y stays at the top edge.
    return {o.x + width(view), o.y};
}

CGPoint originBottomLeft(const UIView &view)
{
    const CGPoint o = origin(view);
    return {o.x, o.y + height(view)};
}

CGPoint originBottomRight(const UIView &view)
{
    const CGPoint o = origin(view);
    return {o.x + width(view), o.y + height(view)};
}

CGRect rectForAddViewTop(const UIView &view, double h) { return rectForAddViewTop(view, h, 0); }
CGRect rectForAddViewBottom(const UIView &view, double h) { return rectForAddViewBottom(view, h, 0); }
CGRect rectForAddViewLeft(const UIView &view, double w) { return rectForAddViewLeft(view, w, 0); }
CGRect rectForAddViewRight(const UIView &view, double w) { return rectForAddViewRight(view, w, 0); }

CGRect rectForAddViewTop(const UIView &view, double h, double offset)
{
    const CGRect f = view.frame();
    // Frame (10, 100, 200, 50), h 30, offset 5 gives (10, 65, 200, 30), whose bottom at 95 is 5
    // points above the view.
    return CGRectMake(f.origin.x, f.origin.y - h - offset, f.size.width, h);
}

CGRect rectForAddViewBottom(const UIView &view, double h, double offset)
{
    const CGRect f = view.frame();
    // For the same frame the neighbour starts at y 155: the view's bottom at 150 plus the offset.
    return CGRectMake(f.origin.x, f.origin.y + f.size.height + offset, f.size.width, h);
}

CGRect rectForAddViewLeft(const UIView &view, double w, double offset)
{
    const CGRect f = view.frame();
    // The neighbour's right edge lands `offset` points left of the view's x.
    return CGRectMake(f.origin.x - w - offset, f.origin.y, w, f.size.height);
}

CGRect rectForAddViewRight(const UIView &view, double w, double offset)
{
    const CGRect f = view.frame();
    return CGRectMake(f.origin.x + f.size.width + offset, f.origin.y, w, f.size.height);
}

CGRect rectForCenterofSize(const UIView &view, CGSize s)
{
    const CGSize own = size(view);
    // A 320×480 view with size 100×40 gives (110, 220, 100, 40); a size larger than the view gives
    // a negative origin.
    return CGRectMake((own.width - s.width) * 0.5, (own.height - s.height) * 0.5, s.width, s.height);
}

} // namespace UIViewExtension
