#pragma once
// A Core Graphics colour: a colour space model and its components (alpha last), or a pattern with no
// components. Immutable value; UIColor hands out its own.

#include <array>
#include <cstddef>
#include <memory>

class CGImage;

enum class CGColorSpaceModel {
    Monochrome, // components: white, alpha
    RGB,        // components: red, green, blue, alpha
    Pattern,    // no components; the pattern image tiles the fill
};

struct CGColor {
    CGColorSpaceModel model = CGColorSpaceModel::RGB;
    std::array<double, 4> components{};      // alpha last, as CGColorGetComponents gives them
    double alpha = 1;                         // the last component; also set for a pattern colour
    std::shared_ptr<const CGImage> pattern;  // set for a pattern colour only

    size_t numberOfComponents() const
    {
        switch (model) {
        case CGColorSpaceModel::Monochrome: return 2;
        case CGColorSpaceModel::RGB: return 4;
        case CGColorSpaceModel::Pattern: return 0;
        }
        return 0;
    }
    // Same model, same components and alpha; pattern colours are equal when they tile the same image object.
    bool operator==(const CGColor &o) const
    {
        if (model != o.model || alpha != o.alpha)
            return false;
        if (model == CGColorSpaceModel::Pattern)
            return pattern == o.pattern;
        for (size_t i = 0; i < numberOfComponents(); ++i)
            if (components[i] != o.components[i])
                return false;
        return true;
    }
};

inline bool CGColorEqualToColor(const CGColor &a, const CGColor &b) { return a == b; }
inline double CGColorGetAlpha(const CGColor &c) { return c.alpha; }
inline size_t CGColorGetNumberOfComponents(const CGColor &c) { return c.numberOfComponents(); }
