// The application's logo, its grey placeholder version and the top bar's back arrow. The logo and the arrow are the
// top bar's left-button backgrounds, which the button stretches over its 44 x 44 frame, so they are drawn at that
// size with the mark centred in the strip.
#include "DrawStyle.h"
#include "ImageGen.h"

#include <QLinearGradient>

using namespace drawstyle;

namespace {

// Mark layout within the icon square of side s: the contact, and the handset badge over its right shoulder.
struct MarkParts {
    QPainterPath person, badgeGap, badge, handset;
};

MarkParts markParts(const QRectF &square)
{
    const double s = square.width();
    MarkParts m;
    m.person = personGlyph(QRectF(square.left() + 0.17 * s, square.top() + 0.19 * s, 0.50 * s, 0.56 * s));
    const QPointF c(square.left() + 0.70 * s, square.top() + 0.68 * s);
    const double r = 0.20 * s;
    m.badgeGap.addEllipse(c, r + 0.045 * s, r + 0.045 * s);
    m.badge.addEllipse(c, r, r);
    m.handset = handsetGlyph(QRectF(c.x() - 0.7 * r, c.y() - 0.7 * r, 1.4 * r, 1.4 * r));
    return m;
}

// The app mark: blue rounded square, white contact with a handset badge.
void drawAppMark(QPainter &p, const QRectF &square)
{
    QLinearGradient fill(square.topLeft(), square.bottomLeft());
    fill.setColorAt(0.0, appBlue().lighter(112));
    fill.setColorAt(1.0, appBlueDeep());
    p.fillPath(roundedSquare(square), fill);

    const MarkParts m = markParts(square);
    p.fillPath(m.person, Qt::white);
    p.fillPath(m.badgeGap, appBlueDeep());
    p.fillPath(m.badge, Qt::white);
    p.fillPath(m.handset, appBlueDeep());

    // Hairline rim so the mark stands off the bar's blue.
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedSquare(square.adjusted(0.5, 0.5, -0.5, -0.5)));
}

ImageDrawingRegistrar appLogo("0app", 44, 44, [](QPainter &p) { drawAppMark(p, QRectF(7, 7, 30, 30)); });

// The same mark in one flat grey with its details cut through, for stamping on grey image placeholders.
void drawPlaceholderMark(QPainter &p, const QRectF &square)
{
    p.fillPath(roundedSquare(square), placeholderMark());
    const MarkParts m = markParts(square);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(m.person, Qt::black);
    p.fillPath(m.badgeGap, Qt::black);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillPath(m.badge, placeholderMark());
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(m.handset, Qt::black);
}

ImageDrawingRegistrar placeholderLogo("logo_home", 48, 48, [](QPainter &p) {
    drawPlaceholderMark(p, QRectF(0, 0, 48, 48));
});

ImageDrawingRegistrar backArrow("icon_jiantou_back.png", 44, 44, [](QPainter &p) {
    // Chevron 10 x 20 points, its tip 12 points from the left edge, as the bar's back control sits.
    p.setPen(linePen(Qt::white, kBoldLine));
    QPainterPath chevron;
    chevron.moveTo(22, 12);
    chevron.lineTo(12, 22);
    chevron.lineTo(22, 32);
    p.drawPath(chevron);
});

} // namespace
