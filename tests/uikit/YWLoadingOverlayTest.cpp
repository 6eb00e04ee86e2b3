/*
 * Tests the loading overlay made over a host view. The overlay takes the host's bounds without
 * being added, starts hidden, and shows a 58 by 58 custom indicator of two stacked image views,
 * the lower one turning a full circle each second without end. Destroying the overlay removes that
 * animation. With isNotMask set, the overlay moves down 64 points on the next layout pass, leaving
 * the bar above it uncovered. SetUp builds a 320 by 568 host and the overlay for each test.
 */
#include "uikit/YWLoadingOverlay.h"

#include "platform/ui/UITestSupport.h"

#include "platform/ui/CABasicAnimation.h"
#include "platform/ui/UIImageView.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

class YWLoadingOverlayTest : public UITestCase {
protected:
    void SetUp() override
    {
        UITestCase::SetUp();
        host = UIView::create(CGRectMake(0, 0, 320, 568));
        overlay = YWLoadingOverlay::createWithView(host);
    }

    // The box's frame in the host's coordinates.
    CGRect boxInHost() const { return overlay->boxView()->convertRectToView(overlay->boxView()->bounds(), host.get()); }

    std::shared_ptr<UIView> host;
    std::shared_ptr<YWLoadingOverlay> overlay;
};

TEST_F(YWLoadingOverlayTest, CreationOverAViewTakesItsBoundsWithoutIsNotMask)
{
    EXPECT_EQ(overlay->frame(), host->bounds());
    EXPECT_EQ(overlay->superview(), nullptr) << "creation does not add the overlay";
    // The overlay is made with alpha 0, so nothing shows until it is made visible.
    EXPECT_EQ(overlay->alpha(), 0);
    EXPECT_FALSE(overlay->isNotMask());
}

TEST_F(YWLoadingOverlayTest, LoadingEffectIsTheIndicatorWithItsImageTurningOnceASecond)
{
    EXPECT_EQ(overlay->mode(), ProgressOverlayMode::CustomView);
    const auto container = overlay->customView();
    ASSERT_TRUE(container);
    EXPECT_EQ(overlay->indicator(), container);
    EXPECT_EQ(container->frame(), CGRectMake(0, 0, 58, 58));
    ASSERT_EQ(container->subviews().size(), 2u);
    const auto turning = overlay->imgView();
    EXPECT_EQ(container->subviews()[0], turning) << "the turning image lies below the still one";
    EXPECT_TRUE(std::dynamic_pointer_cast<UIImageView>(container->subviews()[1]));
    for (const auto &image : container->subviews()) {
        EXPECT_EQ(image->frame(), container->bounds());
        EXPECT_EQ(image->contentMode(), UIViewContentModeScaleToFill);
    }

    const auto turn = turning->layer()->animationForKey(QStringLiteral("red"));
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->keyPath(), QStringLiteral("transform.rotation.z"));
    EXPECT_EQ(std::get<double>(turn->fromValue()), 0.0);
    // The target angle is a float widened to double, so the comparison pins that exact float
    // value.
    EXPECT_EQ(std::get<double>(turn->toValue()), double(6.2831855f));
    EXPECT_EQ(turn->duration(), 1.0);
    // A repeat count of FLT_MAX keeps the turn going; the check after 1000.5 s shows it is still
    // running.
    EXPECT_EQ(turn->repeatCount(), FLT_MAX);
    EXPECT_FALSE(turn->autoreverses());
    EXPECT_TRUE(turn->isRemovedOnCompletion());
    EXPECT_EQ(turn->timingFunction(), CAMediaTimingFunction::Linear);
    EXPECT_EQ(turning->layer()->animationKeys(), std::vector<QString>{QStringLiteral("red")});

    auto angle = [&] {
        const CGAffineTransform t = turning->presentationTransform();
        return std::atan2(t.b, t.a);
    };
    // At one turn per second with linear timing, 0.25 s gives a quarter turn, π/2, read from the
    // shown transform through atan2.
    loop().advance(0.25);
    EXPECT_NEAR(angle(), M_PI / 2, 1e-6);
    // At 1000.5 s the turn is half done, so the angle is ±π. atan2 may give either sign, hence
    // fabs.
    loop().advance(1000.25);
    EXPECT_NEAR(std::fabs(angle()), M_PI, 1e-4) << "still turning long after";
    EXPECT_TRUE(turning->layer()->animationForKey(QStringLiteral("red")));
    EXPECT_TRUE(CGAffineTransformIsIdentity(turning->transform())) << "only the presentation turns";
}

TEST_F(YWLoadingOverlayTest, EndOfTheOverlayRemovesTheTurningAnimation)
{
    const auto turning = overlay->imgView();
    ASSERT_TRUE(turning->layer()->animationForKey(QStringLiteral("red")));
    // The overlay was never added to the host, so dropping this pointer ends it and takes the
    // "red" animation off the image layer.
    overlay.reset();
    EXPECT_FALSE(turning->layer()->animationForKey(QStringLiteral("red")));
    EXPECT_FALSE(turning->layer()->hasAnimations());
}

TEST_F(YWLoadingOverlayTest, IsNotMaskLeavesTheTopBarUncoveredFromTheNextLayoutPass)
{
    host->addSubview(overlay);
    host->layoutIfNeeded();
    const CGRect boxWithout = boxInHost();

    overlay->setIsNotMask(true);
    host->layoutIfNeeded();
    // Setting the flag alone lays nothing out, so the frame stays at the host bounds until
    // setNeedsLayout.
    EXPECT_EQ(overlay->frame(), host->bounds()) << "the change asks for no layout pass";

    overlay->setNeedsLayout();
    host->layoutIfNeeded();
    // After layout the overlay starts at y 64 but keeps the full height of 568, and the box moves
    // down by the same 64.
    EXPECT_EQ(overlay->frame(), CGRectMake(0, 64, 320, 568));
    const CGRect boxWith = boxInHost();
    EXPECT_EQ(boxWith.origin.x, boxWithout.origin.x);
    EXPECT_DOUBLE_EQ(boxWith.origin.y, boxWithout.origin.y + 64);
    // A point at y -10 in the overlay's coordinates lies above it, in the uncovered bar, so no
    // view in the overlay is found.
    EXPECT_EQ(overlay->hitTest(CGPointMake(160, -10), nullptr), nullptr) << "the top bar takes its own touches";

    overlay->setIsNotMask(false);
    // Clearing the flag likewise needs a layout pass before the frame returns to the host bounds.
    overlay->setNeedsLayout();
    host->layoutIfNeeded();
    EXPECT_EQ(overlay->frame(), host->bounds());
}

} // namespace
