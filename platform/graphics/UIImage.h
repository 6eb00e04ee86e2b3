#pragma once
// An image: a bitmap (CGImage, pixels), a scale (pixels per point) and an orientation telling how the bitmap
// is turned for display. Immutable.

#include "platform/foundation/NSObject.h"
#include "platform/graphics/CGGeometry.h"
#include "platform/graphics/CGImage.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

// How the bitmap is turned to show the image upright (EXIF orientations 1, 3, 8, 6, 2, 4, 5, 7).
enum UIImageOrientation : long {
    UIImageOrientationUp = 0,        // as stored
    UIImageOrientationDown = 1,      // turned half a turn
    UIImageOrientationLeft = 2,      // turned a quarter turn counter-clockwise
    UIImageOrientationRight = 3,     // turned a quarter turn clockwise
    UIImageOrientationUpMirrored = 4,    // mirrored left to right
    UIImageOrientationDownMirrored = 5,  // mirrored top to bottom
    UIImageOrientationLeftMirrored = 6,  // mirrored left to right, then a quarter turn counter-clockwise
    UIImageOrientationRightMirrored = 7, // mirrored left to right, then a quarter turn clockwise
};

class UIImage : public NSObject {
public:
    NS_CLASS_NAME(UIImage)

    // From the main bundle's folder. NAME may carry an image extension ("a.png", ".jpg", ...) or not ("a": ".png"
    // is assumed). Tried in order, with S the screen's scale: NAME@Sx, the lower scales down to the plain file
    // (scale 1), the higher scales up to @3x, and last, for a name without extension, the file NAME itself.
    // Images found are cached by bundle folder, name and screen scale (the same object comes back). An empty
    // name, a name holding "/" or naming "." or "..", or no file that decodes gives nothing.
    static std::shared_ptr<UIImage> imageNamed(const QString &name);
    // Scale from an "@2x"/"@3x" suffix of the file name, else 1. Nothing when missing or not an image.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const QString &path);
    // PNG, JPEG, GIF, BMP and the other formats Qt reads; nothing when the bytes are not an image.
    static std::shared_ptr<UIImage> imageWithData(const QByteArray &data, double scale = 1.0);
    static std::shared_ptr<UIImage> imageWithCGImage(std::shared_ptr<CGImage> image, double scale = 1.0,
                                                     UIImageOrientation orientation = UIImageOrientationUp);

    // In points: the bitmap's pixel size divided by the scale, width and height swapped for the Left and Right
    // orientations (mirrored or not).
    CGSize size() const;
    double scale() const { return scale_; }
    UIImageOrientation imageOrientation() const { return orientation_; }
    const std::shared_ptr<::CGImage> &CGImage() const { return cgImage_; }

    // Draw upright (the orientation applied) into the current image context, filling the rectangle (points,
    // the context's user space); nothing without a current context.
    void drawInRect(CGRect rect) const;
    // At the image's size in points.
    void drawAtPoint(CGPoint point) const;

    // For the renderer: the bitmap turned upright (pixels, at scale()).
    QImage uprightQImage() const;

protected:
    friend class NSObject; // NSObject::make
    UIImage(std::shared_ptr<::CGImage> image, double scale, UIImageOrientation orientation);

private:
    std::shared_ptr<::CGImage> cgImage_;
    double scale_;
    UIImageOrientation orientation_;
};

// The bitmap as PNG (orientation not applied, as the platform writes it); nothing for a missing image.
std::optional<QByteArray> UIImagePNGRepresentation(const std::shared_ptr<UIImage> &image);
// The bitmap as JPEG at a quality from 0.0 (smallest) to 1.0 (best); nothing for a missing image.
std::optional<QByteArray> UIImageJPEGRepresentation(const std::shared_ptr<UIImage> &image, double quality);
