#pragma once
// The kit's loading overlay: the platform's progress overlay with the loading effect as its indicator (two
// stacked 58-point images, the lower one, "icon_jiazai01.png" (imgView), turning once a second) and isNotMask,
// which places the overlay 64 points lower so that the top bar stays uncovered.
//
// Geometry in points. Main thread only.

#include "platform/ui/ProgressOverlay.h"

#include <memory>

class UIImageView;

class YWLoadingOverlay : public ProgressOverlay {
public:
    NS_CLASS_NAME(YWLoadingOverlay)

    static constexpr double kTopBarHeight = 64; // points left uncovered with isNotMask
    static constexpr double kLoadingEffectSize = 58;

    // The platform overlay's initWithView (see ProgressOverlay::createWithView), then the loading effect.
    static std::shared_ptr<YWLoadingOverlay> createWithView(const std::shared_ptr<UIView> &view);
    void initWithFrame(CGRect frame) override;

protected:
    friend class NSObject; // NSObject::make
    YWLoadingOverlay() = default;

public:
    ~YWLoadingOverlay() override;

    // Leaves the top 64 points of the superview uncovered: the overlay's frame becomes (0, 64, superview's width,
    // superview's height) instead of the superview's bounds, at the next layout pass (a change asks for none).
    bool isNotMask() const { return isNotMask_; }
    void setIsNotMask(bool isNotMask) { isNotMask_ = isNotMask; }
    // The turning image of the loading effect.
    const std::shared_ptr<UIImageView> &imgView() const { return imgView_; }
    void setImgView(std::shared_ptr<UIImageView> imageView) { imgView_ = std::move(imageView); }
    // Installs the loading effect: a 58-point container holding imgView ("icon_jiazai01.png", turning once a
    // second under the layer key "red") below a still image view ("icon_jiazai02.png"), made the custom view, and
    // the CustomView mode. Run once, at creation.
    void addQuenEffectLoad();

protected:
    CGRect frameInSuperview(CGRect superviewBounds) const override;

private:
    bool isNotMask_ = false;
    std::shared_ptr<UIImageView> imgView_;
};
