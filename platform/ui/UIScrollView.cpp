/*
 * Treats the scroll view's bounds origin as its content offset: setting the offset sets the
 * bounds, and setBounds reports each change of origin to the delegate and asks for layout. The
 * content size and insets set the offset's limits, and clampedOffset keeps an offset between them.
 * A drag is allowed by canDrag, then beginDrag saves the start point and offset that each dragTo
 * measures from, and endDrag closes it; the drag follows the finger one to one within the limits.
 */
#include "platform/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

namespace {

// How far a finger moves (points) before a touch becomes a drag, as the platform's pan threshold.
constexpr double kDragThreshold = 10;
// Duration of an animated setContentOffset.
constexpr double kScrollAnimationDuration = 0.3;

} // namespace

std::shared_ptr<UIScrollView> UIScrollView::create(CGRect frame)
{
    auto view = NSObject::make<UIScrollView>();
    view->initWithFrame(frame);
    return view;
}

void UIScrollView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // Clipping keeps content outside the bounds, which is outside the scrolled window, from being
    // drawn.
    setClipsToBounds(true);
}

void UIScrollView::setContentSize(CGSize size)
{
    // An unchanged size asks for no layout.
    if (contentSize_ == size)
        return;
    contentSize_ = size;
    setNeedsLayout();
}

void UIScrollView::setContentOffset(CGPoint offset)
{
    CGRect b = bounds();
    b.origin = offset;
    // Going through setBounds means the delegate hears of the change.
    setBounds(b);
}

void UIScrollView::setContentOffset(CGPoint offset, bool animated)
{
    // Without animation, or when the offset does not move, the offset is set directly and no
    // scrollViewDidEndScrollingAnimation is sent.
    if (!animated || offset == contentOffset()) {
        setContentOffset(offset);
        return;
    }
    std::weak_ptr<UIScrollView> weak = weakSelf<UIScrollView>();
    // The animation starts from what is on screen when another runs; the completion holds the view
    // weakly and reports the end to the delegate only if the view still exists.
    UIView::animateWithDuration(
        kScrollAnimationDuration, 0, UIViewAnimationOptionBeginFromCurrentState,
        [this, offset] { setContentOffset(offset); },
        [weak](bool) {
            auto view = weak.lock();
            if (!view)
                return;
            if (auto delegate = view->delegate())
                delegate->scrollViewDidEndScrollingAnimation(*view);
        });
}

void UIScrollView::setContentInset(UIEdgeInsets insets)
{
    contentInset_ = insets;
    setNeedsLayout();
}

void UIScrollView::setBounds(CGRect bounds)
{
    const CGPoint oldOffset = contentOffset();
    UIView::setBounds(bounds);
    // Only a change of origin counts as scrolling; a change of size alone sends no
    // scrollViewDidScroll.
    if (oldOffset != bounds.origin) {
        setNeedsLayout();
        const auto keep = self<UIScrollView>();
        if (auto delegate = this->delegate())
            delegate->scrollViewDidScroll(*this);
    }
}

CGPoint UIScrollView::minimumContentOffset() const
{
    return {-contentInset_.left, -contentInset_.top};
}

CGPoint UIScrollView::maximumContentOffset() const
{
    const CGPoint minimum = minimumContentOffset();
    const CGSize size = bounds().size;
    // Example: content 320x1000, view height 568 and no insets give a maximum y of 432; content
    // shorter than the view makes the maximum equal the minimum, so that axis cannot scroll.
    return {std::max(minimum.x, contentSize_.width + contentInset_.right - size.width),
            std::max(minimum.y, contentSize_.height + contentInset_.bottom - size.height)};
}

CGPoint UIScrollView::clampedOffset(CGPoint offset) const
{
    const CGPoint minimum = minimumContentOffset(), maximum = maximumContentOffset();
    return {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
}

void UIScrollView::scrollRectToVisible(CGRect rect, bool animated)
{
    const CGRect visible = bounds();
    CGPoint offset = visible.origin;
    // The least move along each axis; a rectangle larger than the view shows its leading edge.
    if (CGRectGetMaxX(rect) > CGRectGetMaxX(visible))
        offset.x = CGRectGetMaxX(rect) - visible.size.width;
    // Example: visible y from 0 to 568 and rect y from 600 to 650 give offset y 82; when the rect
    // is taller than the view its top edge then overrides that.
    if (rect.origin.x < offset.x)
        offset.x = rect.origin.x;
    if (CGRectGetMaxY(rect) > CGRectGetMaxY(visible))
        offset.y = CGRectGetMaxY(rect) - visible.size.height;
    if (rect.origin.y < offset.y)
        offset.y = rect.origin.y;
    setContentOffset(clampedOffset(offset), animated);
}

// MARK: Dragging (driven by UIApplication+Events.cpp)

bool UIScrollView::canDrag(CGPoint start, CGPoint now) const
{
    // A disabled scroll view or one ignoring touches never takes a drag.
    if (!scrollEnabled_ || !isUserInteractionEnabled())
        return false;
    const double dx = now.x - start.x, dy = now.y - start.y;
    // Example: a move of (6, 8) is 10 points and starts a drag; (6, 7) is about 9.2 and does not.
    if (std::hypot(dx, dy) < kDragThreshold)
        return false;
    const CGSize size = bounds().size;
    // An axis can scroll when its content plus insets exceeds the view or bouncing is forced;
    // either axis allows the drag, whatever direction the finger moved.
    const bool vertical = alwaysBounceVertical_ ||
                          contentSize_.height + contentInset_.top + contentInset_.bottom > size.height;
    const bool horizontal = alwaysBounceHorizontal_ ||
                            contentSize_.width + contentInset_.left + contentInset_.right > size.width;
    return vertical || horizontal;
}

void UIScrollView::beginDrag(CGPoint start)
{
    const auto keep = self<UIScrollView>();
    dragging_ = true;
    tracking_ = true;
    dragStartPoint_ = start;
    dragStartOffset_ = contentOffset();
    // A drag takes over from an animated scroll where its presentation is.
    layer()->removeAnimationForKey(QStringLiteral("bounds"));
    if (auto delegate = this->delegate())
        delegate->scrollViewWillBeginDragging(*this);
}

void UIScrollView::dragTo(CGPoint now)
{
    // Example: start offset y 100 and a finger moved from y 300 to y 250 give offset y 150.
    CGPoint offset = {dragStartOffset_.x - (now.x - dragStartPoint_.x),
                      dragStartOffset_.y - (now.y - dragStartPoint_.y)};
    offset = clampedOffset(offset);
    // An offset already held at a limit is not set again, so the delegate hears nothing while the
    // finger pushes past the edge.
    if (offset != contentOffset())
        setContentOffset(offset);
}

void UIScrollView::endDrag()
{
    const auto keep = self<UIScrollView>();
    dragging_ = false;
    tracking_ = false;
    if (auto delegate = this->delegate())
        delegate->scrollViewDidEndDragging(*this, false);
}
