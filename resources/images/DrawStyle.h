#pragma once
// Palette, line weights and glyph outlines shared by the bundle drawings, so the set stays consistent.
// All measures are in points.

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QRectF>
#include <QTransform>

#include <algorithm>

namespace drawstyle {

// The top bar's blue; its red part is 31/225.
inline QColor appBlue() { return QColor::fromRgbF(31.0 / 225.0, 184.0 / 255.0, 1.0); }
// Darker end of the logo's gradient.
inline QColor appBlueDeep() { return QColor(10, 140, 232); }
// Tab button title colours: selected and not selected.
inline QColor tabBlue() { return QColor(31, 183, 255); }
inline QColor tabGrey() { return QColor(138, 138, 138); }
// Opaque fill of the image placeholders, and the marks drawn on it.
inline QColor placeholderGrey() { return QColor(237, 237, 237); }
inline QColor placeholderMark() { return QColor(208, 208, 211); }
// Contact photo placeholder.
inline QColor avatarTop() { return QColor(206, 206, 212); }
inline QColor avatarBottom() { return QColor(174, 174, 182); }

// Line weights: tab glyphs (24-point grid), larger marks (the bar's chevron, the placeholder picture frame), and
// the loading ring.
constexpr double kLine = 1.8;
constexpr double kBoldLine = 2.5;
constexpr double kRingLine = 3.0;

inline QPen linePen(const QColor &colour, double width = kLine)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Rounded square with the icon corner ratio used throughout the set.
inline QPainterPath roundedSquare(const QRectF &r)
{
    QPainterPath path;
    const double radius = 0.225 * std::min(r.width(), r.height());
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Head and shoulders filling `box` (square works best); the shoulders' lower edge is the box's bottom.
inline QPainterPath personGlyph(const QRectF &box)
{
    const double w = box.width(), h = box.height();
    const double cx = box.center().x();
    QPainterPath head;
    const double headR = 0.21 * w;
    head.addEllipse(QPointF(cx, box.top() + 0.28 * h), headR, headR);

    QPainterPath bust;
    const double top = box.top() + 0.58 * h;
    const double half = 0.42 * w;
    bust.moveTo(cx - half, box.bottom());
    bust.cubicTo(cx - half, top + 0.10 * h, cx - 0.26 * w, top, cx, top);
    bust.cubicTo(cx + 0.26 * w, top, cx + half, top + 0.10 * h, cx + half, box.bottom());
    bust.closeSubpath();
    return head.united(bust);
}

// A telephone handset lying diagonally in `box`, earpiece at the top left and mouthpiece at the bottom right, the
// handle bowing towards the bottom left, as one filled outline scaled to fit the box and centred in it.
inline QPainterPath handsetGlyph(const QRectF &box)
{
    // Built at 100 units so the boolean operations, which flatten curves, keep them smooth once scaled down.
    const double armR = 40.0;     // radius of the handle's centre line
    const double armWidth = 16.0; // handle thickness
    const double sweep = 104.0;   // degrees of handle arc, symmetric about the top

    QPainterPath arc;
    const QRectF arcRect(-armR, -armR, 2 * armR, 2 * armR);
    arc.arcMoveTo(arcRect, 90.0 + sweep / 2);
    arc.arcTo(arcRect, 90.0 + sweep / 2, -sweep);
    QPainterPathStroker stroker;
    stroker.setWidth(armWidth);
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath shape = stroker.createStroke(arc);

    // Cups: rounded blocks across both ends of the handle, reaching inwards like a receiver's ear- and mouthpiece.
    for (double side : {-1.0, 1.0}) {
        const double deg = 90.0 + side * sweep / 2;
        QPainterPath cup;
        cup.addRoundedRect(QRectF(-10.0, -side * 3.0 - 16.0, 24.0, 32.0), 11.0, 11.0);
        QTransform t;
        t.rotate(180.0 - deg);
        t.translate(-armR, 0);
        t.rotate(side * 14.0);
        shape = shape.united(t.map(cup));
    }

    QTransform turn;
    turn.rotate(-135.0);
    shape = turn.map(shape.simplified());
    const QRectF bounds = shape.boundingRect();
    const double k = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform place;
    place.translate(box.center().x(), box.center().y());
    place.scale(k, k);
    place.translate(-bounds.center().x(), -bounds.center().y());
    return place.map(shape);
}

} // namespace drawstyle
