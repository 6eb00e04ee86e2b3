/*
 * Draws a label's text. The text is laid out through the cached layout() with the label's font for
 * its width, and the block is centred vertically. A shadow copy is drawn at the shadow offset
 * first, then the text in its highlighted or normal colour, or black when none is set.
 */
#include "platform/host/Renderer_p.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"

void Renderer::Impl::drawLabel(QPainter &p, const UILabel &label, CGRect bounds)
{
    const auto &text = label.text();
    if (!text || text->isEmpty())
        return;
    // When no font comes back for this width, nothing is drawn.
    const auto font = label.fontForWidth(bounds.size.width);
    if (!font)
        return;
    const NSTextLayout &lines = layout(*text, *font, bounds.size.width, label.numberOfLines(), label.lineBreakMode(),
                                       bounds.size.height);
    // The text block is centred vertically in the bounds (it may overflow them when one line is taller).
    const double top = bounds.origin.y + (bounds.size.height - lines.roundedSize().height) / 2;
    const long alignment = long(label.textAlignment());

    if (const auto shadow = label.shadowColor()) {
        const CGSize offset = label.shadowOffset();
        drawLines(p, lines, *font, bounds.origin.x + offset.width, top + offset.height, bounds.size.width, alignment,
                  shadow->qColor());
    }
    std::shared_ptr<UIColor> color = label.textColor();
    if (label.isHighlighted() && label.highlightedTextColor())
        color = label.highlightedTextColor();
    drawLines(p, lines, *font, bounds.origin.x, top, bounds.size.width, alignment,
              color ? color->qColor() : QColor(Qt::black));
}
