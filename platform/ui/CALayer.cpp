/*
 * Keeps a layer's animations in the order they were added, each a private copy stamped with a
 * start time. For each finite end it arms a main-run-loop timer that drops the animation, unless
 * it stays on completion, and reports a finished stop. Removal by key or in full erases the entry
 * at once and reports an unfinished stop through a deferred main-queue call. presentationValue
 * folds every animation that applies over the model value in turn, and "transform.rotation.z"
 * animations also change a "transform" value.
 */
#include "platform/ui/CALayer.h"

#include "platform/foundation/NSRunLoop.h"

#include <algorithm>
#include <cmath>

namespace {

// Ends far beyond any session (an "endless" repeat count) get no end timer.
constexpr double kLongestScheduledEnd = 1e9;

// "transform.rotation.z" replaces the rotation of the transform underneath by its angle (radians).
CAValue applyRotation(const CAValue &model, double angle)
{
    // A model value that is not a transform counts as the identity, so the rotation is applied to
    // an unrotated transform.
    CGAffineTransform t = CGAffineTransformIdentity;
    if (auto m = std::get_if<CGAffineTransform>(&model))
        t = *m;
    // The current angle comes from the first column: a transform rotated by π/2 has a = 0 and b =
    // 1, and atan2(1, 0) gives π/2.
    const double current = std::atan2(t.b, t.a);
    // Rotating by the negated current angle first means a purely rotated model at 0.5 rad animated
    // to 1.0 rad shows 1.0, not 1.5.
    return CGAffineTransformRotate(CGAffineTransformRotate(t, -current), angle);
}

} // namespace

std::shared_ptr<CALayer> CALayer::create()
{
    return NSObject::make<CALayer>();
}

CALayer::~CALayer() = default;

void CALayer::addAnimation(const std::shared_ptr<CABasicAnimation> &animation, const std::optional<QString> &key)
{
    if (!animation)
        return;
    auto stored = animation->copy();
    // Only the stored copy is stamped, so adding the same caller object again later starts from
    // that later time.
    if (stored->beginTime() == 0)
        stored->setBeginTime(NSRunLoop::mainRunLoop().now());
    // Any old entry under the key is removed and reported unfinished before the new one goes in,
    // so a key never names two entries.
    if (key)
        removeAnimationForKey(*key);
    // An unkeyed entry has keyed = false, so the by-key look-ups and animationKeys never see it;
    // only removeAllAnimations or its end timer take it away.
    Entry entry{key.value_or(QString()), key.has_value(), stored};
    animations_.push_back(entry);
    scheduleEnd(entry);
}

void CALayer::scheduleEnd(const Entry &entry)
{
    const double end = entry.animation->beginTime() + entry.animation->activeDuration();
    // An end that is not finite, or is more than kLongestScheduledEnd seconds after the begin,
    // gets no timer, so such an animation stays until it is removed.
    if (!std::isfinite(end) || end - entry.animation->beginTime() > kLongestScheduledEnd)
        return;
    // The timer holds only weak pointers, so a pending end keeps neither the layer nor the stored
    // animation alive.
    std::weak_ptr<CALayer> weakLayer = std::static_pointer_cast<CALayer>(shared_from_this());
    std::weak_ptr<CABasicAnimation> weakAnimation = entry.animation;
    // A begin in the past can put the end behind now; the interval is clamped so it is zero, not
    // negative.
    const double interval = std::max(0.0, end - NSRunLoop::mainRunLoop().now());
    // Common modes: animations end while a scroll view is dragged too.
    auto timer = NSTimer::timerWithTimeInterval(interval, false, [weakLayer, weakAnimation](NSTimer &) {
        auto layer = weakLayer.lock();
        auto animation = weakAnimation.lock();
        if (!layer || !animation)
            return;
        auto it = std::find_if(layer->animations_.begin(), layer->animations_.end(),
                               [&](const Entry &e) { return e.animation == animation; });
        // Matching by pointer finds this very entry even when another animation has the same key
        // path.
        if (it == layer->animations_.end())
            return; // removed earlier; it was told then
        // An animation that stays on completion keeps its entry, so presentationValue still reads
        // it, yet it is reported finished here all the same.
        if (animation->isRemovedOnCompletion())
            layer->animations_.erase(it);
        if (auto didStop = animation->didStop())
            didStop(true);
    });
    NSRunLoop::mainRunLoop().addTimer(timer, NSRunLoopMode::Common);
}

void CALayer::stop(Entry entry, bool finished)
{
    auto didStop = entry.animation->didStop();
    if (!didStop)
        return;
    // The platform tells the delegate later, never inside the call that removed the animation.
    dispatchAsyncMain([didStop, finished] { didStop(finished); });
}

void CALayer::removeAnimationForKey(const QString &key)
{
    for (auto it = animations_.begin(); it != animations_.end(); ++it) {
        if (it->keyed && it->key == key) {
            // The entry is copied before erase invalidates the iterator, and stop works on that
            // copy.
            Entry entry = *it;
            animations_.erase(it);
            stop(entry, false);
            return;
        }
    }
}

void CALayer::removeAllAnimations()
{
    // The list is moved out and emptied before any stop is reported, so the layer is already empty
    // when the removed animations are reported.
    auto removed = std::move(animations_);
    animations_.clear();
    for (auto &entry : removed)
        stop(entry, false);
}

std::shared_ptr<CABasicAnimation> CALayer::animationForKey(const QString &key) const
{
    for (const auto &entry : animations_)
        if (entry.keyed && entry.key == key)
            return entry.animation;
    return nullptr;
}

std::vector<QString> CALayer::animationKeys() const
{
    std::vector<QString> keys;
    for (const auto &entry : animations_)
        if (entry.keyed)
            keys.push_back(entry.key);
    return keys;
}

// Each matching animation gets the value built so far as its model, so later additions stack on
// earlier ones; a nullopt result leaves the value as it was.
CAValue CALayer::presentationValue(const QString &keyPath, const CAValue &model, double time) const
{
    CAValue value = model;
    const bool transform = keyPath == QLatin1String("transform");
    for (const auto &entry : animations_) {
        const QString &path = entry.animation->keyPath();
        if (path == keyPath) {
            if (auto v = entry.animation->valueAtTime(time, value))
                value = *v;
        } else if (transform && path == QLatin1String("transform.rotation.z")) {
            // The model angle given to the rotation animation is the angle of the transform built
            // so far, or 0 for a value that is not a transform.
            double modelAngle = 0;
            if (auto t = std::get_if<CGAffineTransform>(&value))
                modelAngle = std::atan2(t->b, t->a);
            if (auto v = entry.animation->valueAtTime(time, modelAngle)) {
                if (auto angle = std::get_if<double>(&*v))
                    value = applyRotation(value, *angle);
            }
        }
    }
    return value;
}

CAValue CALayer::presentationValue(const QString &keyPath, const CAValue &model) const
{
    // With no animations the model comes back without reading the clock.
    if (animations_.empty())
        return model;
    return presentationValue(keyPath, model, NSRunLoop::mainRunLoop().now());
}
