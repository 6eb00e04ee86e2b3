/*
 * Compares two images pixel by pixel and summarises the difference in one line. compare converts
 * both images to ARGB32, then for each pixel outside the ignore rectangle takes the largest
 * difference over the four channels. describe turns the result into a message.
 */
#include "platform/host/ImageComparison.h"

#include <algorithm>
#include <cstdlib>

ImageComparison ImageComparison::compare(const QImage &actual, const QImage &expected, int channelTolerance,
                                         const QRect &ignore)
{
    ImageComparison result;
    // Images of different sizes give sameSize false and no pixel counts; describe then reports
    // only that.
    if (actual.size() != expected.size())
        return result;
    result.sameSize = true;
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pe = reinterpret_cast<const QRgb *>(e.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // Equal pixels and ignored pixels are skipped before any channel arithmetic.
            if (pa[x] == pe[x] || ignore.contains(x, y))
                continue;
            const int d = std::max({std::abs(qRed(pa[x]) - qRed(pe[x])), std::abs(qGreen(pa[x]) - qGreen(pe[x])),
                                    std::abs(qBlue(pa[x]) - qBlue(pe[x])), std::abs(qAlpha(pa[x]) - qAlpha(pe[x]))});
            // The maximum also records differences within tolerance, so it can be nonzero while no
            // pixel counts. With tolerance 2, red 100 against 102 only raises the maximum, while
            // 100 against 103 counts the pixel.
            result.maxChannelDifference = std::max(result.maxChannelDifference, d);
            if (d > channelTolerance) {
                ++result.differingPixels;
                // The bounds grow as the union of 1 x 1 rectangles, starting from the default
                // empty rectangle.
                result.differingBounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return result;
}

QString ImageComparison::describe() const
{
    if (!sameSize)
        return QStringLiteral("sizes differ");
    return QStringLiteral("%1 pixels differ (largest channel difference %2) within (%3, %4, %5 x %6)")
        .arg(differingPixels)
        .arg(maxChannelDifference)
        .arg(differingBounds.x())
        .arg(differingBounds.y())
        .arg(differingBounds.width())
        .arg(differingBounds.height());
}
