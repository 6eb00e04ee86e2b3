/*
 * Drives a navigation controller shown in a window, pushing and popping LoggingController screens.
 * Each test compares the shared log with the expected order of delegate and appearance calls. The
 * fixture makes the root, shows the controller, then clears the log so each test sees only its own
 * entries. lifecycle() filters the loading entries out of that log. Animated transitions finish
 * only when the test run loop is advanced, so tests can inspect state during and after a slide.
 */
#include "ControllerTestSupport.h"

#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITransitionView.h"

namespace {

// Appends its will-show and did-show calls to the shared log, so their place among the appearance
// calls can be checked. It casts the shown controller to LoggingController, so it works only with
// screens made through make().
class RecordingNavigationDelegate : public UINavigationControllerDelegate {
public:
    explicit RecordingNavigationDelegate(QStringList *log) : log_(log) {}
    void willShowViewController(UINavigationController &, UIViewController &vc, bool animated) override
    {
        log_->append(QStringLiteral("delegate:willShow %1%2")
                         .arg(static_cast<LoggingController &>(vc).name(), animated ? " animated" : ""));
    }
    void didShowViewController(UINavigationController &, UIViewController &vc, bool) override
    {
        log_->append(QStringLiteral("delegate:didShow ") + static_cast<LoggingController &>(vc).name());
    }

private:
    // Not owned; points at the fixture's log.
    QStringList *log_;
};

class UINavigationControllerTest : public ControllerTestCase {
protected:
    void SetUp() override
    {
        ControllerTestCase::SetUp();
        root = LoggingController::make(QStringLiteral("root"), &log);
        nav = UINavigationController::createWithRootViewController(root);
        window = show(nav);
        // Showing the root logs its load and appear calls. Clearing here leaves each test only its
        // own entries.
        log.clear();
    }
    // Keeps everything except entries ending in :init, :initWithNibName, :loadView or
    // :viewDidLoad, so expectations list only appearance and delegate lines.
    QStringList lifecycle() const
    {
        QStringList out;
        for (const QString &e : log)
            if (!e.endsWith(u":init") && !e.endsWith(u":initWithNibName") && !e.endsWith(u":loadView") &&
                !e.endsWith(u":viewDidLoad"))
                out << e;
        return out;
    }
    std::shared_ptr<LoggingController> make(const QString &name) { return LoggingController::make(name, &log); }

    std::shared_ptr<LoggingController> root;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<UIWindow> window;
};

TEST_F(UINavigationControllerTest, RootIsShownInTheContentAreaAndAppeared)
{
    ASSERT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(root->navigationController(), nav);
    EXPECT_EQ(root->appearState(), UIViewController::AppearState::Appeared);
    auto content = root->view()->superview();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->className(), QStringLiteral("UITransitionView"));
    // The root's view is framed to fill the navigation view's bounds.
    EXPECT_EQ(root->view()->frame(), nav->view()->bounds());
}

TEST_F(UINavigationControllerTest, PushAndPopWithoutAnimationRunTheCallbacksInThePlatformsOrder)
{
    auto delegate = std::make_shared<RecordingNavigationDelegate>(&log);
    nav->setDelegate(delegate);
    auto second = make(QStringLiteral("second"));
    log.clear();

    nav->pushViewController(second, false);
    // Delegate will-show comes first, then both will-calls, both did-calls, and delegate did-show
    // last. Without animation all of this happens inside the push call.
    EXPECT_EQ(lifecycle(), QStringList({"delegate:willShow second", "root:willDisappear", "second:willAppear",
                                        "root:didDisappear", "second:didAppear", "delegate:didShow second"}));
    EXPECT_EQ(nav->topViewController(), second);
    // The covered screen's view is removed from the hierarchy, not just hidden.
    EXPECT_FALSE(root->view()->superview());

    log.clear();
    EXPECT_EQ(nav->popViewControllerAnimated(false), second);
    EXPECT_EQ(lifecycle(), QStringList({"delegate:willShow root", "second:willDisappear", "root:willAppear",
                                        "second:didDisappear", "root:didAppear", "delegate:didShow root"}));
    // The popped screen no longer has a parent.
    EXPECT_FALSE(second->parentViewController());
}

