#pragma once
// A Core Graphics bitmap: an immutable QImage with its width and height in pixels. Held by shared_ptr
// (CGImageRef); the pixels never change once made.

#include "platform/foundation/NSObject.h"

#include <QColor>
#include <QImage>

#include <cstddef>
#include <memory>

class CGImage {
public:
    // Converts to 32-bit ARGB (premultiplied) or RGB; a null QImage gives nothing.
    static std::shared_ptr<CGImage> create(const QImage &image);

    size_t width() const { return size_t(image_.width()); }
    size_t height() const { return size_t(image_.height()); }
    bool hasAlpha() const { return image_.hasAlphaChannel(); }
    const QImage &qImage() const { return image_; }
    // The pixel at (x, y), top row first, not premultiplied. Out of range gives an invalid QColor.
    QColor pixelColor(long x, long y) const;

protected:
    friend class NSObject; // NSObject::make
    explicit CGImage(QImage image);

private:
    const QImage image_;
};

using CGImageRef = std::shared_ptr<CGImage>;

inline size_t CGImageGetWidth(const std::shared_ptr<const CGImage> &image) { return image ? image->width() : 0; }
inline size_t CGImageGetHeight(const std::shared_ptr<const CGImage> &image) { return image ? image->height() : 0; }
