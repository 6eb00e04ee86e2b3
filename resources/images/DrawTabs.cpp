// Tab bar icons. The tab button gives its image a 34 x 33 point area above the title and shows the image at its own
// size, so each icon is 34 x 32 with a 24-point glyph centred at the top. "up" is the outlined grey glyph of a tab
// that is not selected, "down.png" the filled blue glyph of the selected tab.
#include "DrawStyle.h"
#include "ImageGen.h"

using namespace drawstyle;

namespace {

constexpr double kWidth = 34, kHeight = 32;

// Glyphs are laid out on a 24 x 24 grid placed 5 points from the icon's left and top edges.
void toGrid(QPainter &p)
{
    p.translate((kWidth - 24) / 2, 5);
}

// Punches `shape` out of what is drawn so far: the filled glyphs show their details as see-through cuts.
void cut(QPainter &p, const QPainterPath &shape, double strokeWidth = 0)
{
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    if (strokeWidth > 0) {
        p.setPen(linePen(Qt::black, strokeWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    } else {
        p.fillPath(shape, Qt::black);
    }
    p.restore();
}

// Home: a house with a door.
QPainterPath house()
{
    QPainterPath path;
    path.moveTo(12, 3);
    path.lineTo(21, 11);
    path.lineTo(21, 21.5);
    path.lineTo(3, 21.5);
    path.lineTo(3, 11);
    path.closeSubpath();
    return path;
}

void drawHome(QPainter &p, bool selected)
{
    toGrid(p);
    if (selected) {
        p.setPen(linePen(tabBlue()));
        p.setBrush(tabBlue());
        p.drawPath(house());
        QPainterPath door;
        door.addRoundedRect(QRectF(9.5, 14, 5, 9), 1.2, 1.2);
        cut(p, door);
    } else {
        p.setPen(linePen(tabGrey()));
        p.setBrush(Qt::NoBrush);
        p.drawPath(house());
        QPainterPath door;
        door.moveTo(9.75, 21.5);
        door.lineTo(9.75, 15.5);
        door.lineTo(14.25, 15.5);
        door.lineTo(14.25, 21.5);
        p.drawPath(door);
    }
}

// Number library: a mobile phone with a keypad.
QPainterPath keypad()
{
    QPainterPath dots;
    for (double y : {8.0, 11.5, 15.0})
        for (double x : {8.5, 12.0, 15.5})
            dots.addEllipse(QPointF(x, y), 1.1, 1.1);
    return dots;
}

QPainterPath handsetBar()
{
    QPainterPath bar;
    bar.moveTo(10.5, 19);
    bar.lineTo(13.5, 19);
    return bar;
}

void drawLibrary(QPainter &p, bool selected)
{
    toGrid(p);
    QPainterPath body;
    body.addRoundedRect(QRectF(5, 2, 14, 20.5), 3, 3);
    if (selected) {
        p.setPen(linePen(tabBlue()));
        p.setBrush(tabBlue());
        p.drawPath(body);
        cut(p, keypad());
        cut(p, handsetBar(), 1.6);
    } else {
        p.setPen(linePen(tabGrey()));
        p.setBrush(Qt::NoBrush);
        p.drawPath(body);
        p.fillPath(keypad(), tabGrey());
        p.setPen(linePen(tabGrey(), 1.6));
        p.drawPath(handsetBar());
    }
}

// About: the letter i in a circle.
void drawAbout(QPainter &p, bool selected)
{
    toGrid(p);
    const QColor colour = selected ? tabBlue() : tabGrey();
    QPainterPath circle;
    circle.addEllipse(QPointF(12, 12.25), 10, 10);
    QPainterPath dot;
    dot.addEllipse(QPointF(12, 7.9), 1.35, 1.35);
    QPainterPath stem;
    stem.moveTo(12, 11.2);
    stem.lineTo(12, 17.2);
    if (selected) {
        p.setPen(linePen(colour));
        p.setBrush(colour);
        p.drawPath(circle);
        cut(p, dot);
        cut(p, stem, 2.2);
    } else {
        p.setPen(linePen(colour));
        p.setBrush(Qt::NoBrush);
        p.drawPath(circle);
        p.fillPath(dot, colour);
        p.setPen(linePen(colour, 2.2));
        p.drawPath(stem);
    }
}

ImageDrawingRegistrar homeUp("code_00_up", kWidth, kHeight, [](QPainter &p) { drawHome(p, false); });
ImageDrawingRegistrar homeDown("code_00_down.png", kWidth, kHeight, [](QPainter &p) { drawHome(p, true); });
ImageDrawingRegistrar libraryUp("code_01_up", kWidth, kHeight, [](QPainter &p) { drawLibrary(p, false); });
ImageDrawingRegistrar libraryDown("code_01_down.png", kWidth, kHeight, [](QPainter &p) { drawLibrary(p, true); });
ImageDrawingRegistrar aboutUp("code_02_up", kWidth, kHeight, [](QPainter &p) { drawAbout(p, false); });
ImageDrawingRegistrar aboutDown("code_02_down.png", kWidth, kHeight, [](QPainter &p) { drawAbout(p, true); });

} // namespace
