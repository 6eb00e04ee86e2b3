/*
 * Tests the view geometry helpers. These cover readers of the frame's fields and corners, setters
 * and adders that change one field or pair and keep the rest, and animated setters. They also
 * cover neighbour rectangles beside a view and a rectangle centred in the view's bounds. An
 * animated setter changes the model frame at once and animates only what is shown; the fixture's
 * run loop is advanced to move that animation on.
 */
#include "uikit/UIViewExtension.h"

#include "FrameTestCase.h"

namespace UVE = UIViewExtension;

namespace {

class UIViewExtensionGeometryTest : public FrameTestCase {};

TEST_F(UIViewExtensionGeometryTest, ReadersAndCornersOfAZeroFrame)
{
    auto view = UIView::create();
    EXPECT_EQ(UVE::width(*view), 0);
    EXPECT_EQ(UVE::height(*view), 0);
    EXPECT_EQ(UVE::originX(*view), 0);
    EXPECT_EQ(UVE::originY(*view), 0);
    EXPECT_EQ(UVE::size(*view), CGSizeZero);
    EXPECT_EQ(UVE::origin(*view), CGPointZero);
    // With a zero frame, all four corners coincide at the origin.
    EXPECT_EQ(UVE::originTopRight(*view), CGPointZero);
    EXPECT_EQ(UVE::originBottomLeft(*view), CGPointZero);
    EXPECT_EQ(UVE::originBottomRight(*view), CGPointZero);
}

TEST_F(UIViewExtensionGeometryTest, ReadersAndCornersOfAFrame)
{
    auto view = UIView::create(CGRectMake(20, 64, 70, 45));
    EXPECT_EQ(UVE::width(*view), 70);
    EXPECT_EQ(UVE::height(*view), 45);
    EXPECT_EQ(UVE::originX(*view), 20);
    EXPECT_EQ(UVE::originY(*view), 64);
    EXPECT_EQ(UVE::size(*view), CGSizeMake(70, 45));
    EXPECT_EQ(UVE::origin(*view), CGPointMake(20, 64));
    // The corners add width and height to the origin: 20+70 = 90 on the right and 64+45 = 109 at
    // the bottom.
    EXPECT_EQ(UVE::originTopRight(*view), CGPointMake(90, 64));
    EXPECT_EQ(UVE::originBottomLeft(*view), CGPointMake(20, 109));
    EXPECT_EQ(UVE::originBottomRight(*view), CGPointMake(90, 109));
}

TEST_F(UIViewExtensionGeometryTest, SettersAndAddersReplaceOneFieldOrPair)
{
    using Change = std::function<void(UIView &)>;
    // Each case starts from a new view at (10, 20, 100, 30) and gives one change plus the whole
    // frame expected after it. For example, addHeight -10 gives 30-10 = 20 with y unchanged, and
    // addOriginX -15 gives 10-15 = -5.
    const struct {
        const char *what;
        Change change;
        CGRect frame;
    } cases[] = {
        {"setHeight", [](UIView &v) { UVE::setHeight(v, 50); }, {{10, 20}, {100, 50}}},
        {"setWidth", [](UIView &v) { UVE::setWidth(v, 40); }, {{10, 20}, {40, 30}}},
        {"setOriginX", [](UIView &v) { UVE::setOriginX(v, -5); }, {{-5, 20}, {100, 30}}},
        {"setOriginY", [](UIView &v) { UVE::setOriginY(v, 64); }, {{10, 64}, {100, 30}}},
        {"setSize", [](UIView &v) { UVE::setSize(v, {7, 8}); }, {{10, 20}, {7, 8}}},
        {"setOrigin", [](UIView &v) { UVE::setOrigin(v, {1, 2}); }, {{1, 2}, {100, 30}}},
        {"addHeight -10 keeps the top edge", [](UIView &v) { UVE::addHeight(v, -10); }, {{10, 20}, {100, 20}}},
        {"addWidth", [](UIView &v) { UVE::addWidth(v, 5); }, {{10, 20}, {105, 30}}},
        {"addOriginX -15 keeps the size", [](UIView &v) { UVE::addOriginX(v, -15); }, {{-5, 20}, {100, 30}}},
        {"addOriginY", [](UIView &v) { UVE::addOriginY(v, 4); }, {{10, 24}, {100, 30}}},
    };
    for (const auto &c : cases) {
        auto view = UIView::create(CGRectMake(10, 20, 100, 30));
        c.change(*view);
        EXPECT_EQ(view->frame(), c.frame) << c.what;
        // Without the animate flag, the helpers change the frame without adding any layer
        // animation.
        EXPECT_FALSE(view->layer()->hasAnimations()) << c.what << " is not animated";
    }
}

TEST_F(UIViewExtensionGeometryTest, AnimatedSetterEndsWhereThePlainOneDoesAndReadsTheNewValueAtOnce)
{
    auto plain = UIView::create(CGRectMake(0, 0, 100, 30));
    auto animated = UIView::create(CGRectMake(0, 0, 100, 30));
    UVE::setWidth(*plain, 200, false);
    UVE::setWidth(*animated, 200, true);
    EXPECT_EQ(UVE::width(*animated), 200) << "the model value changes at once";
    EXPECT_EQ(animated->frame(), plain->frame());
    EXPECT_TRUE(animated->layer()->hasAnimations());
    // The shown frame still starts at the old width, 100, while the model already reads 200.
    EXPECT_EQ(animated->presentationFrame().size.width, 100);

    // At 0.15 s, half of the 0.3 s animation, the shown width lies strictly between the two
    // values. The further 0.16 s takes it past the end.
    loop().advance(0.15);
    const double midway = animated->presentationFrame().size.width;
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 200);
    loop().advance(0.16);
    EXPECT_EQ(animated->presentationFrame(), plain->frame()) << "over after 0.3 s";
}

