/*
 * Checks UIView geometry, subview ordering, the hierarchy hooks and their order, depth-first tag
 * search, the freeing of removed subtrees, and the responder chain. HookView appends "name.hook"
 * strings to a shared log so a test can compare the exact order of superview and window
 * notifications. Recorder and RecordingView count touchesBegan calls. RecordingView then calls the
 * base method, which hands the touch on to the next responder. Views that need a window get one
 * from makeWindow, and taps come from the fixture's tap().
 */
#include "UITestSupport.h"

#include <QStringList>

namespace {

class UIViewTest : public UITestCase {};

// Records the hierarchy hooks in order.
class HookView : public UIView {
public:
    static std::shared_ptr<HookView> create(QStringList *log, QString name)
    {
        // log and name are set before initWithFrame, so a hook run during initialization already
        // has a log to write to.
        auto view = NSObject::make<HookView>();
        view->log = log;
        view->name = std::move(name);
        view->initWithFrame(CGRectMake(0, 0, 10, 10));
        return view;
    }
    void willMoveToSuperview(const std::shared_ptr<UIView> &s) override
    {
        // A null superview means the view is being removed, and that is logged with the "(nil)"
        // suffix.
        log->append(name + (s ? ".willMoveToSuperview" : ".willMoveToSuperview(nil)"));
    }
    void didMoveToSuperview() override { log->append(name + ".didMoveToSuperview"); }
    void willMoveToWindow(const std::shared_ptr<UIWindow> &w) override
    {
        log->append(name + (w ? ".willMoveToWindow" : ".willMoveToWindow(nil)"));
    }
    void didMoveToWindow() override { log->append(name + ".didMoveToWindow"); }
    void didAddSubview(const std::shared_ptr<UIView> &) override { log->append(name + ".didAddSubview"); }
    void willRemoveSubview(const std::shared_ptr<UIView> &) override { log->append(name + ".willRemoveSubview"); }

    QStringList *log = nullptr;
    QString name;
};

TEST_F(UIViewTest, FrameCenterAndBoundsStayConsistent)
{
    auto view = UIView::create(CGRectMake(10, 20, 100, 50));
    // The centre is the frame origin plus half the size: (10 + 50, 20 + 25) = (60, 45). Bounds
    // start at zero with the frame's size.
    EXPECT_EQ(view->center(), CGPointMake(60, 45));
    EXPECT_EQ(view->bounds(), CGRectMake(0, 0, 100, 50));
    view->setCenter(CGPointMake(0, 0));
    // Moving the centre to (0, 0) shifts the origin by half the size, to (-50, -25).
    EXPECT_EQ(view->frame(), CGRectMake(-50, -25, 100, 50));
    view->setBounds(CGRectMake(5, 5, 20, 10)); // size changes around the centre; origin is the content's
    // The centre stays at (0, 0), so a 20 × 10 size gives origin (-10, -5). The bounds origin (5,
    // 5) does not move the frame.
    EXPECT_EQ(view->frame(), CGRectMake(-10, -5, 20, 10));
    view->setTransform(CGAffineTransformMakeScale(2, 3));
    // Scaling by 2 and 3 around the unchanged centre gives a 40 × 30 frame at (-20, -15). The
    // bounds keep the unscaled 20 × 10.
    EXPECT_EQ(view->frame(), CGRectMake(-20, -15, 40, 30));
    EXPECT_EQ(view->bounds().size, CGSizeMake(20, 10));
}

TEST_F(UIViewTest, SubviewOrderOperations)
{
    auto root = UIView::create();
    std::shared_ptr<UIView> v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = UIView::create();
        // Tags 1 to 4 let order() spell the subviews back to front as digits.
        v[i]->setTag(i + 1);
    }
    auto order = [&] {
        QString s;
        for (const auto &sv : root->subviews())
            s += QString::number(sv->tag());
        return s;
    };
    root->addSubview(v[0]);
    root->addSubview(v[1]);
    root->insertSubview(v[2], 0);
    EXPECT_EQ(order(), "312");
    root->insertSubviewAbove(v[3], v[2]);
    EXPECT_EQ(order(), "3412");
    // v[2] (tag 3) leaves index 0, so 3412 becomes 412, and it goes in just below tag 2, giving
    // 4132.
    root->insertSubviewBelow(v[2], v[1]); // moving within the same superview
    EXPECT_EQ(order(), "4132");
    root->bringSubviewToFront(v[3]);
    EXPECT_EQ(order(), "1324");
    root->sendSubviewToBack(v[1]);
    EXPECT_EQ(order(), "2134");
    // Tag 2 is already a subview, so adding it again removes it from the back and appends it: 2134
    // becomes 1342.
    root->addSubview(v[1]); // adding again moves it to the front
    EXPECT_EQ(order(), "1342");
    // Index 99 is past the end of the three remaining subviews, so tag 1 is appended last: 3421.
    root->insertSubview(v[0], 99); // index clamped
    EXPECT_EQ(order(), "3421");
    v[3]->removeFromSuperview();
    EXPECT_EQ(order(), "321");
    EXPECT_EQ(v[3]->superview(), nullptr);
}

