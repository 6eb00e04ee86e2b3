#include "platform/host/Renderer_p.h"

#include "platform/ui/UIScrollView.h"

#include <algorithm>

namespace {
constexpr double kIndicatorThickness = 2.5; // points
constexpr double kIndicatorMargin = 1.5;    // points from the edge
constexpr double kIndicatorMinLength = 7;   // points
const QColor kIndicatorColor(0, 0, 0, 90);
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

    const double scrollableH = content.height + inset.top + inset.bottom;
    if (scrollView.showsVerticalScrollIndicator() && scrollableH > bounds.size.height) {
        const double trackTop = offset.y + indicatorInset.top + kIndicatorMargin;
        const double track = bounds.size.height - indicatorInset.top - indicatorInset.bottom - 2 * kIndicatorMargin;
        const double length = std::max(kIndicatorMinLength, track * bounds.size.height / scrollableH);
        const double range = scrollableH - bounds.size.height;
        const double fraction = std::clamp((offset.y + inset.top) / range, 0.0, 1.0);
        const double x = offset.x + bounds.size.width - indicatorInset.right - kIndicatorMargin - kIndicatorThickness;
        p.drawRoundedRect(QRectF(x, trackTop + (track - length) * fraction, kIndicatorThickness, length), r, r);
    }
    const double scrollableW = content.width + inset.left + inset.right;
    if (scrollView.showsHorizontalScrollIndicator() && scrollableW > bounds.size.width) {
        const double trackLeft = offset.x + indicatorInset.left + kIndicatorMargin;
        const double track = bounds.size.width - indicatorInset.left - indicatorInset.right - 2 * kIndicatorMargin;
        const double length = std::max(kIndicatorMinLength, track * bounds.size.width / scrollableW);
        const double range = scrollableW - bounds.size.width;
        const double fraction = std::clamp((offset.x + inset.left) / range, 0.0, 1.0);
        const double y = offset.y + bounds.size.height - indicatorInset.bottom - kIndicatorMargin - kIndicatorThickness;
        p.drawRoundedRect(QRectF(trackLeft + (track - length) * fraction, y, length, kIndicatorThickness), r, r);
    }
    p.restore();
}
