/*
 * Computes the value a basic animation gives its property at a point in time. valueAtTime maps the
 * time to a place in the repeat cycle, honouring begin time, repeats, autoreverse and fill mode,
 * shapes that progress with the timing curve, then blends the from and to values, using the model
 * value for whichever is unset. Interpolate blends values of the same kind component by component
 * and switches at the midpoint where blending is not possible.
 */
#include "platform/ui/CABasicAnimation.h"

#include "platform/graphics/UIColor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Cubic Bézier timing curve through (0,0), (x1,y1), (x2,y2), (1,1): y for a given x.
double bezierTiming(double x1, double y1, double x2, double y2, double x)
{
    // One coordinate of the curve at parameter t with its ends fixed at 0 and 1: at t = 0.5 it is
    // 0.375 × (p1 + p2) + 0.125.
    auto coord = [](double p1, double p2, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    // For these curves x(t) rises over [0, 1], so bisection finds the t with x(t) = x. The first
    // guess is x itself, then each step halves [lo, hi]; 40 halvings shrink the bracket to about
    // 1e-12, well inside the 1e-7 tolerance.
    double lo = 0, hi = 1, t = x;
    for (int i = 0; i < 40; ++i) {
        const double cx = coord(x1, x2, t);
        if (std::fabs(cx - x) < 1e-7)
            break;
        if (cx < x)
            lo = t;
        else
            hi = t;
        t = (lo + hi) / 2;
    }
    return coord(y1, y2, t);
}

double applyTiming(CAMediaTimingFunction function, double p)
{
    switch (function) {
    case CAMediaTimingFunction::Linear:
        return p;
    case CAMediaTimingFunction::EaseIn:
        return bezierTiming(0.42, 0, 1, 1, p);
    case CAMediaTimingFunction::EaseOut:
        return bezierTiming(0, 0, 0.58, 1, p);
    case CAMediaTimingFunction::EaseInEaseOut:
        return bezierTiming(0.42, 0, 0.58, 1, p);
    case CAMediaTimingFunction::Default:
        return bezierTiming(0.25, 0.1, 0.25, 1, p);
    }
    // Reached only for a value outside the listed cases; progress then passes through unchanged.
    return p;
}

double lerp(double a, double b, double p) { return a + (b - a) * p; }

struct Interpolate {
    double p;
    CAValue operator()(double a, double b) const { return lerp(a, b, p); }
    CAValue operator()(CGPoint a, CGPoint b) const { return CGPoint{lerp(a.x, b.x, p), lerp(a.y, b.y, p)}; }
    CAValue operator()(CGSize a, CGSize b) const
    {
        return CGSize{lerp(a.width, b.width, p), lerp(a.height, b.height, p)};
    }
    CAValue operator()(CGRect a, CGRect b) const
    {
        return CGRect{{lerp(a.origin.x, b.origin.x, p), lerp(a.origin.y, b.origin.y, p)},
                      {lerp(a.size.width, b.size.width, p), lerp(a.size.height, b.size.height, p)}};
    }
    CAValue operator()(CGAffineTransform a, CGAffineTransform b) const
    {
        return CGAffineTransform{lerp(a.a, b.a, p), lerp(a.b, b.b, p),   lerp(a.c, b.c, p),
                                 lerp(a.d, b.d, p), lerp(a.tx, b.tx, p), lerp(a.ty, b.ty, p)};
    }
    CAValue operator()(const std::shared_ptr<UIColor> &a, const std::shared_ptr<UIColor> &b) const
    {
        double ra = 0, ga = 0, ba = 0, aa = 0, rb = 0, gb = 0, bb = 0, ab = 0;
        // A missing colour is clear; a pattern colour has no components and switches at the midpoint.
        const bool hasA = !a || a->getRed(&ra, &ga, &ba, &aa);
        const bool hasB = !b || b->getRed(&rb, &gb, &bb, &ab);
        if (!hasA || !hasB)
            return p < 0.5 ? a : b;
        // A missing end takes the other end's RGB with alpha 0, so only alpha fades: from none to
        // red (1,0,0,1) at p = 0.5 gives (1,0,0,0.5).
        if (!a) {
            ra = rb, ga = gb, ba = bb;
        }
        if (!b) {
            rb = ra, gb = ga, bb = ba;
        }
        return UIColor::colorWithRed(lerp(ra, rb, p), lerp(ga, gb, p), lerp(ba, bb, p), lerp(aa, ab, p));
    }
    template <class A, class B>
    CAValue operator()(const A &a, const B &b) const
    {
        // Values of different kinds cannot be blended: the later one takes over at the midpoint.
        if (p < 0.5)
            return CAValue(a);
        return CAValue(b);
    }
};

} // namespace

