/*
 * Implements Core Graphics drawing calls on a QImage bitmap. A CGContext keeps a stack of graphics
 * states (CTM, fill colour, alpha) that save and restore push and pop. Each drawing call opens a
 * QPainter on the bitmap and turns the current CTM into a pixel transform. The helpers convert
 * colours and transforms, snap near-integer matrix entries, and send pixel-exact image placements
 * down a turn-then-blit path. Every public call that takes a CGContextRef does nothing, or returns
 * a neutral value, when the reference is null.
 */
#include "platform/graphics/CGContext.h"

#include "platform/graphics/CGContext_p.h"

#include <QPainter>

#include <cmath>
#include <utility>

namespace {

QTransform toQTransform(const CGAffineTransform &t) { return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty); }

// Rotations by multiples of a quarter turn come out of cos/sin with residues such as 6e-17; snapping them
// keeps exact flips and quarter turns pixel-exact.
double snap(double v)
{
    // Example: 6.12e-17 rounds to 0 and differs by less than 1e-9, so it becomes 0; 0.5 stays 0.5
    // because it is 0.5 away from its rounding.
    double r = std::round(v);
    return std::fabs(v - r) < 1e-9 ? r : v;
}

QTransform snapped(const QTransform &t)
{
    return QTransform(snap(t.m11()), snap(t.m12()), snap(t.m21()), snap(t.m22()), snap(t.dx()), snap(t.dy()));
}

// Pixel-exact placements (quarter turns, mirrors and whole-pixel shifts) copy pixels; filtering them would
// blend in rounding errors of Qt's fixed-point sampling.
bool mapsPixelsOneToOne(const QTransform &t)
{
    // Entries must be exactly ±1 with zero shear (a flip), or zero diagonals with ±1 off-diagonals
    // (a quarter turn); a scale of 2 fails.
    auto unit = [](double v) { return std::fabs(v) == 1; };
    bool axes = (unit(t.m11()) && unit(t.m22()) && t.m12() == 0 && t.m21() == 0) ||
                (unit(t.m12()) && unit(t.m21()) && t.m11() == 0 && t.m22() == 0);
    // The shift must also be whole pixels, e.g. dx 3.0 passes and dx 3.5 does not.
    return axes && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
}

QColor toQColor(const CGColor &color, double globalAlpha)
{
    // Components are clamped to [0,1]; the effective alpha is the colour's alpha times the state
    // alpha, e.g. 0.5 × 0.5 = 0.25.
    auto unit = [](double v) { return float(v < 0 ? 0.0 : v > 1 ? 1.0 : v); };
    double a = color.alpha * globalAlpha;
    switch (color.model) {
    case CGColorSpaceModel::RGB:
        return QColor::fromRgbF(unit(color.components[0]), unit(color.components[1]), unit(color.components[2]),
                                unit(a));
    case CGColorSpaceModel::Monochrome:
        // The monochrome white value fills all three RGB channels.
        return QColor::fromRgbF(unit(color.components[0]), unit(color.components[0]), unit(color.components[0]),
                                unit(a));
    case CGColorSpaceModel::Pattern:
        break;
    }
    // Pattern colours come out transparent here; CGContextFillRect handles patterns before it
    // reaches this conversion.
    return QColor(Qt::transparent);
}

} // namespace

CGContext::CGContext(QImage bitmap, CGAffineTransform baseCTM) : bitmap_(std::move(bitmap))
{
    // The base CTM becomes the bottom state, which restore never removes.
    stack_.push_back(GState{baseCTM});
}

void CGContext::restore()
{
    // Keeps at least one state on the stack, so an unbalanced restore is ignored.
    if (stack_.size() > 1)
        stack_.pop_back();
}

QTransform CGContextUserToPixelTransform(const CGContext &c)
{
    // Device space has y up from the bottom edge; the bitmap's rows run down from the top.
    QTransform deviceToPixel(1, 0, 0, -1, 0, c.bitmap().height());
    // QTransform products apply the left factor first: the CTM maps user to device, then the flip
    // maps device to pixels. With height 100, device y 0 becomes pixel row 100.
    return snapped(toQTransform(c.gstate().ctm) * deviceToPixel);
}

