#include "platform/host/Renderer_p.h"

#include "platform/ui/UIScrollView.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {
constexpr double kIndicatorThickness = 2.5; // points
constexpr double kIndicatorMargin = 1.5;    // points from the edge
constexpr double kIndicatorMinLength = 7;   // points
const QColor kIndicatorColor(0, 0, 0, 90);

// One axis of a scroll view, in points: the content's length with its insets before and after, the indicator's
// insets, the visible length and the offset.
struct ScrollAxis {
    double content, insetBefore, insetAfter, indicatorBefore, indicatorAfter, visible, offset;
};

// Where the indicator lies along the axis (start and length, in bounds coordinates); none while everything shows.
std::optional<std::pair<double, double>> indicatorSpan(const ScrollAxis &axis)
{
    const double scrollable = axis.content + axis.insetBefore + axis.insetAfter;
    if (scrollable <= axis.visible)
        return std::nullopt;
    const double trackStart = axis.offset + axis.indicatorBefore + kIndicatorMargin;
    const double track = axis.visible - axis.indicatorBefore - axis.indicatorAfter - 2 * kIndicatorMargin;
    const double length = std::max(kIndicatorMinLength, track * axis.visible / scrollable);
    const double range = scrollable - axis.visible;
    const double fraction = std::clamp((axis.offset + axis.insetBefore) / range, 0.0, 1.0);
    return std::pair(trackStart + (track - length) * fraction, length);
}
} // namespace

void Renderer::Impl::drawScrollIndicators(QPainter &p, const UIScrollView &scrollView, CGRect bounds)
{
    // The platform shows the indicators only while the content moves under the finger.
    if (!scrollView.isDragging())
        return;
    const CGSize content = scrollView.contentSize();
    const UIEdgeInsets inset = scrollView.contentInset();
    const UIEdgeInsets indicatorInset = scrollView.scrollIndicatorInsets();
    const CGPoint offset = bounds.origin;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kIndicatorColor);
    const double r = kIndicatorThickness / 2;

    if (scrollView.showsVerticalScrollIndicator()) {
        const auto span = indicatorSpan({content.height, inset.top, inset.bottom, indicatorInset.top,
                                         indicatorInset.bottom, bounds.size.height, offset.y});
        const double x = offset.x + bounds.size.width - indicatorInset.right - kIndicatorMargin - kIndicatorThickness;
        if (span)
            p.drawRoundedRect(QRectF(x, span->first, kIndicatorThickness, span->second), r, r);
    }
    if (scrollView.showsHorizontalScrollIndicator()) {
        const auto span = indicatorSpan({content.width, inset.left, inset.right, indicatorInset.left,
                                         indicatorInset.right, bounds.size.width, offset.x});
        const double y = offset.y + bounds.size.height - indicatorInset.bottom - kIndicatorMargin - kIndicatorThickness;
        if (span)
            p.drawRoundedRect(QRectF(span->first, y, span->second, kIndicatorThickness), r, r);
    }
    p.restore();
}