std::shared_ptr<CABasicAnimation> CABasicAnimation::animationWithKeyPath(const QString &keyPath)
{
    auto animation = NSObject::make<CABasicAnimation>();
    animation->keyPath_ = keyPath;
    return animation;
}

std::shared_ptr<CABasicAnimation> CABasicAnimation::copy() const
{
    auto animation = NSObject::make<CABasicAnimation>();
    animation->keyPath_ = keyPath_;
    animation->fromValue_ = fromValue_;
    animation->toValue_ = toValue_;
    animation->duration_ = duration_;
    animation->beginTime_ = beginTime_;
    animation->repeatCount_ = repeatCount_;
    animation->autoreverses_ = autoreverses_;
    animation->removedOnCompletion_ = removedOnCompletion_;
    animation->fillMode_ = fillMode_;
    animation->timingFunction_ = timingFunction_;
    // The copy carries the same stop handler as the original.
    animation->didStop_ = didStop_;
    return animation;
}

double CABasicAnimation::activeDuration() const
{
    // An infinite repeat count never ends; a count of zero or less runs one cycle. Duration 1 with
    // autoreverse and repeatCount 2.5 gives 2 × 2.5 = 5 seconds.
    if (std::isinf(repeatCount_))
        return std::numeric_limits<double>::infinity();
    const double cycle = effectiveDuration() * (autoreverses_ ? 2 : 1);
    return cycle * (repeatCount_ > 0 ? double(repeatCount_) : 1.0);
}

std::optional<CAValue> CABasicAnimation::valueAtTime(double time, const CAValue &model) const
{
    const double duration = effectiveDuration();
    const double cycle = duration * (autoreverses_ ? 2 : 1);
    const double active = activeDuration();
    const double elapsed = time - beginTime_;
    double local;
    if (elapsed < 0) {
        if (fillMode_ != CAFillMode::Backwards && fillMode_ != CAFillMode::Both)
            return std::nullopt;
        local = 0;
    } else if (elapsed >= active) {
        if (fillMode_ != CAFillMode::Forwards && fillMode_ != CAFillMode::Both)
            return std::nullopt;
        // After the end with a forward fill, the value holds where the last, possibly partial,
        // cycle stopped: a 2 s cycle and active time 5 give cycles 2.5, fraction 0.5, local 1. A
        // whole number of cycles gives fraction 0 and local = cycle, the end of the cycle rather
        // than its start.
        const double cycles = active / cycle;
        const double fraction = cycles - std::floor(cycles);
        local = fraction == 0 ? cycle : fraction * cycle;
    } else {
        // Within the active time, only the position inside the current cycle matters.
        local = std::fmod(elapsed, cycle);
    }
    // Local time past one duration is the reverse half of an autoreversed cycle, so it folds back:
    // progress 1.25 becomes 0.75.
    double progress = local / duration;
    if (progress > 1)
        progress = 2 - progress;
    progress = applyTiming(timingFunction_, std::clamp(progress, 0.0, 1.0));

    // An unset end stands for the model value, so an animation with only toValue set runs from the
    // property's model value to it.
    const CAValue &from = std::holds_alternative<std::monostate>(fromValue_) ? model : fromValue_;
    const CAValue &to = std::holds_alternative<std::monostate>(toValue_) ? model : toValue_;
    // If even the model value is unset, there is nothing to blend and the value switches at
    // progress 0.5.
    if (std::holds_alternative<std::monostate>(from) || std::holds_alternative<std::monostate>(to))
        return progress < 0.5 ? from : to;
    return std::visit(
        [&](const auto &a, const auto &b) -> CAValue {
            using A = std::decay_t<decltype(a)>;
            using B = std::decay_t<decltype(b)>;
            // Keeps every pair of alternatives compilable for Interpolate; unset values were
            // already handled above.
            if constexpr (std::is_same_v<A, std::monostate> || std::is_same_v<B, std::monostate>)
                return progress < 0.5 ? from : to;
            else
                return Interpolate{progress}(a, b);
        },
        from, to);
}
