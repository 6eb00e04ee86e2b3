/*
 * Builds the overlay's custom loading indicator, a square container with a turning image under a
 * still image, and switches the overlay to show it as its custom view.
 */
#include "platform/ui/ProgressOverlay.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/CABasicAnimation.h"
#include "platform/ui/UIImageView.h"

#include <cfloat>

void ProgressOverlay::addQuenEffectLoad()
{
    auto container = UIView::create(CGRectMake(0, 0, kLoadingEffectSize, kLoadingEffectSize));

    auto turning = UIImageView::create(UIImage::imageNamed(QStringLiteral("icon_jiazai01.png")));
    setImgView(turning);
    // Both images fill the container's bounds, so the turning image spins under the still one.
    turning->setFrame(container->bounds());
    container->addSubview(turning);

    // One full turn a second, without end. The values are single precision: 2π is 6.2831855 and the repeat
    // count the largest finite float.
    auto turn = CABasicAnimation::animationWithKeyPath(QStringLiteral("transform.rotation.z"));
    turn->setFromValue(double(0.0f));
    turn->setToValue(double(float(2 * M_PI)));
    turn->setDuration(1.0);
    turn->setRepeatCount(FLT_MAX);
    turn->setAutoreverses(false);
    turn->setRemovedOnCompletion(true);
    turning->layer()->addAnimation(turn, QStringLiteral("red"));

    auto still = UIImageView::create(UIImage::imageNamed(QStringLiteral("icon_jiazai02.png")));
    still->setFrame(container->bounds());
    // Added after the turning image, so the still image is drawn on top of it.
    container->addSubview(still);

    setCustomView(container);
    // setCustomView and setMode each rerun updateIndicator, so the container is placed in the box
    // by whichever call comes last.
    setMode(ProgressOverlayMode::CustomView);
}
