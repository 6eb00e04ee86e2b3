/*
 * The loading overlay: after the base initialisation it installs a 58-point container with a
 * turning image below a still image as the custom view. The destructor removes the turning
 * animation by its key, and frameInSuperview moves the overlay down when isNotMask is set.
 */
#include "uikit/YWLoadingOverlay.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/CABasicAnimation.h"
#include "platform/ui/UIImageView.h"

#include <cfloat>
#include <cmath>

std::shared_ptr<YWLoadingOverlay> YWLoadingOverlay::createWithView(const std::shared_ptr<UIView> &view)
{
    auto overlay = NSObject::make<YWLoadingOverlay>();
    overlay->initWithView(view);
    return overlay;
}

void YWLoadingOverlay::initWithFrame(CGRect frame)
{
    ProgressOverlay::initWithFrame(frame);
    // The effect is added only after the base overlay is fully initialised.
    addQuenEffectLoad();
}

YWLoadingOverlay::~YWLoadingOverlay()
{
    // The same key "red" that addQuenEffectLoad used.
    if (imgView_)
        imgView_->layer()->removeAnimationForKey(QStringLiteral("red"));
}

void YWLoadingOverlay::addQuenEffectLoad()
{
    auto container = UIView::create(CGRectMake(0, 0, kLoadingEffectSize, kLoadingEffectSize));

    auto turning = UIImageView::create(UIImage::imageNamed(QStringLiteral("icon_jiazai01.png")));
    setImgView(turning);
    // Both images fill the same 58-point bounds; the still image, added later, sits on top.
    turning->setFrame(container->bounds());
    container->addSubview(turning);

    // One full turn a second, without end. The values are single precision: 2π is 6.2831855 and the repeat
    // count the largest finite float.
    auto turn = CABasicAnimation::animationWithKeyPath(QStringLiteral("transform.rotation.z"));
    // 0 to 2π radians over 1 s with no autoreverse is one full turn a second.
    turn->setFromValue(double(0.0f));
    turn->setToValue(double(float(2 * M_PI)));
    turn->setDuration(1.0);
    // FLT_MAX repeats keep the animation going for as long as the overlay shows.
    turn->setRepeatCount(FLT_MAX);
    turn->setAutoreverses(false);
    turn->setRemovedOnCompletion(true);
    turning->layer()->addAnimation(turn, QStringLiteral("red"));

    auto still = UIImageView::create(UIImage::imageNamed(QStringLiteral("icon_jiazai02.png")));
    still->setFrame(container->bounds());
    container->addSubview(still);

    setCustomView(container);
    // The custom view is shown only in the CustomView mode.
    setMode(ProgressOverlayMode::CustomView);
}

CGRect YWLoadingOverlay::frameInSuperview(CGRect superviewBounds) const
{
    if (!isNotMask_)
        return superviewBounds;
    // Superview bounds (0, 0, 320, 568) give (0, 64, 320, 568): the height is the superview's own,
    // so the bottom lies 64 points below it.
    return CGRectMake(0, kTopBarHeight, superviewBounds.size.width, superviewBounds.size.height);
}
