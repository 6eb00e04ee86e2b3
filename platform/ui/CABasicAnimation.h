#pragma once
// A basic layer animation of one key path, and the values it animates. Times are seconds on the main run loop's
// clock.

#include "platform/foundation/NSObject.h"
#include "platform/graphics/CGGeometry.h"

#include <QString>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

class UIColor;

// An animated value: a number ("opacity", "transform.rotation.z", "cornerRadius"), a point ("position"), a size,
// a rectangle ("bounds"), a transform ("transform") or a colour ("backgroundColor", "borderColor").
using CAValue = std::variant<std::monostate, double, CGPoint, CGSize, CGRect, CGAffineTransform,
                             std::shared_ptr<UIColor>>;

enum class CAMediaTimingFunction { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };

enum class CAFillMode { Removed, Forwards, Backwards, Both };

// A basic animation of one key path from fromValue to toValue (either may be empty: the layer's model value is
// used). The layer keeps a copy made when it is added; changing this object afterwards changes nothing.
class CABasicAnimation : public NSObject {
public:
    NS_CLASS_NAME(CABasicAnimation)

    static std::shared_ptr<CABasicAnimation> animationWithKeyPath(const QString &keyPath);
    std::shared_ptr<CABasicAnimation> copy() const;

    QString keyPath() const { return keyPath_; }
    void setKeyPath(const QString &keyPath) { keyPath_ = keyPath; }
    const CAValue &fromValue() const { return fromValue_; }
    void setFromValue(CAValue value) { fromValue_ = std::move(value); }
    const CAValue &toValue() const { return toValue_; }
    void setToValue(CAValue value) { toValue_ = std::move(value); }

    double duration() const { return duration_; } // 0 means the default, 0.25 s
    void setDuration(double seconds) { duration_ = seconds; }
    // Absolute start on the run loop clock; 0 means "when added".
    double beginTime() const { return beginTime_; }
    void setBeginTime(double time) { beginTime_ = time; }
    // Cycles to run; HUGE_VALF repeats for ever; 0 means one.
    float repeatCount() const { return repeatCount_; }
    void setRepeatCount(float count) { repeatCount_ = count; }
    bool autoreverses() const { return autoreverses_; }
    void setAutoreverses(bool autoreverses) { autoreverses_ = autoreverses; }
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool removed) { removedOnCompletion_ = removed; }
    CAFillMode fillMode() const { return fillMode_; }
    void setFillMode(CAFillMode mode) { fillMode_ = mode; }
    CAMediaTimingFunction timingFunction() const { return timingFunction_; }
    void setTimingFunction(CAMediaTimingFunction function) { timingFunction_ = function; }
    // animationDidStop:finished: — called once, on the main run loop, when the animation ends (finished = true)
    // or is removed or replaced before its end (finished = false).
    void setDidStop(std::function<void(bool finished)> didStop) { didStop_ = std::move(didStop); }
    const std::function<void(bool)> &didStop() const { return didStop_; }

    double effectiveDuration() const { return duration_ > 0 ? duration_ : 0.25; }
    // Seconds from begin to the end of all cycles; infinity when it repeats for ever.
    double activeDuration() const;
    // The value at `time`, given the model value underneath; nullopt when the animation does not apply then.
    std::optional<CAValue> valueAtTime(double time, const CAValue &model) const;

protected:
    friend class NSObject; // NSObject::make
    CABasicAnimation() = default;

private:
    QString keyPath_;
    CAValue fromValue_;
    CAValue toValue_;
    double duration_ = 0;
    double beginTime_ = 0;
    float repeatCount_ = 0;
    bool autoreverses_ = false;
    bool removedOnCompletion_ = true;
    CAFillMode fillMode_ = CAFillMode::Removed;
    CAMediaTimingFunction timingFunction_ = CAMediaTimingFunction::Linear;
    std::function<void(bool)> didStop_;
};