void CGContextDrawQImage(CGContext &c, const QImage &image, const QTransform &imageToUser)
{
    if (image.isNull())
        return;
    // Image-to-user is applied before user-to-pixel; snapping the product removes trig residues
    // before the pixel-exact test.
    QTransform t = snapped(imageToUser * CGContextUserToPixelTransform(c));
    QPainter p(&c.bitmap());
    p.setOpacity(c.gstate().alpha);
    if (mapsPixelsOneToOne(t)) {
        // Turn or mirror the pixels first (QImage has direct paths for these), then blit: many times faster
        // than QPainter's general transformed drawing.
        QTransform turn(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
        // An identity turn skips QImage::transformed and draws the image as it is.
        const QImage placed = turn.isIdentity() ? image : image.transformed(turn);
        // The mapped rectangle's top-left is where the turned image starts. Example: a horizontal
        // mirror with dx 50 maps a 10-wide image to x 40..50, so it is drawn at x 40.
        p.drawImage(t.mapRect(QRectF(image.rect())).topLeft(), placed);
        return;
    }
    // Smoothing is used only on the general path, where pixels cannot be copied one to one.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(t);
    p.drawImage(QPointF(0, 0), image);
}

void CGContextSaveGState(const CGContextRef &c)
{
    if (c)
        c->save();
}

void CGContextRestoreGState(const CGContextRef &c)
{
    if (c)
        c->restore();
}

void CGContextScaleCTM(const CGContextRef &c, double sx, double sy)
{
    if (c)
        c->gstate().ctm = CGAffineTransformScale(c->gstate().ctm, sx, sy);
}

void CGContextTranslateCTM(const CGContextRef &c, double tx, double ty)
{
    if (c)
        c->gstate().ctm = CGAffineTransformTranslate(c->gstate().ctm, tx, ty);
}

void CGContextRotateCTM(const CGContextRef &c, double angle)
{
    if (c)
        c->gstate().ctm = CGAffineTransformRotate(c->gstate().ctm, angle);
}

void CGContextConcatCTM(const CGContextRef &c, CGAffineTransform transform)
{
    // The given transform goes first and the existing CTM after it, so it acts in the current user
    // space.
    if (c)
        c->gstate().ctm = CGAffineTransformConcat(transform, c->gstate().ctm);
}

CGAffineTransform CGContextGetCTM(const CGContextRef &c) { return c ? c->gstate().ctm : CGAffineTransformIdentity; }

void CGContextSetFillColorWithColor(const CGContextRef &c, const CGColor &color)
{
    if (c)
        c->gstate().fillColor = color;
}

void CGContextSetRGBFillColor(const CGContextRef &c, double red, double green, double blue, double alpha)
{
    CGContextSetFillColorWithColor(c, CGColor{CGColorSpaceModel::RGB, {red, green, blue, alpha}, alpha, nullptr});
}

void CGContextSetGrayFillColor(const CGContextRef &c, double gray, double alpha)
{
    CGContextSetFillColorWithColor(c, CGColor{CGColorSpaceModel::Monochrome, {gray, alpha, 0, 0}, alpha, nullptr});
}

void CGContextSetAlpha(const CGContextRef &c, double alpha)
{
    if (c)
        c->gstate().alpha = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
}

void CGContextFillRect(const CGContextRef &c, CGRect rect)
{
    if (!c)
        return;
    // Standardizing turns negative widths and heights into positive ones before the QRectF is
    // built.
    rect = CGRectStandardize(rect);
    const CGContext::GState &g = c->gstate();
    QPainter p(&c->bitmap());
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(CGContextUserToPixelTransform(*c));
    QRectF r(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    if (g.fillColor.model == CGColorSpaceModel::Pattern) {
        if (!g.fillColor.pattern)
            return;
        // A pattern with no image draws nothing; otherwise the opacity is the pattern colour's
        // alpha times the state alpha.
        p.setOpacity(g.fillColor.alpha * g.alpha);
        p.fillRect(r, QBrush(g.fillColor.pattern->qImage()));
        return;
    }
    p.fillRect(r, toQColor(g.fillColor, g.alpha));
}

void CGContextClearRect(const CGContextRef &c, CGRect rect)
{
    if (!c)
        return;
    rect = CGRectStandardize(rect);
    QPainter p(&c->bitmap());
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(CGContextUserToPixelTransform(*c));
    // Source mode replaces the pixels instead of blending. A bitmap without an alpha channel is
    // cleared to black.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height),
               c->bitmap().hasAlphaChannel() ? QColor(Qt::transparent) : QColor(Qt::black));
}

void CGContextDrawImage(const CGContextRef &c, CGRect rect, const std::shared_ptr<const CGImage> &image)
{
    if (!c || !image || image->width() == 0 || image->height() == 0)
        return;
    rect = CGRectStandardize(rect);
    // Example: a 10×20 image in a 30×40 rectangle gives sx 3 and sy 2.
    double sx = rect.size.width / double(image->width()), sy = rect.size.height / double(image->height());
    // Row 0 lands at the rectangle's maximum y, the last row at its minimum y.
    QTransform imageToUser(sx, 0, 0, -sy, rect.origin.x, rect.origin.y + rect.size.height);
    CGContextDrawQImage(*c, image->qImage(), imageToUser);
}

std::shared_ptr<CGImage> CGBitmapContextCreateImage(const CGContextRef &c)
{
    if (!c)
        return nullptr;
    // The bitmap is copied so that later drawing into the context does not change the returned
    // image.
    return CGImage::create(c->bitmap().copy());
}

size_t CGBitmapContextGetWidth(const CGContextRef &c) { return c ? size_t(c->bitmap().width()) : 0; }
size_t CGBitmapContextGetHeight(const CGContextRef &c) { return c ? size_t(c->bitmap().height()) : 0; }
