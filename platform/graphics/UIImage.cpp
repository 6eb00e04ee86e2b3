/*
 * Creates images from bitmaps, bytes and files, reports their size in points, draws and
 * straightens them by orientation, and encodes them. Every factory ends in imageWithCGImage, which
 * rejects a null bitmap and fixes the scale. Drawing and uprightQImage share
 * UIImageOrientationTransform, which maps stored pixels onto the upright image. drawInRect aims
 * that transform at the current image context from UIGraphics.
 */
#include "platform/graphics/UIImage.h"

#include "platform/graphics/CGContext_p.h"
#include "platform/graphics/UIGraphics.h"
#include "platform/graphics/UIImage_p.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

#include <utility>

UIImage::UIImage(std::shared_ptr<::CGImage> image, double scale, UIImageOrientation orientation)
    : cgImage_(std::move(image)), scale_(scale), orientation_(orientation)
{
}

std::shared_ptr<UIImage> UIImage::imageWithCGImage(std::shared_ptr<::CGImage> image, double scale,
                                                   UIImageOrientation orientation)
{
    if (!image)
        return nullptr;
    // The negated test replaces zero, negative and NaN scales with 1.
    if (!(scale > 0))
        scale = 1.0;
    return NSObject::make<UIImage>(std::move(image), scale, orientation);
}

std::shared_ptr<UIImage> UIImage::imageWithData(const QByteArray &data, double scale)
{
    if (data.isEmpty())
        return nullptr;
    return imageWithCGImage(::CGImage::create(QImage::fromData(data)), scale, UIImageOrientationUp);
}

double UIImageScaleFromFileName(const QString &path)
{
    static const QRegularExpression suffix(QStringLiteral("@([23])x$"));
    QRegularExpressionMatch m = suffix.match(QFileInfo(path).completeBaseName());
    return m.hasMatch() ? m.captured(1).toDouble() : 1.0;
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return nullptr;
    return imageWithData(file.readAll(), UIImageScaleFromFileName(path));
}

static bool swapsSides(UIImageOrientation o)
{
    return o == UIImageOrientationLeft || o == UIImageOrientationRight || o == UIImageOrientationLeftMirrored ||
           o == UIImageOrientationRightMirrored;
}

CGSize UIImage::size() const
{
    double w = double(cgImage_->width()) / scale_, h = double(cgImage_->height()) / scale_;
    // For example, a 200 × 100 pixel bitmap at scale 2 is 100 × 50 points, or 50 × 100 when turned
    // Left or Right.
    return swapsSides(orientation_) ? CGSize{h, w} : CGSize{w, h};
}

QTransform UIImageOrientationTransform(UIImageOrientation orientation, double w, double h)
{
    switch (orientation) {
    case UIImageOrientationUp: break;
    case UIImageOrientationDown: return QTransform(-1, 0, 0, -1, w, h);
    case UIImageOrientationLeft: return QTransform(0, -1, 1, 0, 0, w);
    // Right maps pixel (x, y) to (h - y, x). For a 200 × 100 bitmap the top-left pixel lands at
    // (100, 0), the top right of the 100 × 200 upright image.
    case UIImageOrientationRight: return QTransform(0, 1, -1, 0, h, 0);
    case UIImageOrientationUpMirrored: return QTransform(-1, 0, 0, 1, w, 0);
    case UIImageOrientationDownMirrored: return QTransform(1, 0, 0, -1, 0, h);
    case UIImageOrientationLeftMirrored: return QTransform(0, 1, 1, 0, 0, 0);
    case UIImageOrientationRightMirrored: return QTransform(0, -1, -1, 0, h, w);
    }
    return QTransform();
}

void UIImage::drawInRect(CGRect rect) const
{
    CGContextRef c = UIGraphicsGetCurrentContext();
    if (!c)
        return;
    rect = CGRectStandardize(rect);
    const QImage &bitmap = cgImage_->qImage();
    double w = bitmap.width(), h = bitmap.height();
    double dw = swapsSides(orientation_) ? h : w, dh = swapsSides(orientation_) ? w : h;
    // Bitmap pixels -> upright pixels -> the rectangle, top row at the rectangle's minimum y.
    QTransform toRect(rect.size.width / dw, 0, 0, rect.size.height / dh, rect.origin.x, rect.origin.y);
    // QTransform products apply left to right, so the orientation turns the pixels upright before
    // toRect places them.
    CGContextDrawQImage(*c, bitmap, UIImageOrientationTransform(orientation_, w, h) * toRect);
}

void UIImage::drawAtPoint(CGPoint point) const
{
    CGSize s = size();
    drawInRect({point, s});
}

QImage UIImage::uprightQImage() const
{
    const QImage &bitmap = cgImage_->qImage();
    // Up needs no work, so the stored bitmap itself is returned.
    if (orientation_ == UIImageOrientationUp)
        return bitmap;
    int w = bitmap.width(), h = bitmap.height();
    QImage out(swapsSides(orientation_) ? h : w, swapsSides(orientation_) ? w : h, bitmap.format());
    out.fill(Qt::transparent);
    QPainter p(&out);
    // Source mode copies pixels, alpha included, instead of blending them over the transparent
    // fill.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setTransform(UIImageOrientationTransform(orientation_, w, h));
    p.drawImage(QPointF(0, 0), bitmap);
    return out;
}

static std::optional<QByteArray> encode(const std::shared_ptr<UIImage> &image, const char *format, int quality)
{
    if (!image)
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image->CGImage()->qImage().save(&buffer, format, quality))
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> UIImagePNGRepresentation(const std::shared_ptr<UIImage> &image)
{
    // Quality -1 leaves the PNG compression at Qt's default.
    return encode(image, "PNG", -1);
}

std::optional<QByteArray> UIImageJPEGRepresentation(const std::shared_ptr<UIImage> &image, double quality)
{
    // Quality is clamped to 0…1 and converted to Qt's 0–100 scale, so 0.856 gives 86 and 1.5 gives
    // 100.
    double q = quality < 0 ? 0 : quality > 1 ? 1 : quality;
    return encode(image, "JPEG", int(std::lround(q * 100)));
}
