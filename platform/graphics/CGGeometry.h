/*
 * Plain value structs with memberwise equality, plus inline helpers in Core Graphics' row-vector
 * conventions. Most rectangle helpers standardize first, so a rectangle with negative width or
 * height behaves like its mirrored positive form. Transforms hold a 2×3 matrix;
 * CGAffineTransformConcat(t1, t2) applies t1 to a point first, and the Translate, Scale and Rotate
 * helpers put their new step before the given transform. Nothing here allocates or keeps state.
 */
#pragma once
// Points, sizes, rectangles, edge insets and affine transforms, in points (double), as Core Graphics has them.

#include <algorithm>
#include <cmath>

struct CGPoint {
    double x = 0, y = 0;
    bool operator==(const CGPoint &) const = default;
};
struct CGSize {
    double width = 0, height = 0;
    bool operator==(const CGSize &) const = default;
};
struct CGRect {
    CGPoint origin;
    CGSize size;
    bool operator==(const CGRect &) const = default;
};
struct UIEdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const UIEdgeInsets &) const = default;
};
struct CGAffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const CGAffineTransform &) const = default;
};

inline constexpr CGPoint CGPointZero{};
inline constexpr CGSize CGSizeZero{};
inline constexpr CGRect CGRectZero{};
inline constexpr UIEdgeInsets UIEdgeInsetsZero{};
inline constexpr CGAffineTransform CGAffineTransformIdentity{};

inline CGPoint CGPointMake(double x, double y) { return {x, y}; }
inline CGSize CGSizeMake(double w, double h) { return {w, h}; }
inline CGRect CGRectMake(double x, double y, double w, double h) { return {{x, y}, {w, h}}; }
inline UIEdgeInsets UIEdgeInsetsMake(double t, double l, double b, double r) { return {t, l, b, r}; }

inline CGRect CGRectStandardize(CGRect r)
{
    // A negative extent moves the origin to the far edge: {10, 0, -4, 5} becomes origin x 6, width
    // 4.
    if (r.size.width < 0) { r.origin.x += r.size.width; r.size.width = -r.size.width; }
    if (r.size.height < 0) { r.origin.y += r.size.height; r.size.height = -r.size.height; }
    return r;
}
inline double CGRectGetMinX(CGRect r) { return CGRectStandardize(r).origin.x; }
inline double CGRectGetMinY(CGRect r) { return CGRectStandardize(r).origin.y; }
inline double CGRectGetMaxX(CGRect r) { r = CGRectStandardize(r); return r.origin.x + r.size.width; }
inline double CGRectGetMaxY(CGRect r) { r = CGRectStandardize(r); return r.origin.y + r.size.height; }
inline double CGRectGetMidX(CGRect r) { return (CGRectGetMinX(r) + CGRectGetMaxX(r)) / 2; }
inline double CGRectGetMidY(CGRect r) { return (CGRectGetMinY(r) + CGRectGetMaxY(r)) / 2; }
inline double CGRectGetWidth(CGRect r) { return std::fabs(r.size.width); }
inline double CGRectGetHeight(CGRect r) { return std::fabs(r.size.height); }
inline bool CGRectIsEmpty(CGRect r) { return r.size.width == 0 || r.size.height == 0; }
// Compares standardized forms, so {0, 0, 4, 4} equals {4, 4, -4, -4}, while operator== on the raw
// structs would not.
inline bool CGRectEqualToRect(CGRect a, CGRect b) { return CGRectStandardize(a) == CGRectStandardize(b); }
inline bool CGPointEqualToPoint(CGPoint a, CGPoint b) { return a == b; }
inline bool CGSizeEqualToSize(CGSize a, CGSize b) { return a == b; }
// Half-open on the max edges, as Core Graphics tests containment.
inline bool CGRectContainsPoint(CGRect r, CGPoint p)
{
    r = CGRectStandardize(r);
    return p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y &&
           p.y < r.origin.y + r.size.height;
}
inline CGRect CGRectOffset(CGRect r, double dx, double dy)
{
    r = CGRectStandardize(r);
    r.origin.x += dx;
    r.origin.y += dy;
    return r;
}
inline CGRect CGRectInset(CGRect r, double dx, double dy)
{
    r = CGRectStandardize(r);
    // Each side shrinks by dx, so width 10 with dx 2 gives width 6; dx above half the width leaves
    // a negative width that is not standardized again.
    return {{r.origin.x + dx, r.origin.y + dy}, {r.size.width - 2 * dx, r.size.height - 2 * dy}};
}
inline CGRect CGRectIntersection(CGRect a, CGRect b)
{
    a = CGRectStandardize(a);
    b = CGRectStandardize(b);
    double x0 = std::max(a.origin.x, b.origin.x), y0 = std::max(a.origin.y, b.origin.y);
    double x1 = std::min(CGRectGetMaxX(a), CGRectGetMaxX(b)), y1 = std::min(CGRectGetMaxY(a), CGRectGetMaxY(b));
    // Only disjoint rectangles give the null result; edges that just touch give a zero-width or
    // zero-height rectangle at the shared edge.
    if (x1 < x0 || y1 < y0)
        return {{INFINITY, INFINITY}, {0, 0}}; // CGRectNull
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}
inline bool CGRectIntersectsRect(CGRect a, CGRect b)
{
    CGRect i = CGRectIntersection(a, b);
    // Both a null result and a touching, zero-area overlap count as not intersecting.
    return std::isfinite(i.origin.x) && !CGRectIsEmpty(i);
}
inline CGRect UIEdgeInsetsInsetRect(CGRect r, UIEdgeInsets i)
{
    // Works on the raw rectangle, without standardizing; top and left move the origin, and all
    // four insets shrink the size.
    return {{r.origin.x + i.left, r.origin.y + i.top},
            {r.size.width - i.left - i.right, r.size.height - i.top - i.bottom}};
}

inline CGAffineTransform CGAffineTransformMakeTranslation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
inline CGAffineTransform CGAffineTransformMakeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
inline CGAffineTransform CGAffineTransformMakeRotation(double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    // Counter-clockwise in y-up space: angle π/2 gives {0, 1, -1, 0}, which maps (1, 0) to (0, 1).
    return {c, s, -s, c, 0, 0};
}
// t1 then t2.
inline CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2)
{
    // Row vector times matrix: translation (5, 0) then scale 2 gives tx = 5 × 2 + 0 = 10, so the
    // translation is scaled as well.
    return {t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}
inline CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, double tx, double ty)
{
    // The translation acts before t: translating a scale-by-2 transform by (1, 0) sends the origin
    // to (2, 0).
    return CGAffineTransformConcat(CGAffineTransformMakeTranslation(tx, ty), t);
}
inline CGAffineTransform CGAffineTransformScale(CGAffineTransform t, double sx, double sy)
{
    return CGAffineTransformConcat(CGAffineTransformMakeScale(sx, sy), t);
}
inline CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, double angle)
{
    return CGAffineTransformConcat(CGAffineTransformMakeRotation(angle), t);
}
// Exact comparison, so rounding left by cos and sin, such as after rotating by 2π, makes it false.
inline bool CGAffineTransformIsIdentity(CGAffineTransform t) { return t == CGAffineTransformIdentity; }
inline CGPoint CGPointApplyAffineTransform(CGPoint p, CGAffineTransform t)
{
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}
inline CGSize CGSizeApplyAffineTransform(CGSize s, CGAffineTransform t)
{
    // Only the linear part applies, so translation leaves a size unchanged; rotation or flipping
    // can make components negative.
    return {t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}
