/*
 * Exercises a scroll view placed in a window. The tests cover dragging, tapping through to a
 * control in the content, clamping to content and insets, animated offsets, and re-layout after
 * offset changes. The fixture puts a 320×400 view at window y 64 over 1000 points of content, with
 * a control at content y 100. The control's tap and cancel actions append to events. Delegate logs
 * scroll callbacks with the offset and whether the run loop was in tracking mode. Touches are in
 * window coordinates, so window y = 64 + content y − offset y.
 */
#include "UITestSupport.h"

#include "platform/ui/UIControl.h"
#include "platform/ui/UIScrollView.h"

#include <QStringList>

namespace {

// Logs each callback. "begin 1" means the run loop was in tracking mode when dragging began.
class Delegate : public NSObject, public UIScrollViewDelegate {
public:
    void scrollViewDidScroll(UIScrollView &s) override
    {
        log.append(QStringLiteral("scroll %1").arg(s.contentOffset().y));
    }
    void scrollViewWillBeginDragging(UIScrollView &) override
    {
        log.append(QStringLiteral("begin %1").arg(NSRunLoop::mainRunLoop().currentMode() ==
                                                  NSRunLoopMode::Tracking));
    }
    void scrollViewDidEndDragging(UIScrollView &, bool) override { log.append("end"); }
    void scrollViewDidEndScrollingAnimation(UIScrollView &) override { log.append("animationEnd"); }
    QStringList log;
};

class UIScrollViewTest : public UITestCase {
protected:
    void SetUp() override
    {
        UITestCase::SetUp();
        window = makeWindow();
        scroll = UIScrollView::create(CGRectMake(0, 64, 320, 400));
        scroll->setContentSize(CGSizeMake(320, 1000));
        delegate = NSObject::make<Delegate>();
        scroll->setDelegate(delegate);
        window->addSubview(scroll);
        button = UIControl::create(CGRectMake(0, 100, 320, 44)); // content coordinates
        scroll->addSubview(button);
        // Taps and cancels are recorded separately, so a drag can be shown to cancel the control
        // without tapping it.
        button->addTarget(nullptr, {}, [this](NSObject *, UIControl &, UIEvent *) { events.append("tap"); },
                          UIControlEventTouchUpInside);
        button->addTarget(nullptr, {}, [this](NSObject *, UIControl &, UIEvent *) { events.append("cancel"); },
                          UIControlEventTouchCancel);
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIScrollView> scroll;
    std::shared_ptr<Delegate> delegate;
    std::shared_ptr<UIControl> button;
    QStringList events;
};

TEST_F(UIScrollViewTest, DragMovesTheOffsetInTrackingModeAndCancelsTheTouchedControl)
{
    auto touch = press(CGPointMake(100, 64 + 120)); // on the button
    EXPECT_TRUE(button->isHighlighted());
    move(touch, CGPointMake(100, 64 + 115)); // below the threshold: still a tap
    EXPECT_EQ(scroll->contentOffset(), CGPointZero);
    EXPECT_EQ(loop().currentMode(), NSRunLoopMode::Default);

    move(touch, CGPointMake(100, 64 + 20)); // 100 points up
    EXPECT_EQ(loop().currentMode(), NSRunLoopMode::Tracking);
    EXPECT_TRUE(scroll->isDragging());
    // The offset is measured from the press point, so the five points moved under the threshold
    // still count: 184 − 84 = 100.
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 100));
    // Starting the drag sends the touched control a cancel.
    EXPECT_EQ(events, QStringList({"cancel"}));
    EXPECT_FALSE(button->isHighlighted());

    release(touch, CGPointMake(100, 64 + 10));
    // Releasing at y 74 adds the last 10 points, giving 110.
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 110));
    EXPECT_EQ(loop().currentMode(), NSRunLoopMode::Default);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_EQ(events, QStringList({"cancel"})); // no tap after the drag
    // There is one scroll callback per move after dragging starts; the move under the threshold
    // produced none.
    EXPECT_EQ(delegate->log, QStringList({"begin 1", "scroll 100", "scroll 110", "end"}));
}

TEST_F(UIScrollViewTest, ShortTouchIsATapOnTheContentBelowTheOffset)
{
    scroll->setContentOffset(CGPointMake(0, 50));
    tap(CGPointMake(100, 64 + 100 - 50 + 10)); // the button's content y 110, now 50 higher on screen
    EXPECT_EQ(events, QStringList({"tap"}));
}

