/*
 * Tests autoresizing and layout passes. When a superview's size changes, each subview spreads the
 * change over the parts its mask marks flexible, in proportion to their current sizes.
 * setNeedsLayout marks a view, and the next run-loop turn calls layoutSubviews once, parents
 * before children. layoutIfNeeded runs a pending layout at once. CountingView counts its
 * layoutSubviews calls and can run a hook during layout.
 */
#include "UITestSupport.h"

namespace {

class UIViewLayoutTest : public UITestCase {};

TEST_F(UIViewLayoutTest, AutoresizingDistributesTheChangeOverFlexibleParts)
{
    // Superview 100 x 100 grows to 200 x 150; the child starts at (10, 20, 30, 40): left margin 10, width 30,
    // right margin 60; top margin 20, height 40, bottom margin 40.
    struct Case {
        const char *name;
        UIViewAutoresizing mask;
        CGRect expected;
    };
    // Single parts take the whole change. Width +100 gives 130, left +100 gives x 110, and a
    // flexible right margin shows no change in the frame. Height +50 gives 90, and top +50 gives y
    // 70.
    const Case cases[] = {
        {"none", UIViewAutoresizingNone, CGRectMake(10, 20, 30, 40)},
        {"flexible width", UIViewAutoresizingFlexibleWidth, CGRectMake(10, 20, 130, 40)},
        {"flexible left", UIViewAutoresizingFlexibleLeftMargin, CGRectMake(110, 20, 30, 40)},
        {"flexible right", UIViewAutoresizingFlexibleRightMargin, CGRectMake(10, 20, 30, 40)},
        {"flexible height", UIViewAutoresizingFlexibleHeight, CGRectMake(10, 20, 30, 90)},
        {"flexible top", UIViewAutoresizingFlexibleTopMargin, CGRectMake(10, 70, 30, 40)},
        // Left 10 and right 60 share 100 as 1:6.
        {"left and right", UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin,
         CGRectMake(10 + 100.0 / 7, 20, 30, 40)},
        // Left 10 and width 30 share 100 as 1:3.
        {"left and width", UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleWidth,
         CGRectMake(35, 20, 105, 40)},
        // All three parts: 10, 30, 60 out of 100.
        {"all horizontal",
         UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleWidth |
             UIViewAutoresizingFlexibleRightMargin,
         CGRectMake(20, 20, 60, 40)},
        {"width and height", UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight,
         CGRectMake(10, 20, 130, 90)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = UIView::create(CGRectMake(0, 0, 100, 100));
        auto child = UIView::create(CGRectMake(10, 20, 30, 40));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // Changing the parent's size from 100×100 to 200×150 is what resizes the child.
        parent->setFrame(CGRectMake(0, 0, 200, 150));
        const CGRect f = child->frame();
        EXPECT_NEAR(f.origin.x, c.expected.origin.x, 1e-9);
        EXPECT_NEAR(f.origin.y, c.expected.origin.y, 1e-9);
        EXPECT_NEAR(f.size.width, c.expected.size.width, 1e-9);
        EXPECT_NEAR(f.size.height, c.expected.size.height, 1e-9);
    }
}

TEST_F(UIViewLayoutTest, AutoresizingReachesGrandchildrenAndCanBeSwitchedOff)
{
    auto parent = UIView::create(CGRectMake(0, 0, 100, 100));
    auto child = UIView::create(CGRectMake(0, 0, 100, 100));
    auto grandchild = UIView::create(CGRectMake(0, 0, 100, 10));
    child->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    grandchild->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    parent->addSubview(child);
    child->addSubview(grandchild);
    // The child's width grows by 220 to 320, and that size change in turn widens the grandchild to
    // 320.
    parent->setBounds(CGRectMake(0, 0, 320, 100));
    EXPECT_EQ(grandchild->frame().size.width, 320);

    parent->setAutoresizesSubviews(false);
    parent->setBounds(CGRectMake(0, 0, 100, 100));
    // With autoresizing switched off on the parent, the child keeps the 320 it had.
    EXPECT_EQ(child->frame().size.width, 320);
}

class CountingView : public UIView {
public:
    // Creation is two steps, make then initWithFrame, the same way Fixed is built further down.
    static std::shared_ptr<CountingView> create(CGRect frame)
    {
        auto v = NSObject::make<CountingView>();
        v->initWithFrame(frame);
        return v;
    }
    // Counts every layout pass and then runs the test's hook, if one is set.
    void layoutSubviews() override
    {
        ++layouts;
        if (onLayout)
            onLayout();
    }
    int layouts = 0;
    std::function<void()> onLayout;
};

TEST_F(UIViewLayoutTest, LayoutRunsOncePerRequestOnTheRunLoopTurn)
{
    auto window = makeWindow();
    auto parent = CountingView::create(CGRectMake(0, 0, 100, 100));
    auto child = CountingView::create(CGRectMake(0, 0, 50, 50));
    window->addSubview(parent);
    parent->addSubview(child);
    // Adding the views to the window leads to one layout of each on the next turn.
    loop().runPending();
    EXPECT_EQ(parent->layouts, 1);
    EXPECT_EQ(child->layouts, 1);

    loop().runPending(); // nothing asked: nothing runs
    EXPECT_EQ(parent->layouts, 1);

    // Two requests are merged into one pass, and only the marked child lays out.
    child->setNeedsLayout();
    child->setNeedsLayout();
    loop().advance(0.01);
    EXPECT_EQ(parent->layouts, 1);
    EXPECT_EQ(child->layouts, 2);

    parent->setFrame(CGRectMake(0, 0, 200, 100)); // a size change asks for layout
    // Runs the pending layout now, without turning the loop.
    parent->layoutIfNeeded();
    EXPECT_EQ(parent->layouts, 2);
    parent->setFrame(CGRectMake(10, 10, 200, 100)); // a move does not
    parent->layoutIfNeeded();
    EXPECT_EQ(parent->layouts, 2);
}

TEST_F(UIViewLayoutTest, ParentsLayOutBeforeChildrenSoChildrenSeeTheirNewFrames)
{
    auto window = makeWindow();
    auto parent = CountingView::create(CGRectMake(0, 0, 100, 100));
    auto child = CountingView::create(CGRectZero);
    window->addSubview(parent);
    parent->addSubview(child);
    // The parent sets the child's frame from its own width. The child seeing 100×10 in its own
    // layout shows that the parent ran first.
    parent->onLayout = [&] { child->setFrame(CGRectMake(0, 0, parent->bounds().size.width, 10)); };
    CGSize seen{};
    child->onLayout = [&] { seen = child->bounds().size; };
    loop().runPending();
    EXPECT_EQ(seen, CGSizeMake(100, 10));
}

TEST_F(UIViewLayoutTest, SizeToFitKeepsTheOrigin)
{
    class Fixed : public UIView {
    public:
        // Always answers 33×44, so sizeToFit gives that size while keeping the origin (5,6). A
        // plain view's frame is left as it was.
        CGSize sizeThatFits(CGSize) const override { return {33, 44}; }
    };
    auto view = NSObject::make<Fixed>();
    view->initWithFrame(CGRectMake(5, 6, 1, 1));
    view->sizeToFit();
    EXPECT_EQ(view->frame(), CGRectMake(5, 6, 33, 44));
    auto plain = UIView::create(CGRectMake(1, 2, 3, 4));
    plain->sizeToFit();
    EXPECT_EQ(plain->frame(), CGRectMake(1, 2, 3, 4));
}

} // namespace
