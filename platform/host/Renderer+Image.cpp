/*
 * Draws images for the renderer. contentModeRect places an image size in a view's bounds by
 * content mode, and drawImageView applies it to an image view with any tint its superview
 * supplies. drawImage paints a UIImage into a target rectangle. When the target lands on whole
 * device pixels under a scale-only transform, the image is scaled once and tinted, then kept in
 * scaledImages keyed by source, pixel size, orientation and tint. Otherwise the painter scales it
 * on every draw.
 */
#include "platform/host/Renderer_p.h"

#include "platform/graphics/UIImage.h"
#include "platform/host/ViewKinds.h"
#include "platform/ui/UIImageView.h"

#include <cmath>

namespace {

// When this many entries are held, scaledImages is emptied all at once rather than trimmed.
constexpr int kScaledCacheCap = 512;

// True when v is within a hundredth of a whole number: 12.004 passes, 12.02 does not.
bool nearlyIntegral(double v) { return std::abs(v - std::round(v)) < 0.01; }

QImage tinted(QImage image, bool darken, bool dim)
{
    // The image is taken by value, so painting on it here leaves the caller's image untouched.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    if (darken) {
        // A highlighted button without an image of its own shows its image darkened.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(image.rect(), QColor(0, 0, 0, 100));
    }
    if (dim) {
        // DestinationIn keeps the pixels but multiplies their alpha by 128/255, so the image shows
        // at about half opacity.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillRect(image.rect(), QColor(0, 0, 0, 128));
    }
    return image;
}

} // namespace

// Returns where an image of `size` lands inside `bounds` in points; the result can extend past the
// bounds for aspect-fill and the fixed-size modes.
QRectF Renderer::Impl::contentModeRect(long contentMode, CGSize size, CGRect bounds)
{
    const double bw = bounds.size.width, bh = bounds.size.height;
    const double x0 = bounds.origin.x, y0 = bounds.origin.y;
    const double w = size.width, h = size.height;
    switch (contentMode) {
    case UIViewContentModeScaleAspectFit:
    case UIViewContentModeScaleAspectFill: {
        // A zero or negative size gives an empty rectangle, which drawImage then skips.
        if (w <= 0 || h <= 0)
            return {};
        const double sx = bw / w, sy = bh / h;
        // Example: a 200×100 image in 100×100 bounds at the origin gives sx 0.5 and sy 1. Fit uses
        // 0.5 and draws 100×50 at (0, 25); fill uses 1 and draws 200×100 at (−50, 0).
        const double s = contentMode == UIViewContentModeScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        return {x0 + (bw - w * s) / 2, y0 + (bh - h * s) / 2, w * s, h * s};
    }
    case UIViewContentModeCenter: return {x0 + (bw - w) / 2, y0 + (bh - h) / 2, w, h};
    case UIViewContentModeTop: return {x0 + (bw - w) / 2, y0, w, h};
    case UIViewContentModeBottom: return {x0 + (bw - w) / 2, y0 + bh - h, w, h};
    case UIViewContentModeLeft: return {x0, y0 + (bh - h) / 2, w, h};
    case UIViewContentModeRight: return {x0 + bw - w, y0 + (bh - h) / 2, w, h};
    case UIViewContentModeTopLeft: return {x0, y0, w, h};
    case UIViewContentModeTopRight: return {x0 + bw - w, y0, w, h};
    case UIViewContentModeBottomLeft: return {x0, y0 + bh - h, w, h};
    case UIViewContentModeBottomRight: return {x0 + bw - w, y0 + bh - h, w, h};
    case UIViewContentModeScaleToFill:
    case UIViewContentModeRedraw:
    // Scale-to-fill, redraw and any unlisted mode stretch the image over the whole bounds.
    default: return {x0, y0, bw, bh};
    }
}

void Renderer::Impl::drawImageView(QPainter &p, const UIImageView &view, CGRect bounds)
{
    const auto image = view.currentImage();
    if (!image)
        return;
    // The superview may own the image view and tint it (a button does).
    ImageTint tint;
    if (const auto owner = view.superview())
        if (const auto ownerTint = ViewKind::of(*owner).subviewImageTint)
            tint = ownerTint(*owner, view, image);
    // With no superview, or a superview kind without a tint function, the image is drawn neither
    // darkened nor dimmed.
    drawImage(p, *image, contentModeRect(long(view.contentMode()), image->size(), bounds), tint.darken, tint.dim);
}

void Renderer::Impl::drawImage(QPainter &p, const UIImage &image, const QRectF &target, bool darken, bool dim)
{
    if (target.isEmpty() || !image.CGImage())
        return;
    const QTransform &t = p.worldTransform();
    // Only translation and scaling keep the target a rectangle on the device, so only then can it
    // match whole pixels.
    const bool axisAligned = t.type() <= QTransform::TxScale;
    const QRectF device = t.mapRect(target);
    if (axisAligned && nearlyIntegral(device.x()) && nearlyIntegral(device.y()) && nearlyIntegral(device.width()) &&
        nearlyIntegral(device.height())) {
        // Scaled once to the pixel size and cached, then copied pixel for pixel.
        const QRect pixels(int(std::round(device.x())), int(std::round(device.y())), int(std::round(device.width())),
                           int(std::round(device.height())));
        const std::shared_ptr<const void> source = image.CGImage();
        // The source's address alone could be reused by a later image, so the entry also keeps a
        // weak reference that is compared below.
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                                .arg(quintptr(source.get()))
                                .arg(pixels.width())
                                .arg(pixels.height())
                                .arg(int(image.imageOrientation()))
                                .arg(darken)
                                .arg(dim);
        auto it = scaledImages.find(key);
        if (it == scaledImages.end() || it->source.expired() || it->source.lock() != source) {
            if (scaledImages.size() >= kScaledCacheCap)
                scaledImages.clear();
            QImage upright = image.uprightQImage();
            // An image already at the pixel size is used as is, with no resampling.
            QImage scaled = upright.size() == pixels.size()
                                ? upright
                                : upright.scaled(pixels.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (darken || dim)
                scaled = tinted(scaled, darken, dim);
            it = scaledImages.insert(key, ScaledImage{source, scaled.convertToFormat(
                                                                  QImage::Format_ARGB32_Premultiplied)});
        }
        p.save();
        // With the transform reset, the cached pixels are copied one to one at the device
        // position; save and restore give the caller its transform back.
        p.resetTransform();
        p.drawImage(pixels.topLeft(), it->image);
        p.restore();
        return;
    }
    // For rotated, skewed or fractional targets the painter scales the image itself on every draw,
    // and nothing is cached.
    QImage upright = image.uprightQImage();
    if (darken || dim)
        upright = tinted(upright, darken, dim);
    p.drawImage(target, upright);
}
