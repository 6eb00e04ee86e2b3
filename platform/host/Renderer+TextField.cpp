/*
 * Draws a text field. Its border is drawn by style, then one unwrapped line of text clipped to the
 * text rectangle: bullets for secure entry, or the grey placeholder when the text is empty. A
 * caret follows while the field is first responder. The editing rectangle replaces the text
 * rectangle during editing, and the text is centred vertically by the font's line height and
 * aligned by the field's alignment.
 */
#include "platform/host/Renderer_p.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UITextField.h"

#include <QPainterPath>

namespace {

const QColor kPlaceholder(178, 178, 178);   // 70% grey
const QColor kCaret(0, 122, 255);           // the system tint
constexpr double kCaretWidth = 2;           // points
constexpr double kNoWrap = 1e7;             // points: wide enough that one line never wraps

void drawFieldBorder(QPainter &p, UITextBorderStyle style, const QRectF &r)
{
    switch (style) {
    case UITextBorderStyleNone: return;
    case UITextBorderStyleLine:
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        return;
    // The bezel is a grey outline with a darker line over the top edge.
    case UITextBorderStyleBezel:
        p.setPen(QPen(QColor(128, 128, 128), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(QPen(QColor(77, 77, 77), 1));
        p.drawLine(QPointF(r.left(), r.top() + 0.5), QPointF(r.right(), r.top() + 0.5));
        return;
    case UITextBorderStyleRoundedRect: {
        QPainterPath path;
        // Inset by half the 0.5-point pen, so the stroke's outer edge meets r.
        path.addRoundedRect(r.adjusted(0.25, 0.25, -0.25, -0.25), 5, 5);
        p.fillPath(path, Qt::white);
        p.setPen(QPen(QColor(204, 204, 204), 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        return;
    }
    }
}

} // namespace

void Renderer::Impl::drawTextField(QPainter &p, const UITextField &field, CGRect bounds)
{
    p.save();
    drawFieldBorder(p, field.borderStyle(), QRectF(bounds.origin.x, bounds.origin.y, bounds.size.width,
                                                   bounds.size.height));
    const bool editing = field.isFirstResponder();
    const CGRect area = editing ? field.editingRectForBounds(bounds) : field.textRectForBounds(bounds);
    const QRectF rect(area.origin.x, area.origin.y, area.size.width, area.size.height);
    // The clip is widened by the caret width so a caret at the right edge still shows;
    // IntersectClip keeps any clip already set, and restore removes it.
    p.setClipRect(rect.adjusted(0, 0, kCaretWidth, 0), Qt::IntersectClip);

    const auto font = field.font() ? field.font() : UIFont::systemFontOfSize(17);
    QString text = field.text();
    const bool showPlaceholder = text.isEmpty() && field.placeholder() && !field.placeholder()->isEmpty();
    // The placeholder test above uses the real text; a 5-character secret is then drawn as 5
    // bullets.
    if (field.isSecureTextEntry())
        text = QString(text.size(), QChar(0x2022));
    const QString shown = showPlaceholder ? *field.placeholder() : text;
    // With kNoWrap, one line and clipping, the text stays on a single line whose width is measured
    // for alignment and scrolling.
    const NSTextLayout &lines = layout(shown, *font, kNoWrap, 1, NSLineBreakByClipping, NSStringDrawing::unbounded);
    const double lineWidth = lines.lines.empty() ? 0 : lines.lines.front().width;
    // Text and caret share this top, centred by the font's line height.
    const double top = rect.y() + (rect.height() - font->lineHeight()) / 2;

    double left = rect.x();
    const long alignment = long(field.textAlignment());
    // In a 200-point rect a 50-point line is centred with left += 75. When editing overflows, the
    // override below applies: rect 0..100 with a 150-point line gives left = 100 − 150 − 2 = −52.
    if (alignment == NSTextAlignmentCenter)
        left += (rect.width() - lineWidth) / 2;
    else if (alignment == NSTextAlignmentRight)
        left += rect.width() - lineWidth;
    // While editing, a text wider than the field scrolls so that its end (and the caret) stays in view.
    if (editing && !showPlaceholder && lineWidth + kCaretWidth > rect.width())
        left = rect.right() - lineWidth - kCaretWidth;

    if (!shown.isEmpty()) {
        QColor color = showPlaceholder ? kPlaceholder
                                       : (field.textColor() ? field.textColor()->qColor() : QColor(Qt::black));
        // A disabled field shows its text at half alpha; the placeholder keeps its grey.
        if (!field.isEnabled() && !showPlaceholder)
            color.setAlphaF(color.alphaF() * 0.5);
        // left already holds the alignment and any scroll, so the line is drawn left-aligned in
        // its own width.
        drawLines(p, lines, *font, left, top, lineWidth, NSTextAlignmentLeft, color);
    }
    if (editing) {
        // The caret sits after the text (the placeholder makes way for it at the start).
        double x = showPlaceholder || text.isEmpty() ? rect.x() : left + lineWidth;
        // With no text, a centred caret sits in the middle, and a right-aligned one ends at the
        // right edge.
        if (text.isEmpty() && alignment == NSTextAlignmentCenter)
            x = rect.x() + rect.width() / 2;
        else if (text.isEmpty() && alignment == NSTextAlignmentRight)
            x = rect.right() - kCaretWidth;
        // The caret is one font line high.
        p.fillRect(QRectF(x, top, kCaretWidth, font->lineHeight()), kCaret);
    }
    p.restore();
}
