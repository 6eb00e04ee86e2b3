/*
 * Keeps a per-thread stack of bitmap contexts. Begin pushes a new context, GetCurrentContext and
 * GetImageFromCurrentImageContext read the top one, and End pops it, so calls must nest as begin,
 * draw, read, end. The main screen scale is a process-wide atomic, and contexts opened with a
 * non-positive or non-finite scale take it.
 */
#include "platform/graphics/UIGraphics.h"

#include "platform/graphics/UIImage.h"

#include <QImage>

#include <atomic>
#include <cmath>
#include <vector>

namespace {

struct ImageContext {
    CGContextRef context;
    double scale;
};

// Image contexts belong to the thread that opened them, as on the platform.
thread_local std::vector<ImageContext> imageContexts;

std::atomic<double> mainScreenScale{2.0};

// Larger bitmaps are refused rather than attempted (QImage's own limit is 2^31 bytes).
constexpr double kMaxPixels = 1 << 28;

} // namespace

void UIGraphicsSetMainScreenScale(double scale)
{
    // Zero, negative and NaN scales are ignored, and the previous scale stays.
    if (scale > 0)
        mainScreenScale = scale;
}

double UIGraphicsGetMainScreenScale() { return mainScreenScale; }

void UIGraphicsBeginImageContext(CGSize size) { UIGraphicsBeginImageContextWithOptions(size, false, 1.0); }

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale)
{
    if (scale <= 0 || !std::isfinite(scale))
        scale = UIGraphicsGetMainScreenScale();
    // The negated comparison also rejects NaN widths and heights.
    if (!(size.width > 0 && size.height > 0) || !std::isfinite(size.width) || !std::isfinite(size.height))
        return;
    // Pixels round up, so 10.3 points at scale 2 gives 21 pixels. The pixel count is checked while
    // it is still a double, before the int conversion.
    double w = std::ceil(size.width * scale), h = std::ceil(size.height * scale);
    if (w * h > kMaxPixels)
        return;
    QImage bitmap(int(w), int(h), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return;
    bitmap.fill(opaque ? Qt::black : Qt::transparent);
    // User space: origin at the top-left, y down, in points.
    CGAffineTransform base{scale, 0, 0, -scale, 0, h};
    imageContexts.push_back({std::make_shared<CGContext>(std::move(bitmap), base), scale});
}

CGContextRef UIGraphicsGetCurrentContext()
{
    return imageContexts.empty() ? nullptr : imageContexts.back().context;
}

std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext()
{
    if (imageContexts.empty())
        return nullptr;
    const ImageContext &top = imageContexts.back();
    // The image takes the context's scale, so its size in points is the pixel size over the scale:
    // 21 pixels at scale 2 gives 10.5.
    return UIImage::imageWithCGImage(CGBitmapContextCreateImage(top.context), top.scale, UIImageOrientationUp);
}

void UIGraphicsEndImageContext()
{
    if (!imageContexts.empty())
        imageContexts.pop_back();
}
