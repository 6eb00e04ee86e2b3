#pragma once
// UIImage(Extension): placeholder images from the bundle, a grey placeholder with the logo, an upright copy of
// an image, and a copy redrawn at a size. Every image drawn here has scale 1 (one pixel per point) and the
// orientation Up. Each operation draws into an image context of its own on the calling thread; when none can
// open (a size of zero or less) it gives nothing and leaves the caller's current context untouched.

#include "platform/graphics/CGGeometry.h"

#include <memory>

class UIImage;

namespace UIImageExtension {

// +tempImage: the bundle image "logo_home"; nothing when it is missing.
std::shared_ptr<UIImage> tempImage();
// +tempImageHead: the bundle image "tempHead".
std::shared_ptr<UIImage> tempImageHead();
// +tempImageNewsFeed: the bundle image "inimgbj".
std::shared_ptr<UIImage> tempImageNewsFeed();

// +tempImageWithSize: an opaque grey (237/255) image of the size with the logo drawn upright at its size in
// points, centred; the grey alone without a logo; nothing for a size of zero or less.
std::shared_ptr<UIImage> tempImageWithSize(CGSize size);

// +rotateImage: the image's bitmap redrawn upright by its orientation, one pixel per pixel: the canvas is the
// bitmap's pixel size, width and height swapped for the four side orientations. Nothing for a missing image.
// An orientation outside the eight throws std::logic_error("Invalid image orientation").
std::shared_ptr<UIImage> rotateImage(const std::shared_ptr<UIImage> &image);
// -rotatedImage
std::shared_ptr<UIImage> rotatedImage(const std::shared_ptr<UIImage> &receiver);

// +scaleToSize:size: / -scaleToSize: the image drawn upright to fill the size, its aspect ratio not kept; a
// missing image gives a transparent image of the size.
std::shared_ptr<UIImage> scaleToSize(const std::shared_ptr<UIImage> &image, CGSize size);
// -sizedImage: the same as scaleToSize.
std::shared_ptr<UIImage> sizedImage(const std::shared_ptr<UIImage> &receiver, CGSize size);

} // namespace UIImageExtension
