/*
 * Wraps a QImage in an immutable bitmap stored in one of two 32-bit formats, with bounds-checked
 * pixel reads.
 */
#include "platform/graphics/CGImage.h"

#include <utility>

std::shared_ptr<CGImage> CGImage::create(const QImage &image)
{
    if (image.isNull())
        return nullptr;
    // Alpha images become premultiplied ARGB, others RGB32; an image already in that format is
    // kept without conversion.
    QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return NSObject::make<CGImage>(image.format() == format ? image : image.convertToFormat(format));
}

CGImage::CGImage(QImage image) : image_(std::move(image)) {}

QColor CGImage::pixelColor(long x, long y) const
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return QColor();
    // Reading by format returns unpremultiplied colour, converted to RGB spec.
    return image_.pixelColor(int(x), int(y)).toRgb();
}
