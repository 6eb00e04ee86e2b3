/*
 * Tests view animations against the main run loop's virtual clock, which UITestCase::SetUp
 * switches on, so loop().advance(seconds) moves time exactly. Changes made inside an animation
 * block set the model values (alpha, frame, background colour) at once. The presentation values
 * move from the old value to the new one over the duration and are read after each advance. The
 * completion receives true when an animation runs out and false when a later animation of the same
 * property replaces it.
 */
#include "UITestSupport.h"

#include "platform/graphics/UIColor.h"

#include <vector>

namespace {

class UIViewAnimationTest : public UITestCase {};

TEST_F(UIViewAnimationTest, ModelChangesAtOncePresentationMovesCompletionRunsAtTheEnd)
{
    auto view = UIView::create(CGRectMake(0, 0, 100, 100));
    view->setAlpha(0);
    std::vector<bool> completions;
    // Linear curve, 0.5 s, no delay, so progress is elapsed time / 0.5.
    UIView::animateWithDuration(
        0.5, 0, UIViewAnimationOptionCurveLinear,
        [&] {
            view->setAlpha(1);
            view->setFrame(CGRectMake(100, 0, 200, 100));
        },
        [&](bool finished) { completions.push_back(finished); });

    EXPECT_EQ(view->alpha(), 1);
    EXPECT_EQ(view->frame(), CGRectMake(100, 0, 200, 100));
    EXPECT_EQ(view->presentationAlpha(), 0);
    EXPECT_EQ(view->presentationFrame(), CGRectMake(0, 0, 100, 100));

    // Halfway through: alpha 0→1 gives 0.5, x 0→100 gives 50, and width 100→200 gives 150.
    loop().advance(0.25);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-9);
    const CGRect mid = view->presentationFrame();
    EXPECT_NEAR(mid.origin.x, 50, 1e-9);
    EXPECT_NEAR(mid.size.width, 150, 1e-9);
    EXPECT_TRUE(completions.empty());

    loop().advance(0.25);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(view->presentationAlpha(), 1);
    EXPECT_EQ(view->presentationFrame(), view->frame());
    // When the animation finishes, the layer holds no animations and presentation matches the
    // model.
    EXPECT_FALSE(view->layer()->hasAnimations());
}

TEST_F(UIViewAnimationTest, DefaultCurveEasesInAndOut)
{
    auto view = UIView::create();
    view->setAlpha(0);
    // The short overload uses the default curve. At 0.1 of 1 s the alpha is below the linear 0.1,
    // and at the midpoint it is near 0.5.
    UIView::animateWithDuration(1.0, [&] { view->setAlpha(1); });
    loop().advance(0.1);
    EXPECT_LT(view->presentationAlpha(), 0.1);
    loop().advance(0.4);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-3);
}

TEST_F(UIViewAnimationTest, ReplacedAnimationFinishesFalseAndTheNewOneRunsFromTheModel)
{
    auto view = UIView::create();
    view->setAlpha(0);
    std::vector<QString> log;
    UIView::animateWithDuration(0.5, 0, UIViewAnimationOptionCurveLinear, [&] { view->setAlpha(1); },
                                [&](bool f) { log.push_back(QStringLiteral("first %1").arg(f)); });
    loop().advance(0.2);
    // This replaces the alpha animation 0.2 s in. The new one starts from the old model value 1,
    // not the 0.2 being shown. The first completion gets false on the next advance, and the second
    // gets true 0.5 s later.
    UIView::animateWithDuration(0.5, 0, UIViewAnimationOptionCurveLinear, [&] { view->setAlpha(0); },
                                [&](bool f) { log.push_back(QStringLiteral("second %1").arg(f)); });
    EXPECT_NEAR(view->presentationAlpha(), 1, 1e-9); // starts from the old model value, not the presentation
    loop().advance(0.01);
    EXPECT_EQ(log, std::vector<QString>{"first 0"});
    loop().advance(0.5);
    EXPECT_EQ(log, (std::vector<QString>{"first 0", "second 1"}));
}

TEST_F(UIViewAnimationTest, BeginFromCurrentStateStartsWherethePresentationIs)
{
    auto view = UIView::create();
    view->setAlpha(0);
    UIView::animateWithDuration(1, 0, UIViewAnimationOptionCurveLinear, [&] { view->setAlpha(1); }, nullptr);
    loop().advance(0.4);
    // With BeginFromCurrentState the new animation starts from the shown 0.4. Linear over 1 s
    // toward 0, after 0.5 s that gives 0.4 − 0.4 × 0.5 = 0.2.
    UIView::animateWithDuration(1, 0, UIViewAnimationOptionCurveLinear | UIViewAnimationOptionBeginFromCurrentState,
                                [&] { view->setAlpha(0); }, nullptr);
    EXPECT_NEAR(view->presentationAlpha(), 0.4, 1e-9);
    loop().advance(0.5);
    EXPECT_NEAR(view->presentationAlpha(), 0.2, 1e-9);
}

