/*
 * Tests the view utilities: the bar toast shown at the top of a view or at a point, its reuse
 * through a tag lookup, and its timed and touch removal. It also tests class filtering of direct
 * subviews, a depth-first tag search, and a walk that asks subviews to cancel image downloads. The
 * fixture places a 320 by 300 view at y 64 inside a window, so taps in window coordinates reach
 * it. A bar fades in over 0.3 s and is removed two seconds after it is added, later if the run
 * loop is tracking.
 */
#include "uikit/UIViewExtension.h"

#include "FrameTestCase.h"

#include "uikit/ViewToast.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

#include <QStringList>

namespace {

class UIViewExtensionUtilitiesTest : public FrameTestCase {
protected:
    void SetUp() override
    {
        FrameTestCase::SetUp();
        window = makeWindow();
        view = UIView::create(CGRectMake(0, 64, 320, 300));
        window->addSubview(view);
    }
    // The bar toasts among the view's direct subviews.
    std::vector<std::shared_ptr<ViewToast>> barsIn(const UIView &v) const
    {
        std::vector<std::shared_ptr<ViewToast>> bars;
        // Only direct subviews whose dynamic type is ViewToast are counted; other views with the
        // bar tag are not.
        for (const auto &s : v.subviews())
            if (auto bar = std::dynamic_pointer_cast<ViewToast>(s))
                bars.push_back(bar);
        return bars;
    }
    std::shared_ptr<ViewToast> onlyBar() const
    {
        const auto bars = barsIn(*view);
        // A failed count check still returns the first bar if there is one, or null, so the
        // caller's ASSERT decides whether to go on.
        EXPECT_EQ(bars.size(), 1u);
        return bars.empty() ? nullptr : bars.front();
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> view;
};

TEST_F(UIViewExtensionUtilitiesTest, BarToastAtTheTopFadesInAndLeavesAfterTwoSeconds)
{
    // This extra subview is added first, so the test can show that the bar goes above the existing
    // subviews.
    view->addSubview(UIView::create(CGRectMake(0, 0, 50, 50)));
    UIViewExtension::showToastAtTopWithTitle(*view, QStringLiteral("已复制"));
    const auto bar = onlyBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(view->subviews().back(), bar) << "topmost";
    // At the top, the bar spans the view's width of 320 with height 40, at the view's own (0, 0).
    EXPECT_EQ(bar->frame(), CGRectMake(0, 0, 320, 40));
    EXPECT_EQ(bar->tag(), UIViewExtension::kBarToastTag);
    EXPECT_EQ(UIViewExtension::kBarToastTag, 0x95E4A1);
    EXPECT_EQ(bar->toastLabe()->text(), QStringLiteral("已复制"));
    // The model alpha is 1 at once; only the shown alpha starts at 0 and rises over 0.3 s.
    EXPECT_EQ(bar->alpha(), 1);
    EXPECT_EQ(bar->presentationAlpha(), 0);
    loop().advance(0.15);
    EXPECT_GT(bar->presentationAlpha(), 0);
    EXPECT_LT(bar->presentationAlpha(), 1);
    loop().advance(0.15);
    EXPECT_EQ(bar->presentationAlpha(), 1);

    // At 0.3+1.69 = 1.99 s the bar is still there. At 2.0 s, 0.01 s later, it is gone.
    loop().advance(1.69);
    EXPECT_EQ(bar->superview(), view);
    loop().advance(0.01);
    EXPECT_EQ(bar->superview(), nullptr) << "leaves at once, without a fade";
    EXPECT_EQ(bar->alpha(), 1);
}

TEST_F(UIViewExtensionUtilitiesTest, BarToastAtAPointTakesTheViewsWidth)
{
    // This passes a 300-character text at point (12, 80). The bar sits at that point and takes the
    // view's full width, not the width of the text.
    UIViewExtension::showToastAtPoint(*view, CGPointMake(12, 80), QString(300, u'长'));
    const auto bar = onlyBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->frame(), CGRectMake(12, 80, 320, 40));
    const auto &label = bar->toastLabe();
    EXPECT_EQ(label->numberOfLines(), 1);
    // The label stays at one line, so the text rect for one line fits within the 320-wide bounds.
    EXPECT_LE(label->textRectForBounds(label->bounds(), 1).size.width, 320) << "a long text is cut off";
}

TEST_F(UIViewExtensionUtilitiesTest, SecondCallWithinTheLifeOnlyChangesTheText)
{
    UIViewExtension::showToastAtTopWithTitle(*view, QStringLiteral("一"));
    const auto bar = onlyBar();
    loop().advance(1);
    // The second call, at 1 s, finds the bar by its tag and reuses it. The bar keeps the frame
    // from the first call and ignores the new point; only the text changes.
    UIViewExtension::showToastAtPoint(*view, CGPointMake(0, 200), QStringLiteral("二"));
    EXPECT_EQ(onlyBar(), bar);
    EXPECT_EQ(bar->frame(), CGRectMake(0, 0, 320, 40));
    EXPECT_EQ(bar->toastLabe()->text(), QStringLiteral("二"));
    EXPECT_EQ(bar->presentationAlpha(), 1) << "no new fade-in";
    // Removal still counts from the first call and comes at 2 s, because reusing the bar does not
    // add it again.
    loop().advance(1);
    EXPECT_EQ(bar->superview(), nullptr) << "still two seconds after the first call";

    // After the removal the tag finds no bar, so a new one is made and fades in from alpha 0.
    UIViewExtension::showToastAtTopWithTitle(*view, QStringLiteral("三"));
    const auto next = onlyBar();
    ASSERT_TRUE(next);
    EXPECT_NE(next, bar);
    EXPECT_EQ(next->presentationAlpha(), 0) << "a new bar fades in again";
    EXPECT_EQ(next->toastLabe()->text(), QStringLiteral("三"));
    loop().advance(1.99);
    EXPECT_EQ(next->superview(), view);
    loop().advance(0.01);
    EXPECT_TRUE(barsIn(*view).empty());
}

TEST_F(UIViewExtensionUtilitiesTest, TouchOnTheBarRemovesItAndItsScheduledRemoval)
{
    UIViewExtension::showToastAtTopWithTitle(*view, QStringLiteral("点我"));
    const auto bar = onlyBar();
    loop().advance(0.5);
    // (160, 84) in window coordinates lands on the bar, which lies at the top of a view whose
    // origin is at y 64.
    tap(CGPointMake(160, 64 + 20));
    EXPECT_TRUE(barsIn(*view).empty());
    loop().advance(0.5);
    // Re-added at 1.0: the removal scheduled by the add at 0 would come at 2.0; the one scheduled when the touch
    // took the bar away comes at 2.5.
    view->addSubview(bar);
    // At 2.2 s the bar is still there, past the 2.0 removal but before the 2.5 one.
    loop().advance(1.2);
    EXPECT_EQ(bar->superview(), view);
    loop().advance(0.3);
    EXPECT_EQ(bar->superview(), nullptr);
}

TEST_F(UIViewExtensionUtilitiesTest, RemovalWaitsWhileAScrollViewIsDragged)
{
    UIViewExtension::showToastAtTopWithTitle(*view, QStringLiteral("拖动"));
    const auto bar = onlyBar();
    // Tracking mode holds the removal back past its due time; the first advance in the default
    // mode runs it.
    loop().setCurrentMode(NSRunLoopMode::Tracking);
    loop().advance(3);
    EXPECT_EQ(bar->superview(), view);
    loop().setCurrentMode(NSRunLoopMode::Default);
    loop().advance(0.01);
    EXPECT_EQ(bar->superview(), nullptr);
}

TEST_F(UIViewExtensionUtilitiesTest, WhatTheTagLookupFindsDecidesReuse)
{
    // The view itself carries the tag: every call makes a new bar.
    view->setTag(UIViewExtension::kBarToastTag);
    // The lookup finds the view itself, which is not a ViewToast, so neither call finds a bar to
    // reuse.
    UIViewExtension::showToastAtTopWithTitle(*view, QStringLiteral("a"));
    UIViewExtension::showToastAtTopWithTitle(*view, QStringLiteral("b"));
    EXPECT_EQ(barsIn(*view).size(), 2u);
    view->setTag(0);

    // The first view with the tag is not a bar: a new bar each time.
    auto other = UIView::create();
    auto plain = UIView::create();
    plain->setTag(UIViewExtension::kBarToastTag);
    other->addSubview(plain);
    UIViewExtension::showToastAtTopWithTitle(*other, QStringLiteral("c"));
    UIViewExtension::showToastAtTopWithTitle(*other, QStringLiteral("d"));
    EXPECT_EQ(barsIn(*other).size(), 2u);

    // A bar shown on a subview is the one reused, where it lies.
    auto parent = UIView::create(CGRectMake(0, 0, 200, 200));
    auto child = UIView::create(CGRectMake(0, 100, 150, 100));
    parent->addSubview(child);
    UIViewExtension::showToastAtTopWithTitle(*child, QStringLiteral("e"));
    // The lookup from the parent reaches the bar inside the child and reuses it there. So the
    // bar's text changes while its width stays the child's 150.
    UIViewExtension::showToastAtTopWithTitle(*parent, QStringLiteral("f"));
    EXPECT_TRUE(barsIn(*parent).empty());
    ASSERT_EQ(barsIn(*child).size(), 1u);
    EXPECT_EQ(barsIn(*child).front()->toastLabe()->text(), QStringLiteral("f"));
    EXPECT_EQ(barsIn(*child).front()->frame().size.width, 150);
}

TEST_F(UIViewExtensionUtilitiesTest, SubviewsWithClassLooksAtDirectSubviewsOnly)
{
    auto root = UIView::create();
    auto label = UILabel::create();
    auto button = UIButton::create();
    auto plain = UIView::create();
    root->addSubview(label);
    root->addSubview(button);
    root->addSubview(plain);
    plain->addSubview(UILabel::create());

    using UIViewExtension::subviewsWithClass;
    // Matching includes subclasses: UILabel and UIButton count as UIView, and the button counts as
    // UIControl. The label inside plain is not listed, because only direct subviews are checked. A
    // null class gives an empty list.
    EXPECT_EQ(subviewsWithClass(*root, NSClassFromString(QStringLiteral("UIView"))),
              (std::vector<std::shared_ptr<UIView>>{label, button, plain}));
    EXPECT_EQ(subviewsWithClass(*root, NSClassFromString(QStringLiteral("UILabel"))),
              std::vector<std::shared_ptr<UIView>>{label});
    EXPECT_EQ(subviewsWithClass(*root, NSClassFromString(QStringLiteral("UIControl"))),
              std::vector<std::shared_ptr<UIView>>{button});
    EXPECT_TRUE(subviewsWithClass(*root, NSClassFromString(QStringLiteral("UITableView"))).empty());
    EXPECT_TRUE(subviewsWithClass(*root, nullptr).empty());
    EXPECT_TRUE(subviewsWithClass(*label, NSClassFromString(QStringLiteral("UIView"))).empty());
}

TEST_F(UIViewExtensionUtilitiesTest, ViewWithTag2)
{
    auto root = UIView::create();
    auto branch = UIView::create();
    auto leaf = UIView::create();
    auto later = UIView::create();
    root->addSubview(branch);
    branch->addSubview(leaf);
    root->addSubview(later);
    leaf->setTag(-5);
    later->setTag(-5);
    root->setTag(7);

    using UIViewExtension::viewWithTag2;
    // The search looks at the root itself first.
    EXPECT_EQ(viewWithTag2(*root, 7), root);
    // leaf is reached through branch before later, a sibling added after branch, so the search is
    // depth first. The negative tag matches as given.
    EXPECT_EQ(viewWithTag2(*root, -5), leaf) << "depth first, sign kept";
    EXPECT_EQ(viewWithTag2(*root, 3), nullptr);
    later->setTag(2147483647);
    // The largest int tag still matches.
    EXPECT_EQ(viewWithTag2(*root, 2147483647), later);
}

// A view that loads images and notes when it is asked to stop.
class LoadingView : public UIView {
public:
    NS_CLASS_NAME(LoadingView)
    static std::shared_ptr<LoadingView> make(QString name, QStringList *log)
    {
        auto view = NSObject::make<LoadingView>();
        view->initWithFrame(CGRectZero);
        view->name = std::move(name);
        view->log = log;
        return view;
    }
    // The override records the view's name, so the log shows which views the walk asked and in
    // what order.
    void cancelSubviewImageDownload() override { log->append(name); }
    QString name;
    // The log belongs to the test and must outlive every view that writes to it.
    QStringList *log = nullptr;
};

TEST_F(UIViewExtensionUtilitiesTest, CancelWalkVisitsEachViewBeforeItsSubviewsButNotTheRoot)
{
    QStringList log;
    auto root = LoadingView::make(QStringLiteral("root"), &log);
    auto a = LoadingView::make(QStringLiteral("a"), &log);
    auto a1 = LoadingView::make(QStringLiteral("a1"), &log);
    auto plain = UIView::create(); // takes the default, which does nothing
    auto a2 = LoadingView::make(QStringLiteral("a2"), &log);
    auto b = LoadingView::make(QStringLiteral("b"), &log);
    root->addSubview(a);
    a->addSubview(a1);
    a->addSubview(plain);
    plain->addSubview(a2);
    root->addSubview(b);

    // The walk skips the root and visits each view before its subviews. It also passes through
    // plain, which does nothing itself, to reach a2, giving a, a1, a2, b.
    UIViewExtension::cancelSubviewImageDownloadinView(*root);
    EXPECT_EQ(log, (QStringList{"a", "a1", "a2", "b"}));

    log.clear();
    UIViewExtension::cancelSubviewImageDownloadinView(*b);
    EXPECT_TRUE(log.isEmpty()) << "a view without subviews";
    // The single-view call asks only that view: plain has a2 below it, yet a2 is not logged, and b
    // logs itself.
    UIViewExtension::cancelSubviewImageDownload(*plain);
    UIViewExtension::cancelSubviewImageDownload(*b);
    EXPECT_EQ(log, QStringList{"b"});
}

} // namespace