TEST_F(UIViewExtensionGeometryTest, TwoAnimatedSettersOnDifferentFieldsBothTakeEffect)
{
    auto view = UIView::create(CGRectMake(0, 0, 100, 30));
    // These are two animations on different fields in a row. The second must not undo the first,
    // so the model keeps both y 64 and height 60.
    UVE::setHeight(*view, 60, true);
    UVE::setOriginY(*view, 64, true);
    EXPECT_EQ(view->frame(), CGRectMake(0, 64, 100, 60));
    UVE::setSize(*view, {10, 10}, true);
    UVE::setOrigin(*view, {5, 5}, true);
    UVE::setOriginX(*view, 7, true);
    EXPECT_EQ(view->frame(), CGRectMake(7, 5, 10, 10));
    // After 0.5 s every animation has ended, and the shown frame equals the model frame.
    loop().advance(0.5);
    EXPECT_EQ(view->presentationFrame(), CGRectMake(7, 5, 10, 10));
}

TEST_F(UIViewExtensionGeometryTest, NeighbourRectangles)
{
    auto view = UIView::create(CGRectMake(10, 20, 100, 30));
    // Neighbour rectangles share the view's edge. The bottom one starts at y 20+30 = 50, the top
    // one at 20-40 = -20, the left one at x 10-40 = -30 and the right one at 10+100 = 110. The
    // optional third argument adds a gap: for example, 50+5 = 55 below and -20-5 = -25 above.
    EXPECT_EQ(UVE::rectForAddViewBottom(*view, 40), CGRectMake(10, 50, 100, 40));
    EXPECT_EQ(UVE::rectForAddViewTop(*view, 40), CGRectMake(10, -20, 100, 40));
    EXPECT_EQ(UVE::rectForAddViewLeft(*view, 40), CGRectMake(-30, 20, 40, 30));
    EXPECT_EQ(UVE::rectForAddViewRight(*view, 40), CGRectMake(110, 20, 40, 30));
    EXPECT_EQ(UVE::rectForAddViewBottom(*view, 40, 5), CGRectMake(10, 55, 100, 40));
    EXPECT_EQ(UVE::rectForAddViewTop(*view, 40, 5), CGRectMake(10, -25, 100, 40));
    EXPECT_EQ(UVE::rectForAddViewLeft(*view, 40, 5), CGRectMake(-35, 20, 40, 30));
    EXPECT_EQ(UVE::rectForAddViewRight(*view, 40, 5), CGRectMake(115, 20, 40, 30));
}

TEST_F(UIViewExtensionGeometryTest, CentredRectangleIsInTheViewsOwnCoordinates)
{
    auto superview = UIView::create(CGRectMake(0, 0, 320, 568));
    auto view = UIView::create(CGRectMake(50, 70, 100, 40));
    superview->addSubview(view);
    // The rectangle is centred in the bounds, not the frame: (100-20)/2 = 40 and (40-10)/2 = 15.
    // This holds regardless of the origin (50, 70) or the superview.
    EXPECT_EQ(UVE::rectForCenterofSize(*view, {20, 10}), CGRectMake(40, 15, 20, 10));
    // A size larger than the view overhangs both sides equally: (100-140)/2 = -20.
    EXPECT_EQ(UVE::rectForCenterofSize(*view, {140, 60}), CGRectMake(-20, -10, 140, 60)) << "overhangs equally";
    UVE::setOrigin(*view, {200, 300});
    // Moving the view changes nothing, since only the bounds are used.
    EXPECT_EQ(UVE::rectForCenterofSize(*view, {20, 10}), CGRectMake(40, 15, 20, 10));
}

} // namespace
