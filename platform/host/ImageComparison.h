#pragma once
// Pixel comparison of two images of the same size, for reference-image tests and the window test.

#include <QImage>
#include <QRect>
#include <QString>

struct ImageComparison {
    bool sameSize = false;
    int maxChannelDifference = 0; // 0..255 over red, green, blue and alpha
    long differingPixels = 0;     // pixels with a channel differing by more than the tolerance
    QRect differingBounds;        // bounding box of those pixels

    // Compares `actual` with `expected` outside `ignore` (pixels), counting a pixel as different when a channel
    // differs by more than `channelTolerance`.
    static ImageComparison compare(const QImage &actual, const QImage &expected, int channelTolerance,
                                   const QRect &ignore = QRect());
    // Matches when the sizes agree and at most `maxDifferingPixels` pixels differ.
    bool matches(long maxDifferingPixels) const { return sameSize && differingPixels <= maxDifferingPixels; }
    QString describe() const;
};
