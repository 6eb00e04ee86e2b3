#pragma once
// An immutable colour: RGB components, a white level (grey colour space) or a pattern image. Components are
// kept as given (fractions, normally 0…1); named colours use the platform's values and colour spaces.

#include "platform/foundation/NSObject.h"
#include "platform/graphics/CGColor.h"

#include <QColor>

#include <memory>

class UIImage;

class UIColor : public NSObject {
public:
    NS_CLASS_NAME(UIColor)

    static std::shared_ptr<UIColor> colorWithRed(double red, double green, double blue, double alpha);
    static std::shared_ptr<UIColor> colorWithWhite(double white, double alpha);
    // A colour that tiles the image; it has no components. A missing image gives nothing.
    static std::shared_ptr<UIColor> colorWithPatternImage(std::shared_ptr<UIImage> image);

    // Grey colour space: clear (0, alpha 0), black 0, darkGray 1/3, gray 1/2, lightGray 2/3, white 1.
    static std::shared_ptr<UIColor> clearColor();
    static std::shared_ptr<UIColor> blackColor();
    static std::shared_ptr<UIColor> darkGrayColor();
    static std::shared_ptr<UIColor> grayColor();
    static std::shared_ptr<UIColor> lightGrayColor();
    static std::shared_ptr<UIColor> whiteColor();
    // RGB colour space.
    static std::shared_ptr<UIColor> redColor();     // 1, 0, 0
    static std::shared_ptr<UIColor> greenColor();   // 0, 1, 0
    static std::shared_ptr<UIColor> blueColor();    // 0, 0, 1
    static std::shared_ptr<UIColor> cyanColor();    // 0, 1, 1
    static std::shared_ptr<UIColor> yellowColor();  // 1, 1, 0
    static std::shared_ptr<UIColor> magentaColor(); // 1, 0, 1
    static std::shared_ptr<UIColor> orangeColor();  // 1, 0.5, 0
    static std::shared_ptr<UIColor> purpleColor();  // 0.5, 0, 0.5
    static std::shared_ptr<UIColor> brownColor();   // 0.6, 0.4, 0.2

    // RGB and grey colours give their components (a grey gives its white level three times); a pattern colour
    // gives false and leaves the outputs untouched. Any output may be null.
    bool getRed(double *red, double *green, double *blue, double *alpha) const;
    // Grey colours only: an RGB or pattern colour gives false, as the platform answers for incompatible spaces.
    bool getWhite(double *white, double *alpha) const;

    // The same colour with another alpha (a pattern colour keeps its image).
    std::shared_ptr<UIColor> colorWithAlphaComponent(double alpha) const;

    const ::CGColor &CGColor() const { return color_; }
    // Same colour space and components (a grey and an RGB colour that look alike are not equal).
    bool isEqual(const UIColor &other) const { return color_ == other.color_; }
    bool isEqual(const std::shared_ptr<UIColor> &other) const { return other && isEqual(*other); }

    double alpha() const { return color_.alpha; }
    const std::shared_ptr<UIImage> &patternImage() const { return patternImage_; }
    // For the renderer: the colour in sRGB; a pattern colour gives transparent (draw patternImage() instead).
    QColor qColor() const;

protected:
    friend class NSObject; // NSObject::make
    explicit UIColor(::CGColor color, std::shared_ptr<UIImage> patternImage = nullptr);

private:
    ::CGColor color_;
    std::shared_ptr<UIImage> patternImage_;
};