TEST_F(UIScrollViewTest, DragIsClampedToTheContentAndItsInsets)
{
    scroll->setContentInset(UIEdgeInsetsMake(10, 0, 20, 0));
    auto touch = press(CGPointMake(100, 300));
    move(touch, CGPointMake(100, 400)); // pulling down past the top
    // Pulled down 100 points, but the top inset of 10 limits the offset to −10.
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, -10));
    move(touch, CGPointMake(100, -2000)); // far up past the bottom
    // The bottom limit is content height plus bottom inset minus view height: 1000 + 20 − 400 =
    // 620.
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 1000 + 20 - 400));
    release(touch);

    // Content that fits does not drag at all (no bounce asked for).
    scroll->setContentSize(CGSizeMake(320, 300));
    scroll->setContentInset(UIEdgeInsetsZero);
    scroll->setContentOffset(CGPointZero);
    touch = press(CGPointMake(100, 300));
    move(touch, CGPointMake(100, 200));
    EXPECT_FALSE(scroll->isDragging());
    release(touch);
    scroll->setAlwaysBounceVertical(true);
    touch = press(CGPointMake(100, 300));
    move(touch, CGPointMake(100, 200));
    EXPECT_TRUE(scroll->isDragging());
    // With alwaysBounceVertical the drag begins, but the offset stays at zero since the content
    // has no room to move.
    EXPECT_EQ(scroll->contentOffset(), CGPointZero);
    release(touch);
}

TEST_F(UIScrollViewTest, ScrollDisabledLeavesTouchesToTheContent)
{
    scroll->setScrollEnabled(false);
    auto touch = press(CGPointMake(100, 64 + 120));
    move(touch, CGPointMake(100, 64 + 20));
    release(touch, CGPointMake(100, 64 + 121));
    EXPECT_EQ(scroll->contentOffset(), CGPointZero);
    // With scrolling off, the touch ends inside the control after its wander and still counts as a
    // tap.
    EXPECT_EQ(events, QStringList({"tap"}));
}

TEST_F(UIScrollViewTest, BoundsOriginIsTheOffsetAndAnimatedScrollEndsOnTheRunLoop)
{
    scroll->setContentOffset(CGPointMake(0, 30));
    EXPECT_EQ(scroll->bounds().origin, CGPointMake(0, 30));
    // Content y 100 shows at window y 64 + 100 − 30 = 134.
    EXPECT_EQ(button->convertPointToView(CGPointZero, window.get()), CGPointMake(0, 64 + 100 - 30));

    delegate->log.clear();
    scroll->setContentOffset(CGPointMake(0, 130), true);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 130)); // the model moves at once
    // The presentation bounds start from the old origin and move there over time.
    EXPECT_EQ(scroll->presentationBounds().origin, CGPointMake(0, 30));
    loop().advance(0.15);
    EXPECT_GT(scroll->presentationBounds().origin.y, 30);
    EXPECT_LT(scroll->presentationBounds().origin.y, 130);
    // By 0.35 seconds the animation has ended: one scroll callback with the final offset, then
    // animationEnd.
    loop().advance(0.2);
    EXPECT_EQ(delegate->log, QStringList({"scroll 130", "animationEnd"}));

    scroll->scrollRectToVisible(CGRectMake(0, 900, 10, 50), false);
    // The rect's bottom, 950, is brought to the view's bottom edge: 950 − 400 = 550.
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 550));
    scroll->scrollRectToVisible(CGRectMake(0, 10, 10, 50), false);
    // A rect above the visible area is brought to the top edge, giving offset 10.
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 10));
}

// Counts layout passes, to show that an offset change schedules one.
class TilingScrollView : public UIScrollView {
public:
    void layoutSubviews() override { ++layouts; }
    int layouts = 0;
};

TEST_F(UIScrollViewTest, OffsetChangesAskSubclassesToLayOutAgain)
{
    auto tiling = NSObject::make<TilingScrollView>();
    tiling->initWithFrame(CGRectMake(0, 0, 100, 100));
    tiling->setContentSize(CGSizeMake(100, 1000));
    window->addSubview(tiling);
    // Runs the first layout, so the count taken next starts after it.
    loop().runPending();
    const int before = tiling->layouts;
    tiling->setContentOffset(CGPointMake(0, 40));
    loop().runPending();
    // One offset change brings exactly one more layout on the next run-loop pass.
    EXPECT_EQ(tiling->layouts, before + 1);
}

} // namespace
