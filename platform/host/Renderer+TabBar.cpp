/*
 * Draws a tab bar: a line one device pixel high along its top, then each item's image near the top
 * of its slot and its title in a 10-point font near the bottom. The selected item uses its
 * selected image. The title is centred and truncated at the tail, blue for the selected item, grey
 * otherwise and fainter grey when disabled; the images are drawn untinted.
 */
#include "platform/host/Renderer_p.h"

#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"

#include <algorithm>

namespace {

const QColor kSelected(0, 122, 255);    // the tint of the selected item
const QColor kNormal(146, 146, 146);
const QColor kTopLine(0, 0, 0, 77);
constexpr double kImageTop = 4;         // points from the slot's top
constexpr double kImageMax = 30;        // points
constexpr double kTitleBottom = 3;      // points from the slot's bottom to the baseline

} // namespace

void Renderer::Impl::drawTabBar(QPainter &p, const UITabBar &bar, CGRect bounds)
{
    // m22 is the painter's vertical scale, so 1 / scale points is one device pixel; with a zero
    // scale the line is 1 point high.
    const double scale = std::abs(p.worldTransform().m22());
    p.fillRect(QRectF(bounds.origin.x, bounds.origin.y, bounds.size.width, scale > 0 ? 1 / scale : 1), kTopLine);

    const auto selected = bar.selectedItem();
    const auto font = UIFont::systemFontOfSize(10);
    const auto &items = bar.items();
    for (long i = 0; i < long(items.size()); ++i) {
        const UITabBarItem &item = *items[size_t(i)];
        const CGRect slot = bar.rectForItemAtIndex(i);
        const bool isSelected = items[size_t(i)] == selected;
        const QColor color = !item.isEnabled() ? QColor(kNormal.red(), kNormal.green(), kNormal.blue(), 100)
                             : isSelected      ? kSelected
                                               : kNormal;
        const auto image = isSelected ? item.selectedImage() : item.image();
        if (image) {
            const CGSize size = image->size();
            // Images are scaled down to at most 30 points on each side, keeping their aspect, and
            // never up: a 60×40 image gets s = 0.5 and draws 30×20. The max with 1 avoids dividing
            // by zero.
            const double s = std::min({1.0, kImageMax / std::max(size.width, 1.0), kImageMax / std::max(size.height, 1.0)});
            const QRectF target(slot.origin.x + (slot.size.width - size.width * s) / 2, slot.origin.y + kImageTop,
                                size.width * s, size.height * s);
            drawImage(p, *image, target);
        }
        if (item.title() && !item.title()->isEmpty()) {
            const NSTextLayout &lines = layout(*item.title(), *font, slot.size.width, 1, NSLineBreakByTruncatingTail,
                                               NSStringDrawing::unbounded);
            // drawLines adds the ascender to top, so subtracting it here puts the baseline
            // kTitleBottom points above the slot's bottom.
            const double top = slot.origin.y + slot.size.height - kTitleBottom - lines.ascender;
            drawLines(p, lines, *font, slot.origin.x, top, slot.size.width, NSTextAlignmentCenter, color);
        }
    }
}
