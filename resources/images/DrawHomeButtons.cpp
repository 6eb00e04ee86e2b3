// The home screen's three action buttons. Each image is the whole button, 280 x 44 points (the button shows it at
// its own size behind its title): a rounded field in the action's colour with a white glyph at the left end, where
// the centred title never reaches. "_1" is the resting look, "_2" the darker look of the action that ran last
// (and of a pressed button).
#include "DrawStyle.h"
#include "ImageGen.h"

using namespace drawstyle;

namespace {

constexpr double kWidth = 280, kHeight = 44;
constexpr double kRadius = 8;
// The glyph's square at the left end.
const QRectF kGlyphBox(14, 10, 24, 24);

QColor importColour() { return appBlue(); }
QColor clearAddressColour() { return QColor(245, 154, 35); }
QColor clearHistoryColour() { return QColor(238, 84, 80); }

// The second look: the same hue, darker.
QColor pressed(const QColor &colour) { return colour.darker(118); }

void drawField(QPainter &p, const QColor &colour)
{
    QPainterPath field;
    field.addRoundedRect(QRectF(0, 0, kWidth, kHeight), kRadius, kRadius);
    p.fillPath(field, colour);
}

// A contact with a sign badge over the lower right: plus for the import, minus for the clearing.
void drawContactSign(QPainter &p, const QColor &field, bool plus)
{
    const QRectF box = kGlyphBox;
    p.fillPath(personGlyph(QRectF(box.left(), box.top() + 1, 17, 21)), Qt::white);
    const QPointF centre(box.left() + 18, box.top() + 17);
    QPainterPath gap;
    gap.addEllipse(centre, 7.5, 7.5);
    p.fillPath(gap, field);
    QPainterPath badge;
    badge.addEllipse(centre, 6, 6);
    p.fillPath(badge, Qt::white);
    p.setPen(linePen(field, 2.0));
    p.drawLine(QPointF(centre.x() - 3, centre.y()), QPointF(centre.x() + 3, centre.y()));
    if (plus)
        p.drawLine(QPointF(centre.x(), centre.y() - 3), QPointF(centre.x(), centre.y() + 3));
}

// A waste bin: lid with a handle, and a body with two grooves.
void drawBin(QPainter &p, const QColor &field)
{
    const QRectF box = kGlyphBox;
    p.setPen(linePen(Qt::white, kLine));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(box.left() + 3, box.top() + 5), QPointF(box.right() - 3, box.top() + 5));
    p.drawLine(QPointF(box.left() + 9.5, box.top() + 5), QPointF(box.left() + 9.5, box.top() + 2.5));
    p.drawLine(QPointF(box.left() + 9.5, box.top() + 2.5), QPointF(box.right() - 9.5, box.top() + 2.5));
    p.drawLine(QPointF(box.right() - 9.5, box.top() + 2.5), QPointF(box.right() - 9.5, box.top() + 5));
    QPainterPath body;
    body.moveTo(box.left() + 5, box.top() + 7.5);
    body.lineTo(box.left() + 6.5, box.bottom() - 1.5);
    body.lineTo(box.right() - 6.5, box.bottom() - 1.5);
    body.lineTo(box.right() - 5, box.top() + 7.5);
    body.closeSubpath();
    p.fillPath(body, Qt::white);
    p.setPen(linePen(field, 1.6));
    p.drawLine(QPointF(box.center().x() - 2.5, box.top() + 11), QPointF(box.center().x() - 2.5, box.bottom() - 5));
    p.drawLine(QPointF(box.center().x() + 2.5, box.top() + 11), QPointF(box.center().x() + 2.5, box.bottom() - 5));
}

void drawImport(QPainter &p, bool second)
{
    const QColor colour = second ? pressed(importColour()) : importColour();
    drawField(p, colour);
    drawContactSign(p, colour, true);
}

void drawClearAddress(QPainter &p, bool second)
{
    const QColor colour = second ? pressed(clearAddressColour()) : clearAddressColour();
    drawField(p, colour);
    drawContactSign(p, colour, false);
}

void drawClearHistory(QPainter &p, bool second)
{
    const QColor colour = second ? pressed(clearHistoryColour()) : clearHistoryColour();
    drawField(p, colour);
    drawBin(p, colour);
}

ImageDrawingRegistrar add1("add_1.png", kWidth, kHeight, [](QPainter &p) { drawImport(p, false); });
ImageDrawingRegistrar add2("add_2.png", kWidth, kHeight, [](QPainter &p) { drawImport(p, true); });
ImageDrawingRegistrar clearAddress1("clear-address_1.png", kWidth, kHeight,
                                    [](QPainter &p) { drawClearAddress(p, false); });
ImageDrawingRegistrar clearAddress2("clear-address_2.png", kWidth, kHeight,
                                    [](QPainter &p) { drawClearAddress(p, true); });
ImageDrawingRegistrar clearHistory1("clear-history_1.png", kWidth, kHeight,
                                    [](QPainter &p) { drawClearHistory(p, false); });
ImageDrawingRegistrar clearHistory2("clear-history_2.png", kWidth, kHeight,
                                    [](QPainter &p) { drawClearHistory(p, true); });

} // namespace
