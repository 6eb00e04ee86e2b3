// Stand-in pictures: the contact photo of a person without one, and the placeholders shown where a head picture or
// a feed picture has not loaded. The placeholders share the flat grey of the code-drawn placeholder images.
#include "DrawStyle.h"
#include "ImageGen.h"

#include <QLinearGradient>

using namespace drawstyle;

namespace {

ImageDrawingRegistrar contactAvatar("icon-avatar-60x60", 60, 60, [](QPainter &p) {
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, 60, 60));
    QLinearGradient fill(0, 0, 0, 60);
    fill.setColorAt(0.0, avatarTop());
    fill.setColorAt(1.0, avatarBottom());
    p.fillPath(disc, fill);
    // The shoulders run past the disc and are cut by it.
    p.setClipPath(disc);
    p.fillPath(personGlyph(QRectF(8, 12, 44, 50)), Qt::white);
});

ImageDrawingRegistrar headPlaceholder("tempHead", 80, 80, [](QPainter &p) {
    p.fillRect(QRectF(0, 0, 80, 80), placeholderGrey());
    p.setClipRect(QRectF(0, 0, 80, 80));
    p.fillPath(personGlyph(QRectF(18, 16, 44, 68)), placeholderMark());
});

// A landscape picture glyph: frame, sun and two hills.
ImageDrawingRegistrar feedPlaceholder("inimgbj", 160, 120, [](QPainter &p) {
    p.fillRect(QRectF(0, 0, 160, 120), placeholderGrey());
    const QRectF frame(56, 41, 48, 38);
    p.setPen(linePen(placeholderMark(), kBoldLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 5, 5);

    QPainterPath inside;
    inside.addRoundedRect(frame.adjusted(1.25, 1.25, -1.25, -1.25), 3.75, 3.75);
    p.setClipPath(inside);
    p.setPen(Qt::NoPen);
    p.setBrush(placeholderMark());
    p.drawEllipse(QPointF(92, 52), 4.5, 4.5);
    QPainterPath hills;
    hills.moveTo(frame.left(), 79);
    hills.lineTo(frame.left(), 74);
    hills.lineTo(71, 58);
    hills.lineTo(83, 70);
    hills.lineTo(89, 64);
    hills.lineTo(frame.right(), 76);
    hills.lineTo(frame.right(), 79);
    hills.closeSubpath();
    p.setPen(linePen(placeholderMark(), 1.0));
    p.drawPath(hills);
});

} // namespace
