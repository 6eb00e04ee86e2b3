/*
 * Tests the bar toast view: its look when made, and a removal scheduled two seconds after each
 * time it is added to a superview. It also tests the cancelling of those removals when the bar
 * takes itself out, and removal on a touch. The fixture from FrameTestCase provides the run loop
 * that fires scheduled removals, plus the window and tap that deliver touches.
 */
#include "uikit/ViewToast.h"

#include "FrameTestCase.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"

#include <utility>

namespace {

class ViewToastTest : public FrameTestCase {};

TEST_F(ViewToastTest, LookOfANewBar)
{
    const auto bar = ViewToast::create(CGRectMake(0, 10, 320, 40));
    EXPECT_TRUE(bar->backgroundColor()->isEqual(UIColor::colorWithRed(128 / 255.0, 128 / 255.0, 128 / 255.0, 0.9)));
    const auto &label = bar->toastLabe();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->superview(), bar);
    // The label's frame comes from the frame passed at creation and does not follow the bar's
    // later frame changes.
    EXPECT_EQ(label->frame(), CGRectMake(0, 0, 320, 40));
    EXPECT_TRUE(label->backgroundColor()->isEqual(UIColor::clearColor()));
    EXPECT_TRUE(label->font()->isEqual(*UIFont::boldSystemFontOfSize(14)));
    EXPECT_TRUE(label->textColor()->isEqual(UIColor::whiteColor()));
    EXPECT_TRUE(label->shadowColor()->isEqual(UIColor::blackColor()));
    EXPECT_EQ(label->shadowOffset(), CGSizeMake(0, 1));
    EXPECT_EQ(label->textAlignment(), NSTextAlignmentCenter);
    EXPECT_EQ(label->numberOfLines(), 1);
    EXPECT_EQ(label->lineBreakMode(), NSLineBreakByTruncatingTail);

    bar->setFrame(CGRectMake(0, 0, 100, 80));
    EXPECT_EQ(label->frame(), CGRectMake(0, 0, 320, 40)) << "the label keeps the size the bar had when made";
}

TEST_F(ViewToastTest, EveryMoveSchedulesARemovalTwoSecondsLater)
{
    auto first = UIView::create(CGRectMake(0, 0, 320, 100));
    auto second = UIView::create(CGRectMake(0, 0, 320, 100));
    auto bar = ViewToast::create(CGRectMake(0, 0, 320, 40));
    first->addSubview(bar);
    loop().advance(1.5);
    second->addSubview(bar); // a move: the removal of the first add still comes at 2.0
    loop().advance(0.5);
    // At 2.0 s the removal from the first add has run, even though the bar moved at 1.5 s.
    EXPECT_EQ(bar->superview(), nullptr);

    // A scheduled removal holds the bar until it runs; one that finds no superview does nothing.
    std::weak_ptr<ViewToast> weak = bar;
    first->addSubview(bar);
    bar->removeFromSuperview();
    bar.reset();
    EXPECT_FALSE(weak.expired()) << "leaving the superview scheduled one more removal";
    loop().advance(2);
    EXPECT_TRUE(weak.expired());
}

TEST_F(ViewToastTest, OwnRemovalCancelsTheScheduledOnes)
{
    const std::pair<const char *, void (*)(const std::shared_ptr<ViewToast> &)> removals[] = {
        {"as a bar", [](const std::shared_ptr<ViewToast> &bar) { bar->removeFromSuperview(); }},
        {"as a view", [](const std::shared_ptr<ViewToast> &bar) { static_cast<UIView &>(*bar).removeFromSuperview(); }},
    };
    // Each way of removing is tried, one through a UIView reference, so the cancel must happen
    // whichever static type the call goes through.
    for (const auto &[name, remove] : removals) {
        SCOPED_TRACE(name);
        auto host = UIView::create(CGRectMake(0, 0, 320, 100));
        auto bar = ViewToast::create(CGRectMake(0, 0, 320, 40));
        host->addSubview(bar); // removal due 2.0 later
        loop().advance(1);
        // Taking the bar out at 1 s cancels the removal due at 2 s, which the check at 2.5 s
        // shows.
        remove(bar);
        loop().advance(0.5);
        host->addSubview(bar); // removal due 2.0 later
        loop().advance(1);
        EXPECT_EQ(bar->superview(), host) << "the removal of the first add was cancelled";
        loop().advance(1);
        EXPECT_EQ(bar->superview(), nullptr);
    }
}

TEST_F(ViewToastTest, TouchEndingOnTheBarRemovesItAtOnce)
{
    auto window = makeWindow();
    auto bar = ViewToast::create(CGRectMake(0, 100, 320, 40));
    window->addSubview(bar);
    loop().advance(0.5);
    // The tap at (160, 120) falls inside the bar, which spans y 100 to 140, and removes it at
    // once.
    tap(CGPointMake(160, 120));
    EXPECT_EQ(bar->superview(), nullptr);
}

} // namespace
