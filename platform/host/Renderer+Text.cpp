/*
 * Lays out and draws text for the renderer. layout() returns an NSTextLayout from
 * NSStringDrawing::layoutText, memoised in layouts under a key built from every input. drawLines
 * paints the lines from a top edge, one lineHeight apart, each aligned within a width.
 */
#include "platform/host/Renderer_p.h"

#include "platform/graphics/UIFont.h"

namespace {
constexpr int kLayoutCacheCap = 4096;
}

const NSTextLayout &Renderer::Impl::layout(const QString &text, const UIFont &font, double width, long numberOfLines,
                                           NSLineBreakMode mode, double maxHeight)
{
    QString key;
    key.reserve(text.size() + 64);
    key += font.fontName();
    key += QLatin1Char('|');
    // Numbers use 17 significant digits, so doubles that differ at all give different keys. The
    // text goes last, so a '|' inside it cannot shift the other fields.
    key += QString::number(font.pointSize(), 'g', 17);
    key += QLatin1Char('|');
    key += QString::number(width, 'g', 17);
    key += QLatin1Char('|');
    key += QString::number(numberOfLines);
    key += QLatin1Char('|');
    key += QString::number(long(mode));
    key += QLatin1Char('|');
    key += QString::number(maxHeight, 'g', 17);
    key += QLatin1Char('|');
    key += text;
    auto it = layouts.constFind(key);
    if (it != layouts.constEnd())
        return *it;
    // A full cache is emptied at once rather than trimmed.
    if (layouts.size() >= kLayoutCacheCap)
        layouts.clear();
    return *layouts.insert(key, NSStringDrawing::layoutText(text, font, width, numberOfLines, mode, maxHeight));
}

void Renderer::Impl::drawLines(QPainter &p, const NSTextLayout &layout, const UIFont &font, double left, double top,
                               double width, long alignment, const QColor &color)
{
    if (color.alpha() == 0)
        return;
    p.setFont(font.qFont());
    p.setPen(color);
    // top is the top of the first line; adding the ascender gives its baseline.
    double y = top + layout.ascender;
    for (const NSTextLine &line : layout.lines) {
        double x = left;
        // With width 100 and a 40-point line, centring adds 30 and right alignment adds 60; any
        // other alignment stays at left.
        if (alignment == NSTextAlignmentCenter)
            x += (width - line.width) / 2;
        else if (alignment == NSTextAlignmentRight)
            x += width - line.width;
        if (!line.text.isEmpty())
            p.drawText(QPointF(x, y), line.text);
        y += layout.lineHeight;
    }
}
