#pragma once
// The view's layer: the visual properties that are not the view's own (corner radius, border, masksToBounds) and
// the keyed animations whose values the renderer reads. Geometry, alpha and background colour stay on the view;
// the layer holds only the animations of them. Times are seconds on the main run loop's clock.

#include "platform/ui/CABasicAnimation.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class UIColor;
class UIView;

class CALayer : public NSObject {
public:
    NS_CLASS_NAME(CALayer)

    static std::shared_ptr<CALayer> create();

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    std::shared_ptr<UIColor> borderColor() const { return borderColor_; } // null draws black
    void setBorderColor(std::shared_ptr<UIColor> color) { borderColor_ = std::move(color); }
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks) { masksToBounds_ = masks; }

    // The view this layer draws (null for a free-standing layer).
    UIView *delegate() const { return delegate_; }

    // Adds a copy of the animation under key (a null key: under a key of its own); an animation already under the
    // key is removed first (it stops unfinished). A zero beginTime becomes the current time.
    void addAnimation(const std::shared_ptr<CABasicAnimation> &animation, const std::optional<QString> &key);
    void removeAnimationForKey(const QString &key);
    void removeAllAnimations();
    std::shared_ptr<CABasicAnimation> animationForKey(const QString &key) const;
    std::vector<QString> animationKeys() const;
    bool hasAnimations() const { return !animations_.empty(); }

    // The model value of keyPath with the animations of that key path applied at `time` (in the order they were
    // added); the model value when none applies.
    CAValue presentationValue(const QString &keyPath, const CAValue &model, double time) const;
    // Same at the run loop's current time.
    CAValue presentationValue(const QString &keyPath, const CAValue &model) const;

protected:
    friend class NSObject; // NSObject::make
    CALayer() = default;

public:
    ~CALayer() override;

private:
    friend class UIView;
    struct Entry {
        QString key;
        bool keyed = true;
        std::shared_ptr<CABasicAnimation> animation;
    };
    void stop(Entry entry, bool finished);
    void scheduleEnd(const Entry &entry);

    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    std::shared_ptr<UIColor> borderColor_;
    bool masksToBounds_ = false;
    UIView *delegate_ = nullptr;
    std::vector<Entry> animations_;
};