TEST_F(UIViewTest, HooksRunInThePlatformsOrder)
{
    QStringList log;
    auto window = makeWindow();
    auto parent = HookView::create(&log, "parent");
    auto child = HookView::create(&log, "child");
    window->addSubview(parent);
    log.clear();
    parent->addSubview(child);
    // The window hooks fall inside the superview hooks, and the new superview's didAddSubview
    // comes last.
    EXPECT_EQ(log, QStringList({"child.willMoveToSuperview", "child.willMoveToWindow", "child.didMoveToWindow",
                                "child.didMoveToSuperview", "parent.didAddSubview"}));
    log.clear();
    parent->removeFromSuperview(); // the window change reaches the whole subtree
    // The will-hooks run parent then child, then the did-hooks for the window run in the same
    // order. The child gets no superview hooks because its superview does not change. Nothing logs
    // willRemoveSubview because the window is not a HookView.
    EXPECT_EQ(log, QStringList({"parent.willMoveToSuperview(nil)", "parent.willMoveToWindow(nil)",
                                "child.willMoveToWindow(nil)", "parent.didMoveToWindow", "child.didMoveToWindow",
                                "parent.didMoveToSuperview"}));
    EXPECT_EQ(child->window(), nullptr);
    log.clear();
    auto other = HookView::create(&log, "other");
    other->addSubview(child); // moving between superviews tells the old one
    // Neither superview is in a window, so no window hooks run. The old superview's
    // willRemoveSubview falls between the child's will and did superview hooks.
    EXPECT_EQ(log, QStringList({"child.willMoveToSuperview", "parent.willRemoveSubview", "child.didMoveToSuperview",
                                "other.didAddSubview"}));
}

TEST_F(UIViewTest, ViewWithTagSearchesDepthFirstSelfFirst)
{
    auto root = UIView::create();
    auto a = UIView::create(), a1 = UIView::create(), b = UIView::create();
    root->addSubview(a);
    a->addSubview(a1);
    root->addSubview(b);
    a1->setTag(7);
    b->setTag(7);
    // The search visits root, then a, then a1 before b, so the first match is a1.
    EXPECT_EQ(root->viewWithTag(7), a1); // a's subtree comes before its later sibling
    root->setTag(7);
    EXPECT_EQ(root->viewWithTag(7), root);
    EXPECT_EQ(root->viewWithTag(8), nullptr);
    // Untagged views have tag 0. With root now tagged 7, the first view found is a.
    EXPECT_EQ(root->viewWithTag(0), a); // untagged views have tag 0; self is 7 now
}

TEST_F(UIViewTest, RemovedViewIsFreedWithItsSubtree)
{
    auto root = UIView::create();
    std::weak_ptr<UIView> weakChild, weakGrandchild;
    {
        auto child = UIView::create();
        auto grandchild = UIView::create();
        child->addSubview(grandchild);
        root->addSubview(child);
        weakChild = child;
        weakGrandchild = grandchild;
    }
    ASSERT_FALSE(weakChild.expired());
    EXPECT_EQ(weakGrandchild.lock()->superview(), weakChild.lock());
    // Removal drops the last strong reference to child, and freeing child releases grandchild too.
    weakChild.lock()->removeFromSuperview();
    EXPECT_TRUE(weakChild.expired());
    EXPECT_TRUE(weakGrandchild.expired());
}

TEST_F(UIViewTest, ViewThatRemovesItselfInAnActionSurvivesTheCall)
{
    auto root = UIView::create();
    std::weak_ptr<UIView> weak;
    {
        auto child = UIView::create();
        root->addSubview(child);
        weak = child;
    }
    // The completion holds only a weak pointer, and it removes the view from inside its own
    // completion. Advancing the loop by 0.6 s passes the 0.5 s duration, so the completion has run
    // before the checks.
    UIView::animateWithDuration(0.5, [&] { weak.lock()->setAlpha(0); },
                                [weak](bool) {
                                    if (auto view = weak.lock())
                                        view->removeFromSuperview();
                                });
    loop().advance(0.6);
    EXPECT_TRUE(root->subviews().empty());
    EXPECT_TRUE(weak.expired());
}

// A controller stand-in that records the touches it is handed.
class Recorder : public UIResponder {
public:
    void touchesBegan(const UITouchSet &, UIEvent *) override { ++began; }
    int began = 0;
};

class RecordingView : public UIView {
public:
    static std::shared_ptr<RecordingView> create(CGRect frame)
    {
        auto v = NSObject::make<RecordingView>();
        v->initWithFrame(frame);
        return v;
    }
    void touchesBegan(const UITouchSet &t, UIEvent *e) override
    {
        // The touch is counted, then the base method passes it to the next responder, here the
        // controller.
        ++began;
        UIView::touchesBegan(t, e);
    }
    int began = 0;
};

TEST_F(UIViewTest, ResponderChainRunsViewControllerSuperviewWindowApplication)
{
    auto window = makeWindow();
    auto root = RecordingView::create(window->bounds());
    auto leaf = UIView::create(CGRectMake(0, 0, 50, 50));
    auto controller = NSObject::make<Recorder>();
    window->addSubview(root);
    root->addSubview(leaf);
    // This places the controller between root and root's superview in the responder chain.
    root->setViewController(controller);

    EXPECT_EQ(leaf->nextResponder(), root);
    EXPECT_EQ(root->nextResponder(), controller);
    EXPECT_EQ(window->nextResponder(), app());

    // (10, 10) lies inside the 50 × 50 leaf. The plain leaf passes the touch to root, root counts
    // it, and root passes it on to the controller.
    tap(CGPointMake(10, 10)); // leaf forwards to root, root to its controller
    EXPECT_EQ(root->began, 1);
    EXPECT_EQ(controller->began, 1);

    // root does not keep the controller alive. Once it is freed, nextResponder falls back to the
    // superview, the window.
    controller.reset(); // a dead controller slot falls back to the superview
    EXPECT_EQ(root->nextResponder(), window);
}

} // namespace
