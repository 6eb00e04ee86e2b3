#pragma once
// Image contexts: a stack of bitmap contexts per thread, each in top-left coordinates in points (see
// CGContext.h), and the main screen's scale that contexts with scale 0 and image look-ups use.

#include "platform/graphics/CGContext.h"
#include "platform/graphics/CGGeometry.h"

#include <memory>

class UIImage;

// Opens a context of the size (points) at scale 1, not opaque, and makes it current.
void UIGraphicsBeginImageContext(CGSize size);
// scale 0 takes the main screen's scale. The bitmap is ceil(size × scale) pixels. An opaque context starts
// black and keeps no alpha; another starts transparent. A width or height of zero or less (or one too large
// to allocate) opens nothing: the current context stays what it was.
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale);
// The context on top of this thread's stack, or nothing.
CGContextRef UIGraphicsGetCurrentContext();
// The current image context's pixels as an image of its scale, orientation Up; nothing without a context.
std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext();
// Closes the current image context; with none open it does nothing.
void UIGraphicsEndImageContext();

// The main screen's scale (pixels per point); UIScreen sets it. Starts at 2, the default device's scale.
void UIGraphicsSetMainScreenScale(double scale);
double UIGraphicsGetMainScreenScale();
