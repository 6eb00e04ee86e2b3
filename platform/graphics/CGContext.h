#pragma once
// A bitmap drawing context with the Core Graphics conventions. Device space is the bitmap in pixels with its
// origin at the bottom-left and y up; the current transform (CTM) maps user space to it. An image context
// (UIGraphics.h) starts with a CTM that flips user space to top-left origin, y down, in points, so UIKit
// drawing comes out upright; CGContextDrawImage always puts the bitmap's top row at the rectangle's maximum y,
// so in those starting coordinates it draws upside down.
//
// Every function takes the context as the platform does; a null context does nothing (the platform only logs
// "invalid context"), which the drawing helpers rely on when a zero-sized image context never opened.

#include "platform/graphics/CGColor.h"
#include "platform/graphics/CGGeometry.h"
#include "platform/graphics/CGImage.h"

#include <QColor>
#include <QImage>

#include <memory>
#include <vector>

class CGContext {
public:
    // `bitmap` is the pixel store (32-bit ARGB premultiplied, or RGB32 when opaque); `baseCTM` maps user space
    // to device space (y up).
    CGContext(QImage bitmap, CGAffineTransform baseCTM);

    const QImage &bitmap() const { return bitmap_; }
    QImage &bitmap() { return bitmap_; }

    struct GState {
        CGAffineTransform ctm;
        CGColor fillColor{CGColorSpaceModel::Monochrome, {0, 1, 0, 0}, 1, nullptr}; // opaque black
        double alpha = 1;
    };
    GState &gstate() { return stack_.back(); }
    const GState &gstate() const { return stack_.back(); }
    void save() { stack_.push_back(stack_.back()); }
    void restore(); // the first state is never popped

private:
    QImage bitmap_;
    std::vector<GState> stack_;
};

using CGContextRef = std::shared_ptr<CGContext>;

void CGContextSaveGState(const CGContextRef &c);
void CGContextRestoreGState(const CGContextRef &c);

// Each of these changes user space: the new step acts on a point before the transform already in place.
void CGContextScaleCTM(const CGContextRef &c, double sx, double sy);
void CGContextTranslateCTM(const CGContextRef &c, double tx, double ty);
void CGContextRotateCTM(const CGContextRef &c, double angle); // radians, counter-clockwise in y-up space
void CGContextConcatCTM(const CGContextRef &c, CGAffineTransform transform);
CGAffineTransform CGContextGetCTM(const CGContextRef &c); // identity for a null context

void CGContextSetFillColorWithColor(const CGContextRef &c, const CGColor &color);
void CGContextSetRGBFillColor(const CGContextRef &c, double red, double green, double blue, double alpha);
void CGContextSetGrayFillColor(const CGContextRef &c, double gray, double alpha);
void CGContextSetAlpha(const CGContextRef &c, double alpha); // global alpha of later drawing, 0…1

// Fills with the fill colour (source over, antialiased edges). A pattern colour tiles its image.
void CGContextFillRect(const CGContextRef &c, CGRect rect);
// Makes the rectangle transparent (black in an opaque context).
void CGContextClearRect(const CGContextRef &c, CGRect rect);
// Stretches the bitmap over the rectangle with its top row at the rectangle's maximum y (see above).
void CGContextDrawImage(const CGContextRef &c, CGRect rect, const std::shared_ptr<const CGImage> &image);

// A copy of the context's pixels; nothing for a null context.
std::shared_ptr<CGImage> CGBitmapContextCreateImage(const CGContextRef &c);
size_t CGBitmapContextGetWidth(const CGContextRef &c);
size_t CGBitmapContextGetHeight(const CGContextRef &c);
