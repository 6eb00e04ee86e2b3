// The loading effect: two 58-point images stacked in the overlay's indicator. The ring (01) turns clockwise once a
// second under the still centre mark (02), so the ring's bright head leads clockwise and its tail fades behind it.
#include "DrawStyle.h"
#include "ImageGen.h"

#include <QConicalGradient>

using namespace drawstyle;

namespace {

constexpr double kSize = 58;
constexpr double kRingRadius = 24;
constexpr double kTail = 270; // degrees the fading tail reaches behind the head

ImageDrawingRegistrar ring("icon_jiazai01.png", kSize, kSize, [](QPainter &p) {
    const QPointF c(kSize / 2, kSize / 2);
    const QRectF circle(c.x() - kRingRadius, c.y() - kRingRadius, 2 * kRingRadius, 2 * kRingRadius);

    // Conical gradient positions run anticlockwise from the head at the top, as the tail does.
    QConicalGradient fade(c, 90);
    QColor transparent = appBlue();
    transparent.setAlpha(0);
    fade.setColorAt(0.0, appBlue());
    fade.setColorAt(kTail / 360.0, transparent);
    QPen arc(QBrush(fade), kRingLine);
    arc.setCapStyle(Qt::FlatCap);
    p.setPen(arc);
    p.drawArc(circle, 90 * 16, qRound(kTail * 16));
    // Round head.
    p.setPen(Qt::NoPen);
    p.setBrush(appBlue());
    p.drawEllipse(QPointF(c.x(), c.y() - kRingRadius), kRingLine / 2, kRingLine / 2);
});

// The logo's handset badge: a white disc with the handset in the application blue.
ImageDrawingRegistrar centre("icon_jiazai02.png", kSize, kSize, [](QPainter &p) {
    const QPointF c(kSize / 2, kSize / 2);
    const double r = 14;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    p.fillPath(handsetGlyph(QRectF(c.x() - 0.62 * r, c.y() - 0.62 * r, 1.24 * r, 1.24 * r)), appBlue());
});

} // namespace
