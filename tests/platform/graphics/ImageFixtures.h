#pragma once
// Small bitmaps with a distinct colour per pixel, so that any turn or mirror shows in the pixels.

#include "platform/graphics/CGImage.h"

#include <QImage>

#include <vector>

using PixelGrid = std::vector<std::vector<QRgb>>; // rows, top row first; opaque colours

// 3 × 2 pixels:  red   green  blue
//                cyan  magenta yellow
inline PixelGrid asymmetricGrid()
{
    return {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
            {qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(255, 255, 0)}};
}

inline QImage imageFromGrid(const PixelGrid &grid)
{
    QImage image(int(grid[0].size()), int(grid.size()), QImage::Format_ARGB32);
    for (size_t y = 0; y < grid.size(); ++y)
        for (size_t x = 0; x < grid[y].size(); ++x)
            image.setPixel(int(x), int(y), grid[y][x]);
    return image;
}

inline PixelGrid gridFromImage(const QImage &image)
{
    PixelGrid grid(size_t(image.height()), std::vector<QRgb>(size_t(image.width())));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            grid[size_t(y)][size_t(x)] = image.pixelColor(x, y).rgba();
    return grid;
}

inline PixelGrid gridFromImage(const std::shared_ptr<CGImage> &image) { return gridFromImage(image->qImage()); }

// The grid as the platform turns it: a quarter turn clockwise, counter-clockwise, half a turn, mirrors.
inline PixelGrid turnedClockwise(const PixelGrid &g)
{
    size_t h = g.size(), w = g[0].size();
    PixelGrid out(w, std::vector<QRgb>(h));
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x)
            out[x][h - 1 - y] = g[y][x];
    return out;
}
inline PixelGrid mirroredLeftRight(const PixelGrid &g)
{
    PixelGrid out = g;
    for (auto &row : out)
        std::reverse(row.begin(), row.end());
    return out;
}
inline PixelGrid mirroredTopBottom(const PixelGrid &g)
{
    PixelGrid out = g;
    std::reverse(out.begin(), out.end());
    return out;
}
inline PixelGrid turnedCounterClockwise(const PixelGrid &g) { return turnedClockwise(turnedClockwise(turnedClockwise(g))); }
inline PixelGrid turnedHalf(const PixelGrid &g) { return turnedClockwise(turnedClockwise(g)); }
