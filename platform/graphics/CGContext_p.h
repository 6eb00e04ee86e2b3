#pragma once
// Internal drawing entry shared by CGContext and UIImage.

#include "platform/graphics/CGContext.h"

#include <QTransform>

// The transform from user space to the bitmap's pixel rows (top row first), for a QPainter on the bitmap.
QTransform CGContextUserToPixelTransform(const CGContext &c);

// Draws `image` with `imageToUser` mapping its pixel coordinates (top row first) into user space, through the
// CTM, with the context's alpha; smooth sampling when the mapping scales.
void CGContextDrawQImage(CGContext &c, const QImage &image, const QTransform &imageToUser);
