#include "UITestSupport.h"

#include "platform/ui/UILabel.h"

#include <cmath>

namespace {

class UIViewHitTestTest : public UITestCase {};

TEST_F(UIViewHitTestTest, SkipsHiddenTransparentAndNonInteractiveSubtrees)
{
    struct Case {
        const char *name;
        std::function<void(UIView &)> configure;
        bool childHit;
    };
    const Case cases[] = {
        {"plain", [](UIView &) {}, true},
        {"hidden", [](UIView &v) { v.setHidden(true); }, false},
        {"alpha below 0.01", [](UIView &v) { v.setAlpha(0.009); }, false},
        {"alpha at 0.01", [](UIView &v) { v.setAlpha(0.01); }, true},
        {"interaction off", [](UIView &v) { v.setUserInteractionEnabled(false); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto root = UIView::create(CGRectMake(0, 0, 100, 100));
        auto child = UIView::create(CGRectMake(10, 10, 50, 50));
        auto grandchild = UIView::create(CGRectMake(5, 5, 10, 10));
        root->addSubview(child);
        child->addSubview(grandchild);
        c.configure(*child);
        // The grandchild would be hit, but a skipped child hides its whole subtree; the root takes the point.
        EXPECT_EQ(root->hitTest(CGPointMake(20, 20), nullptr), c.childHit ? grandchild : root);
        EXPECT_EQ(root->hitTest(CGPointMake(40, 40), nullptr), c.childHit ? child : root);
    }
}

TEST_F(UIViewHitTestTest, LastSubviewWinsAndOutOfBoundsPointsMissEvenVisibleChildren)
{
    auto root = UIView::create(CGRectMake(0, 0, 100, 100));
    auto below = UIView::create(CGRectMake(0, 0, 60, 60));
    auto above = UIView::create(CGRectMake(40, 40, 60, 60));
    root->addSubview(below);
    root->addSubview(above);
    EXPECT_EQ(root->hitTest(CGPointMake(50, 50), nullptr), above);
    EXPECT_EQ(root->hitTest(CGPointMake(10, 10), nullptr), below);
    root->bringSubviewToFront(below);
    EXPECT_EQ(root->hitTest(CGPointMake(50, 50), nullptr), below);

    // A child sticking out of its parent cannot be hit outside the parent's bounds (clipping or not).
    auto overhang = UIView::create(CGRectMake(90, 90, 50, 50));
    root->addSubview(overhang);
    EXPECT_EQ(root->hitTest(CGPointMake(95, 95), nullptr), overhang);
    EXPECT_EQ(root->hitTest(CGPointMake(120, 120), nullptr), nullptr);
    // Max edges are outside (half-open rectangles).
    EXPECT_EQ(root->hitTest(CGPointMake(100, 50), nullptr), nullptr);
}

TEST_F(UIViewHitTestTest, LabelsAndImageViewsLetTouchesThroughByDefault)
{
    auto root = UIView::create(CGRectMake(0, 0, 100, 100));
    auto label = UILabel::create(CGRectMake(0, 0, 100, 100));
    root->addSubview(label);
    EXPECT_EQ(root->hitTest(CGPointMake(50, 50), nullptr), root);
}

TEST_F(UIViewHitTestTest, ConvertsThroughBoundsOriginsAndTransforms)
{
    auto root = UIView::create(CGRectMake(0, 0, 320, 480));
    auto scrolled = UIView::create(CGRectMake(10, 20, 100, 100));
    scrolled->setBounds(CGRectMake(0, 50, 100, 100)); // content scrolled up by 50
    auto inner = UIView::create(CGRectMake(5, 60, 10, 10));
    root->addSubview(scrolled);
    scrolled->addSubview(inner);

    const CGPoint inRoot = inner->convertPointToView(CGPointMake(1, 2), root.get());
    EXPECT_EQ(inRoot, CGPointMake(10 + 5 + 1, 20 + 60 - 50 + 2));
    EXPECT_EQ(root->convertPointToView(inRoot, inner.get()), CGPointMake(1, 2));
    EXPECT_EQ(inner->convertPointFromView(inRoot, nullptr), CGPointMake(1, 2)); // null: the root of the tree
    EXPECT_EQ(inner->convertRectToView(CGRectMake(0, 0, 10, 10), root.get()), CGRectMake(15, 30, 10, 10));

    // A view turned a quarter turn about its centre: its top-left corner lands at its frame's top-right.
    auto turned = UIView::create(CGRectMake(200, 200, 40, 20));
    root->addSubview(turned);
    turned->setTransform(CGAffineTransformMakeRotation(M_PI / 2));
    const CGPoint corner = turned->convertPointToView(CGPointMake(0, 0), root.get());
    EXPECT_NEAR(corner.x, 230, 1e-9);
    EXPECT_NEAR(corner.y, 190, 1e-9);
    const CGPoint back = turned->convertPointFromView(corner, root.get());
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    // Hit testing follows the turned shape: (225, 195) is inside it, (205, 205) only inside the unturned frame.
    EXPECT_EQ(root->hitTest(CGPointMake(225, 195), nullptr), turned);
    EXPECT_EQ(root->hitTest(CGPointMake(205, 205), nullptr), root);
}

} // namespace
