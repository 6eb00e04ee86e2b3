#pragma once

#include "platform/graphics/UIImage.h"

#include <QTransform>

// Maps the bitmap's pixels (w × h, top row first) to the upright image's pixels.
QTransform UIImageOrientationTransform(UIImageOrientation orientation, double w, double h);
// 2 or 3 for a file name whose base ends in "@2x" / "@3x", else 1.
double UIImageScaleFromFileName(const QString &path);