TEST_F(UINavigationControllerTest, AnimatedPushFinishesAfterTheSlideOnTheRunLoop)
{
    auto second = make(QStringLiteral("second"));
    log.clear();
    nav->pushViewController(second, true);
    // The stack and the will-calls change at once; the did-calls wait for the slide.
    EXPECT_EQ(nav->topViewController(), second);
    EXPECT_EQ(lifecycle(), QStringList({"root:willDisappear", "second:willAppear"}));
    EXPECT_TRUE(nav->isTransitioning());
    EXPECT_EQ(second->view()->frame(), nav->view()->bounds()); // model value at once

    // At 0.2 seconds the slide is still running: only the two will-calls are logged, and the new
    // view hasn't reached x 0.
    loop().advance(0.2);
    EXPECT_EQ(lifecycle().size(), 2);
    EXPECT_GT(second->view()->presentationFrame().origin.x, 0); // still sliding in from the right
    // By 0.4 seconds in total the slide has ended and the did-calls have run.
    loop().advance(0.2);
    EXPECT_EQ(lifecycle(), QStringList({"root:willDisappear", "second:willAppear", "root:didDisappear",
                                        "second:didAppear"}));
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_FALSE(root->view()->superview());
}

TEST_F(UINavigationControllerTest, PoppedScreenIsFreedWithItsView)
{
    std::weak_ptr<UIViewController> weakScreen;
    std::weak_ptr<UIView> weakView;
    {
        auto second = make(QStringLiteral("second"));
        nav->pushViewController(second, true);
        // Lets the push finish before the weak references are taken, so only the stack holds the
        // screen.
        loop().advance(0.35);
        weakScreen = second;
        weakView = second->view();
    }
    nav->popViewControllerAnimated(true);
    EXPECT_FALSE(weakScreen.expired()); // held by the running transition
    loop().advance(0.35);
    // When the slide ends the transition lets go of the screen. The screen and its view are then
    // freed, because nothing else holds them.
    EXPECT_TRUE(weakScreen.expired());
    EXPECT_TRUE(weakView.expired());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(UINavigationControllerTest, PushDuringASlideFinishesTheSlideFirst)
{
    auto second = make(QStringLiteral("second"));
    auto third = make(QStringLiteral("third"));
    log.clear();
    nav->pushViewController(second, true);
    // The second push comes while the first slide runs. The log shows the first transition's
    // did-calls completing before the second transition's will-calls.
    nav->pushViewController(third, true);
    loop().advance(1);
    EXPECT_EQ(lifecycle(), QStringList({"root:willDisappear", "second:willAppear", "root:didDisappear",
                                        "second:didAppear", "second:willDisappear", "third:willAppear",
                                        "second:didDisappear", "third:didAppear"}));
    // After both transitions only the third screen's view is left in the content container.
    ASSERT_EQ(third->view()->superview()->subviews().size(), 1u);
}

TEST_F(UINavigationControllerTest, PopToRootSkipsTheScreensInBetween)
{
    auto second = make(QStringLiteral("second"));
    auto third = make(QStringLiteral("third"));
    nav->pushViewController(second, false);
    nav->pushViewController(third, false);
    log.clear();
    // The removed screens come back in stack order: second, then third.
    auto popped = nav->popToRootViewControllerAnimated(false);
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(popped[0], second);
    EXPECT_EQ(popped[1], third);
    // The middle screen was never visible, so it gets no appearance calls.
    EXPECT_EQ(lifecycle(), QStringList({"third:willDisappear", "root:willAppear", "third:didDisappear",
                                        "root:didAppear"}));
    // With only the root left, popToRoot returns an empty list and pop returns null; the root
    // itself is never popped.
    EXPECT_TRUE(nav->popToRootViewControllerAnimated(false).empty());
    EXPECT_FALSE(nav->popViewControllerAnimated(false));
}

TEST_F(UINavigationControllerTest, ContainerOffScreenSwapsViewsWithoutAppearance)
{
    auto offRoot = make(QStringLiteral("offRoot"));
    auto offNav = UINavigationController::createWithRootViewController(offRoot);
    // Loads the view without putting the controller in a window, so it stays off screen.
    offNav->view();
    auto pushed = make(QStringLiteral("pushed"));
    log.clear();
    offNav->pushViewController(pushed, true);
    // Off screen the animated push completes at once, with no pending transition and no appearance
    // calls.
    EXPECT_FALSE(offNav->isTransitioning());
    EXPECT_TRUE(appearance().isEmpty());
    EXPECT_TRUE(pushed->view()->isDescendantOfView(offNav->view().get()));
    EXPECT_FALSE(offRoot->view()->superview());
}

TEST_F(UINavigationControllerTest, NavigationBarHiddenStaysHiddenAcrossPushes)
{
    EXPECT_FALSE(nav->isNavigationBarHidden());
    // The bar starts 20 points down and is 44 tall across the full 320-point width.
    EXPECT_EQ(nav->navigationBar()->frame(), CGRectMake(0, 20, 320, 44));
    nav->setNavigationBarHidden(true, true);
    nav->pushViewController(make(QStringLiteral("second")), false);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_TRUE(nav->navigationBar()->isHidden());
    // A hidden bar stays in the navigation view rather than being removed.
    EXPECT_EQ(nav->navigationBar()->superview(), nav->view());
}

} // namespace
