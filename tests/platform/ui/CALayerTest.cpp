/*
 * Checks the layer animation model through a view and a bare layer. An endless rotation changes
 * only the presented transform while the model transform stays the identity. A layer keeps its own
 * copy of each added animation and swaps it out when the same key is added again. A finite fade
 * ends according to its removal flag and fill mode, and the view's clipping flag is the layer's
 * mask flag. Each test moves time with the test loop's advance calls and reads the presented
 * values between them.
 */
#include "UITestSupport.h"

#include "platform/ui/CALayer.h"

#include <cfloat>
#include <cmath>

namespace {

class CALayerTest : public UITestCase {};

// The loading effect's turning animation: 0 to 2π in 1 s, endless, under a key.
std::shared_ptr<CABasicAnimation> turning()
{
    // The key path names the z rotation of the transform, so the presentation transform is a plain
    // rotation about the view's plane.
    auto animation = CABasicAnimation::animationWithKeyPath(QStringLiteral("transform.rotation.z"));
    animation->setFromValue(0.0);
    // The full turn is rounded to float precision and widened back, so the end value is one that a
    // float can hold.
    animation->setToValue(double(float(2 * M_PI)));
    animation->setDuration(1.0);
    // A repeat count of FLT_MAX keeps the animation going. The check after 1000 s relies on it
    // never running out, so removal on completion never applies.
    animation->setRepeatCount(FLT_MAX);
    animation->setAutoreverses(false);
    animation->setRemovedOnCompletion(true);
    return animation;
}

double presentedAngle(const UIView &view)
{
    // For a pure rotation by θ, the transform's a is cos θ and b is sin θ, so atan2(b, a) recovers
    // θ in (-π, π].
    const CGAffineTransform t = view.presentationTransform();
    double angle = std::atan2(t.b, t.a);
    // Negative angles are moved into [0, 2π) so that they can be compared with the expected
    // angles. At 1.75 turns, atan2(-1, 0) gives -π/2, and adding 2π gives 3π/2.
    return angle < 0 ? angle + 2 * M_PI : angle;
}

TEST_F(CALayerTest, RotationAnimationTurnsThePresentationAndLeavesTheModel)
{
    auto view = UIView::create(CGRectMake(0, 0, 58, 58));
    loop().advance(10); // the animation's start is the time it is added, not the clock's origin
    view->layer()->addAnimation(turning(), QStringLiteral("red"));
    EXPECT_TRUE(CGAffineTransformIsIdentity(view->transform()));
    // A quarter of the 1 s turn has passed, so the presented angle is π/2.
    loop().advance(0.25);
    EXPECT_NEAR(presentedAngle(*view), M_PI / 2, 1e-6);
    loop().advance(1.5); // 1.75 turns
    EXPECT_NEAR(presentedAngle(*view), 3 * M_PI / 2, 1e-6);
    loop().advance(1000);
    EXPECT_NE(view->layer()->animationForKey(QStringLiteral("red")), nullptr); // still turning

    view->layer()->removeAnimationForKey(QStringLiteral("red"));
    EXPECT_EQ(view->layer()->animationForKey(QStringLiteral("red")), nullptr);
    // Once the animation is removed, the presentation falls back to the model transform, which
    // never left the identity.
    EXPECT_TRUE(CGAffineTransformIsIdentity(view->presentationTransform()));
}

TEST_F(CALayerTest, LayerKeepsACopyAndReplacesTheAnimationUnderTheSameKey)
{
    auto layer = CALayer::create();
    auto animation = turning();
    layer->addAnimation(animation, QStringLiteral("red"));
    animation->setDuration(100); // changes nothing in the layer
    EXPECT_EQ(layer->animationForKey(QStringLiteral("red"))->duration(), 1.0);

    std::vector<bool> stops;
    auto second = turning();
    // The callback records the finished flag of each stop, so the vector shows how many stops
    // occurred and how they ended.
    second->setDidStop([&](bool f) { stops.push_back(f); });
    layer->addAnimation(second, QStringLiteral("red"));
    layer->addAnimation(turning(), std::nullopt); // no key: not listed
    // Two adds under "red" and one keyless add still leave a single listed key.
    EXPECT_EQ(layer->animationKeys(), std::vector<QString>{"red"});
    // This add replaces the copy of `second`, which stops without finishing.
    layer->addAnimation(turning(), QStringLiteral("red"));
    EXPECT_TRUE(stops.empty()); // told later, not inside the call
    // Advancing by zero lets the loop deliver the pending stop callback, which reports false
    // because the replaced animation did not run to its end.
    loop().advance(0);
    EXPECT_EQ(stops, std::vector<bool>{false});
}

TEST_F(CALayerTest, FiniteAnimationEndsWithOrWithoutRemovalAndFillMode)
{
    struct Case {
        const char *name;
        bool removed;
        CAFillMode fill;
        bool stays;
        double shownAfterEnd;
    };
    // The model alpha is 0.25 in every case. A removed fade shows the model again, and a kept fade
    // without fill stays listed but still shows 0.25. A kept fade filling forwards holds its end
    // value of 1.0.
    const Case cases[] = {
        {"removed", true, CAFillMode::Removed, false, 0.25},
        {"kept without fill", false, CAFillMode::Removed, true, 0.25},
        {"kept filling forwards", false, CAFillMode::Forwards, true, 1.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = UIView::create();
        view->setAlpha(0.25);
        auto fade = CABasicAnimation::animationWithKeyPath(QStringLiteral("opacity"));
        fade->setFromValue(0.0);
        fade->setToValue(1.0);
        fade->setDuration(2);
        fade->setRemovedOnCompletion(c.removed);
        fade->setFillMode(c.fill);
        bool finished = false;
        fade->setDidStop([&](bool f) { finished = f; });
        view->layer()->addAnimation(fade, QStringLiteral("fade"));
        // Halfway through a 2 s fade from 0 to 1, the presented alpha is 0.5.
        loop().advance(1);
        EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-9);
        // At 2.5 s the fade has passed its end, so it reports a finished stop whether or not it is
        // removed.
        loop().advance(1.5);
        EXPECT_TRUE(finished);
        EXPECT_EQ(view->layer()->animationForKey(QStringLiteral("fade")) != nullptr, c.stays);
        EXPECT_EQ(view->presentationAlpha(), c.shownAfterEnd);
    }
}

TEST_F(CALayerTest, ClipsToBoundsIsTheLayersMasksToBounds)
{
    auto view = UIView::create();
    // The flag is set on the view and cleared on the layer, which shows that both reach the same
    // state, and the layer's delegate is the view itself.
    view->setClipsToBounds(true);
    EXPECT_TRUE(view->layer()->masksToBounds());
    view->layer()->setMasksToBounds(false);
    EXPECT_FALSE(view->clipsToBounds());
    EXPECT_EQ(view->layer()->delegate(), view.get());
}

} // namespace
