/*
 * Builds immutable colours in one of three CGColor models (RGB, grey, pattern) and reads them
 * back. Factories wrap a CGColor in a shared UIColor made by NSObject::make; the rgb and grey
 * helpers build the CGColor, and a pattern builds it inline. getRed and getWhite read the
 * components according to the model. colorWithAlphaComponent copies the colour and changes its
 * alpha, and qColor converts through getRed for the renderer.
 */
#include "platform/graphics/UIColor.h"

#include "platform/graphics/UIImage.h"

#include <utility>

namespace {

CGColor rgb(double r, double g, double b, double a)
{
    // Alpha is stored twice, as the fourth component and in the alpha field, and
    // colorWithAlphaComponent overwrites both.
    return CGColor{CGColorSpaceModel::RGB, {r, g, b, a}, a, nullptr};
}

CGColor grey(double w, double a)
{
    // A grey colour keeps its alpha as the second component, after the white level, and the two
    // trailing slots stay zero.
    return CGColor{CGColorSpaceModel::Monochrome, {w, a, 0, 0}, a, nullptr};
}

} // namespace

UIColor::UIColor(::CGColor color, std::shared_ptr<UIImage> patternImage)
    : color_(std::move(color)), patternImage_(std::move(patternImage))
{
}

std::shared_ptr<UIColor> UIColor::colorWithRed(double red, double green, double blue, double alpha)
{
    return NSObject::make<UIColor>(rgb(red, green, blue, alpha));
}

std::shared_ptr<UIColor> UIColor::colorWithWhite(double white, double alpha)
{
    return NSObject::make<UIColor>(grey(white, alpha));
}

std::shared_ptr<UIColor> UIColor::colorWithPatternImage(std::shared_ptr<UIImage> image)
{
    if (!image)
        return nullptr;
    ::CGColor c{CGColorSpaceModel::Pattern, {}, 1, image->CGImage()};
    return NSObject::make<UIColor>(c, std::move(image));
}

// Each named colour is a function-local static, so it is built once, thread-safely, on the first
// call, and every later call returns that same shared object.
#define NAMED_COLOR(name, value)                                                                          \
    std::shared_ptr<UIColor> UIColor::name()                                                              \
    {                                                                                                     \
        static const std::shared_ptr<UIColor> color = NSObject::make<UIColor>(value);                     \
        return color;                                                                                     \
    }

NAMED_COLOR(clearColor, grey(0, 0))
NAMED_COLOR(blackColor, grey(0, 1))
NAMED_COLOR(darkGrayColor, grey(1.0 / 3.0, 1))
NAMED_COLOR(grayColor, grey(0.5, 1))
NAMED_COLOR(lightGrayColor, grey(2.0 / 3.0, 1))
NAMED_COLOR(whiteColor, grey(1, 1))
NAMED_COLOR(redColor, rgb(1, 0, 0, 1))
NAMED_COLOR(greenColor, rgb(0, 1, 0, 1))
NAMED_COLOR(blueColor, rgb(0, 0, 1, 1))
NAMED_COLOR(cyanColor, rgb(0, 1, 1, 1))
NAMED_COLOR(yellowColor, rgb(1, 1, 0, 1))
NAMED_COLOR(magentaColor, rgb(1, 0, 1, 1))
NAMED_COLOR(orangeColor, rgb(1, 0.5, 0, 1))
NAMED_COLOR(purpleColor, rgb(0.5, 0, 0.5, 1))
NAMED_COLOR(brownColor, rgb(0.6, 0.4, 0.2, 1))

#undef NAMED_COLOR

bool UIColor::getRed(double *red, double *green, double *blue, double *alpha) const
{
    double r, g, b;
    switch (color_.model) {
    case CGColorSpaceModel::RGB:
        r = color_.components[0];
        g = color_.components[1];
        b = color_.components[2];
        break;
    case CGColorSpaceModel::Monochrome:
        // A grey maps to equal red, green and blue, so white 0.5 gives 0.5, 0.5, 0.5.
        r = g = b = color_.components[0];
        break;
    case CGColorSpaceModel::Pattern:
    default:
        return false;
    }
    if (red)
        *red = r;
    if (green)
        *green = g;
    if (blue)
        *blue = b;
    if (alpha)
        *alpha = color_.alpha;
    return true;
}

bool UIColor::getWhite(double *white, double *alpha) const
{
    if (color_.model != CGColorSpaceModel::Monochrome)
        return false;
    if (white)
        *white = color_.components[0];
    if (alpha)
        *alpha = color_.alpha;
    return true;
}

std::shared_ptr<UIColor> UIColor::colorWithAlphaComponent(double alpha) const
{
    ::CGColor c = color_;
    c.alpha = alpha;
    // A pattern has no components to index, so only its alpha field changes. For the other models
    // the component at numberOfComponents() - 1 is overwritten too, so the components and the
    // alpha field change together; isEqual compares the whole CGColor.
    if (c.model != CGColorSpaceModel::Pattern)
        c.components[c.numberOfComponents() - 1] = alpha;
    return NSObject::make<UIColor>(c, patternImage_);
}

QColor UIColor::qColor() const
{
    // Components are clamped into 0…1, the range QColor::fromRgbF expects, so 1.2 becomes 1 and
    // -0.1 becomes 0.
    auto unit = [](double v) { return v < 0 ? 0.0 : v > 1 ? 1.0 : v; };
    double r, g, b;
    if (!getRed(&r, &g, &b, nullptr))
        return QColor(Qt::transparent);
    return QColor::fromRgbF(float(unit(r)), float(unit(g)), float(unit(b)), float(unit(color_.alpha)));
}