TEST_F(UIViewAnimationTest, TwoChangesInOneBlockMakeOneAnimationToTheLastValue)
{
    auto view = UIView::create();
    view->setAlpha(0);
    std::vector<bool> completions;
    UIView::animateWithDuration(
        1, 0, UIViewAnimationOptionCurveLinear,
        [&] {
            // Only the last value counts: one animation from 0 to 1, at 0.5 after half the time,
            // and one completion.
            view->setAlpha(0.5);
            view->setAlpha(1);
        },
        [&](bool f) { completions.push_back(f); });
    loop().advance(0.5);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-9);
    loop().advance(0.5);
    EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST_F(UIViewAnimationTest, CompletionWithoutChangesOrAnimationsRunsOnTheNextTurn)
{
    struct Case {
        const char *name;
        std::function<void(UIView &)> changes;
        double duration;
    };
    // In each case no animation is created: no change, zero duration, or the change made with
    // animations off. The completion still runs with true, never inside the call, and advance(0)
    // is enough for it to run.
    const Case cases[] = {
        {"no change", [](UIView &) {}, 0.5},
        {"zero duration", [](UIView &v) { v.setAlpha(0.3); }, 0},
        {"animations disabled",
         [](UIView &v) { UIView::performWithoutAnimation([&] { v.setAlpha(0.3); }); }, 0.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = UIView::create();
        int ran = 0;
        bool finished = false;
        UIView::animateWithDuration(c.duration, [&] { c.changes(*view); },
                                    [&](bool f) {
                                        ++ran;
                                        finished = f;
                                    });
        EXPECT_EQ(ran, 0); // never inside the call
        EXPECT_FALSE(view->layer()->hasAnimations());
        loop().advance(0);
        EXPECT_EQ(ran, 1);
        EXPECT_TRUE(finished);
    }
}

TEST_F(UIViewAnimationTest, DelayHoldsTheOldValueAndCompletionRunsInTrackingModeToo)
{
    auto view = UIView::create();
    view->setAlpha(0);
    bool done = false;
    // Delay 1 s, then 0.5 s. At 0.9 the delay still holds 0. At 1.25 the animation is 0.25 into
    // 0.5, giving 0.5. At 1.5 it completes, while the loop is in Tracking mode.
    UIView::animateWithDuration(0.5, 1.0, UIViewAnimationOptionCurveLinear, [&] { view->setAlpha(1); },
                                [&](bool) { done = true; });
    loop().setCurrentMode(NSRunLoopMode::Tracking);
    loop().advance(0.9);
    EXPECT_EQ(view->presentationAlpha(), 0);
    loop().advance(0.35);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-9);
    EXPECT_FALSE(done);
    loop().advance(0.25);
    EXPECT_TRUE(done);
    // Put the loop back in the default mode once the test is done.
    loop().setCurrentMode(NSRunLoopMode::Default);
}

TEST_F(UIViewAnimationTest, BackgroundColourBlendsItsComponents)
{
    auto view = UIView::create();
    view->setBackgroundColor(UIColor::blackColor());
    UIView::animateWithDuration(1, 0, UIViewAnimationOptionCurveLinear,
                                [&] { view->setBackgroundColor(UIColor::whiteColor()); }, nullptr);
    // Red halfway between black and white is 0.5, and alpha stays 1 at both ends. The model is
    // already white.
    EXPECT_TRUE(view->backgroundColor()->isEqual(UIColor::whiteColor()));
    loop().advance(0.5);
    double r = -1, a = -1;
    ASSERT_TRUE(view->presentationBackgroundColor()->getRed(&r, nullptr, nullptr, &a));
    EXPECT_NEAR(r, 0.5, 1e-9);
    EXPECT_NEAR(a, 1, 1e-9);
}

TEST_F(UIViewAnimationTest, RunningAnimationHoldsItsViewUntilTheEnd)
{
    std::weak_ptr<UIView> weak;
    bool completed = false;
    {
        auto view = UIView::create();
        weak = view;
        // The view's only strong reference ends with this scope. The animation keeps it alive
        // until it completes at 0.5 s, and it is released after that.
        UIView::animateWithDuration(0.5, [&] { view->setAlpha(0); }, [&](bool) { completed = true; });
    }
    loop().advance(0.4);
    EXPECT_FALSE(weak.expired());
    loop().advance(0.2);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(weak.expired());
}

TEST_F(UIViewAnimationTest, AnimationsDisabledChangeTheModelOnly)
{
    auto view = UIView::create();
    // Animations are switched off for everyone, so they are turned back on straight after the
    // call. The change lands in presentation at once.
    UIView::setAnimationsEnabled(false);
    UIView::animateWithDuration(1, [&] { view->setAlpha(0.2); });
    UIView::setAnimationsEnabled(true);
    EXPECT_EQ(view->presentationAlpha(), 0.2);
    EXPECT_FALSE(view->layer()->hasAnimations());
}

} // namespace
