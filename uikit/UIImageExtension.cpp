#include "uikit/UIImageExtension.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIGraphics.h"
#include "platform/graphics/UIImage.h"

#include <numbers>
#include <stdexcept>

namespace UIImageExtension {

namespace {

// Opens an image context of the size at scale 1 and returns it; nothing when no new context opened, so a
// context the caller has open is neither drawn into nor closed.
CGContextRef beginImageContext(CGSize size)
{
    if (!(size.width > 0 && size.height > 0))
        return nullptr;
    const CGContextRef before = UIGraphicsGetCurrentContext();
    UIGraphicsBeginImageContext(size);
    const CGContextRef context = UIGraphicsGetCurrentContext();
    return context && context != before ? context : nullptr;
}

std::shared_ptr<UIImage> endImageContext()
{
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

} // namespace

std::shared_ptr<UIImage> tempImage()
{
    return UIImage::imageNamed(QStringLiteral("logo_home"));
}

std::shared_ptr<UIImage> tempImageHead()
{
    return UIImage::imageNamed(QStringLiteral("tempHead"));
}

std::shared_ptr<UIImage> tempImageNewsFeed()
{
    return UIImage::imageNamed(QStringLiteral("inimgbj"));
}

std::shared_ptr<UIImage> tempImageWithSize(CGSize size)
{
    const auto logo = tempImage();
    const CGContextRef context = beginImageContext(size);
    if (!context)
        return nullptr;
    const double grey = 237 / 255.0;
    CGContextSetFillColorWithColor(context, UIColor::colorWithRed(grey, grey, grey, 1.0)->CGColor());
    CGContextFillRect(context, CGRectMake(0, 0, size.width, size.height));
    if (logo) {
        // Centred at its size in points, drawn upright.
        const CGSize logoSize = logo->size();
        logo->drawInRect(CGRectMake((size.width - logoSize.width) * 0.5, (size.height - logoSize.height) * 0.5,
                                    logoSize.width, logoSize.height));
    }
    return endImageContext();
}

std::shared_ptr<UIImage> rotateImage(const std::shared_ptr<UIImage> &image)
{
    if (!image)
        return nullptr;
    const auto &bitmap = image->CGImage();
    const double w = double(CGImageGetWidth(bitmap));
    const double h = double(CGImageGetHeight(bitmap));
    constexpr double pi = std::numbers::pi;

    CGAffineTransform transform = CGAffineTransformIdentity;
    CGSize canvas = CGSizeMake(w, h);
    const UIImageOrientation orientation = image->imageOrientation();
    switch (orientation) {
    case UIImageOrientationUp:
        break;
    case UIImageOrientationDown:
        transform = CGAffineTransformRotate(CGAffineTransformMakeTranslation(w, h), pi);
        break;
    case UIImageOrientationLeft:
        transform = CGAffineTransformRotate(CGAffineTransformMakeTranslation(0, w), 3 * pi / 2);
        canvas = CGSizeMake(h, w);
        break;
    case UIImageOrientationRight:
        transform = CGAffineTransformRotate(CGAffineTransformMakeTranslation(h, 0), pi / 2);
        canvas = CGSizeMake(h, w);
        break;
    case UIImageOrientationUpMirrored:
        transform = CGAffineTransformScale(CGAffineTransformMakeTranslation(w, 0), -1, 1);
        break;
    case UIImageOrientationDownMirrored:
        transform = CGAffineTransformScale(CGAffineTransformMakeTranslation(0, h), 1, -1);
        break;
    case UIImageOrientationLeftMirrored:
        transform = CGAffineTransformRotate(CGAffineTransformScale(CGAffineTransformMakeTranslation(h, w), -1, 1),
                                            3 * pi / 2);
        canvas = CGSizeMake(h, w);
        break;
    case UIImageOrientationRightMirrored:
        transform = CGAffineTransformRotate(CGAffineTransformMakeScale(-1, 1), pi / 2);
        canvas = CGSizeMake(h, w);
        break;
    default:
        throw std::logic_error("Invalid image orientation");
    }

    const CGContextRef context = beginImageContext(canvas);
    if (!context)
        return nullptr;
    // The flip turns the context's top-left, y-down start into y-up coordinates over the canvas, in which the
    // transforms above are written. Left and Right mirror x across the canvas width h. The mirrored side
    // orientations flip y across the canvas height, which is w for them: their transforms already hold the
    // mirror, and flipping by h instead would shift a non-square drawing by w - h out of the canvas.
    switch (orientation) {
    case UIImageOrientationLeft:
    case UIImageOrientationRight:
        CGContextScaleCTM(context, -1, 1);
        CGContextTranslateCTM(context, -h, 0);
        break;
    case UIImageOrientationLeftMirrored:
    case UIImageOrientationRightMirrored:
        CGContextScaleCTM(context, 1, -1);
        CGContextTranslateCTM(context, 0, -w);
        break;
    default:
        CGContextScaleCTM(context, 1, -1);
        CGContextTranslateCTM(context, 0, -h);
        break;
    }
    CGContextConcatCTM(context, transform);
    CGContextDrawImage(context, CGRectMake(0, 0, w, h), bitmap);
    return endImageContext();
}

std::shared_ptr<UIImage> rotatedImage(const std::shared_ptr<UIImage> &receiver)
{
    return rotateImage(receiver);
}

std::shared_ptr<UIImage> scaleToSize(const std::shared_ptr<UIImage> &image, CGSize size)
{
    if (!beginImageContext(size))
        return nullptr;
    if (image)
        image->drawInRect(CGRectMake(0, 0, size.width, size.height));
    return endImageContext();
}

std::shared_ptr<UIImage> sizedImage(const std::shared_ptr<UIImage> &receiver, CGSize size)
{
    return scaleToSize(receiver, size);
}

} // namespace UIImageExtension
