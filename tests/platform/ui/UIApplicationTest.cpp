/*
 * Tests application-wide behaviour. Shown windows are ordered by level and then by the order they
 * were shown, and the application holds them weakly. The key window moves when it is hidden. A
 * touch goes to the frontmost shown window that accepts it, and if no view handles it the touch
 * ends at the delegate through the responder chain. Layout runs each loop turn only for shown
 * windows. The tests also check status bar and network indicator state, and that ProcessReset
 * clears the delegate, windows, first responder, status bar and alerts.
 */
#include "UITestSupport.h"

#include "platform/foundation/ProcessReset_p.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UITextField.h"

namespace {

class UIApplicationTest : public UITestCase {};

// A delegate that is also a responder, so it can sit at the end of the responder chain.
// touchesReached counts touches that no view handled.
class Delegate : public UIResponder, public UIApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(UIApplication &, const QVariantMap &) override
    {
        launched = true;
        return true;
    }
    void touchesEnded(const UITouchSet &, UIEvent *) override { ++touchesReached; }
    bool launched = false;
    int touchesReached = 0;
};

TEST_F(UIApplicationTest, WindowsOrderByLevelThenShowingAndAreHeldWeakly)
{
    auto main = makeWindow();
    auto alert = UIWindow::create(UIScreen::mainScreen()->bounds());
    alert->setWindowLevel(UIWindowLevelAlert);
    // The alert-level window is shown before second, yet it ends up last in windows() because the
    // level decides first.
    alert->makeKeyAndVisible();
    auto second = UIWindow::create(CGRectMake(0, 0, 100, 100));
    // setHidden(false) shows the window without making it key, so the key window stays the alert.
    second->setHidden(false);
    EXPECT_EQ(app()->windows(), (std::vector<std::shared_ptr<UIWindow>>{main, second, alert}));
    EXPECT_EQ(app()->keyWindow(), alert);
    EXPECT_TRUE(alert->isKeyWindow());

    alert->setHidden(true); // the key passes to the frontmost window still shown
    EXPECT_EQ(app()->windows(), (std::vector<std::shared_ptr<UIWindow>>{main, second}));
    EXPECT_EQ(app()->keyWindow(), second);

    std::weak_ptr<UIWindow> weak = second;
    // The application list does not keep a window alive. Dropping the last strong reference
    // removes the window from windows().
    second.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(app()->windows(), std::vector<std::shared_ptr<UIWindow>>{main});
}

TEST_F(UIApplicationTest, AWindowIsHiddenUntilShown)
{
    auto window = UIWindow::create(CGRectMake(0, 0, 320, 568));
    // A new window starts hidden, so it is neither listed nor hit-tested.
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(app()->windows().empty());
    EXPECT_EQ(app()->windowForScreenPoint(CGPointMake(10, 10)), nullptr);
}

TEST_F(UIApplicationTest, TouchesGoToTheFrontmostWindowThatTakesThemAndEndAtTheDelegate)
{
    auto delegate = std::make_shared<Delegate>();
    app()->setDelegate(delegate);
    // The delegate becomes the application's next responder, so a touch that climbs the whole
    // chain reaches it.
    EXPECT_EQ(app()->nextResponder(), delegate);

    auto main = makeWindow();
    auto control = UIControl::create(CGRectMake(0, 0, 320, 568));
    main->addSubview(control);
    int mainTaps = 0;
    // A null target with a callable action counts each touch up inside.
    control->addTarget(nullptr, {}, [&](NSObject *, UIControl &, UIEvent *) { ++mainTaps; },
                       UIControlEventTouchUpInside);

    auto overlay = UIWindow::create(CGRectMake(0, 0, 320, 100));
    overlay->setWindowLevel(UIWindowLevelAlert);
    overlay->setHidden(false);
    tap(CGPointMake(50, 50)); // the overlay takes it; nothing in it handles touches, so the delegate hears it
    EXPECT_EQ(mainTaps, 0);
    EXPECT_EQ(delegate->touchesReached, 1);
    tap(CGPointMake(50, 150)); // outside the overlay: the main window
    EXPECT_EQ(mainTaps, 1);

    // An overlay with interaction disabled is passed over, so the tap at (50, 50) falls through to
    // the main window's control.
    overlay->setUserInteractionEnabled(false);
    tap(CGPointMake(50, 50));
    EXPECT_EQ(mainTaps, 2);

    // While the application ignores interaction events this tap is dropped, so mainTaps stays at
    // 2.
    app()->beginIgnoringInteractionEvents();
    tap(CGPointMake(50, 150));
    app()->endIgnoringInteractionEvents();
    EXPECT_EQ(mainTaps, 2);
}

TEST_F(UIApplicationTest, TouchKeepsItsViewAfterTheViewMoves)
{
    auto window = makeWindow();
    auto control = UIControl::create(CGRectMake(0, 0, 100, 100));
    window->addSubview(control);
    int taps = 0;
    control->addTarget(nullptr, {}, [&](NSObject *, UIControl &, UIEvent *) { ++taps; }, UIControlEventTouchUpInside);
    auto touch = press(CGPointMake(50, 50));
    // The touch's view and window are fixed when it begins.
    EXPECT_EQ(touch->view(), control);
    EXPECT_EQ(touch->window(), window);
    control->setFrame(CGRectMake(200, 200, 100, 100)); // the finger is now outside it
    // The control has moved away, so the release lands outside it and sends no TouchUpInside.
    release(touch);
    EXPECT_EQ(taps, 0);
    // The location is measured against the control's new frame: 50 - 200 = -150 on each axis.
    EXPECT_EQ(touch->locationInView(control.get()), CGPointMake(-150, -150));
}

TEST_F(UIApplicationTest, LayoutRunsEveryTurnForShownWindowsOnly)
{
    struct Counting : UIView {
        void layoutSubviews() override { ++layouts; }
        int layouts = 0;
    };
    auto window = makeWindow();
    auto shown = NSObject::make<Counting>();
    shown->initWithFrame(CGRectMake(0, 0, 10, 10));
    window->addSubview(shown);
    auto hiddenWindow = UIWindow::create(CGRectMake(0, 0, 10, 10));
    auto notShown = NSObject::make<Counting>();
    notShown->initWithFrame(CGRectMake(0, 0, 10, 10));
    hiddenWindow->addSubview(notShown);
    // One loop turn lays out the view in the shown window once and skips the view in the window
    // that was never shown.
    loop().advance(0.1);
    EXPECT_EQ(shown->layouts, 1);
    EXPECT_EQ(notShown->layouts, 0);
}

TEST_F(UIApplicationTest, StatusBarAndNetworkIndicatorState)
{
    EXPECT_FALSE(app()->isStatusBarHidden());
    // A visible status bar is 320 by 20 at the top. A hidden one reports CGRectZero.
    EXPECT_EQ(app()->statusBarFrame(), CGRectMake(0, 0, 320, 20));
    app()->setStatusBarHidden(true, UIStatusBarAnimationFade);
    EXPECT_TRUE(app()->isStatusBarHidden());
    EXPECT_EQ(app()->lastStatusBarAnimation(), UIStatusBarAnimationFade);
    EXPECT_EQ(app()->statusBarFrame(), CGRectZero);
    // A plain false as the animation argument is recorded as UIStatusBarAnimationNone.
    app()->setStatusBarHidden(false, false);
    EXPECT_EQ(app()->lastStatusBarAnimation(), UIStatusBarAnimationNone);
    app()->setNetworkActivityIndicatorVisible(true);
    EXPECT_TRUE(app()->isNetworkActivityIndicatorVisible());
}

TEST_F(UIApplicationTest, ProcessResetDropsDelegateWindowsFirstResponderAndAlerts)
{
    auto delegate = std::make_shared<Delegate>();
    std::weak_ptr<Delegate> weakDelegate = delegate;
    app()->setDelegate(delegate);
    // From here on only the application references the delegate, so weakDelegate expiring after
    // the reset shows the application released it.
    delegate.reset();
    auto window = makeWindow();
    auto field = UITextField::create(CGRectMake(0, 0, 100, 30));
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    app()->setStatusBarHidden(true);
    auto shown = UIAlertView::create(QStringLiteral("shown"), std::nullopt, {}, QStringLiteral("OK"), {});
    auto waiting = UIAlertView::create(QStringLiteral("waiting"), std::nullopt, {}, QStringLiteral("OK"), {});
    shown->show();
    // The second alert waits in the queue behind the shown one, so the reset must clear both the
    // visible list and the pending list.
    waiting->show();
    const auto alertWindow = shown->alertWindow();
    ASSERT_TRUE(alertWindow);

    ProcessReset::resetAll();
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
    EXPECT_TRUE(UIAlertView::pendingAlerts().empty());
    EXPECT_FALSE(shown->isVisible());
    // The reset hides the shown alert's window as well as emptying the alert lists.
    EXPECT_TRUE(alertWindow->isHidden());
    EXPECT_TRUE(weakDelegate.expired());
    EXPECT_TRUE(app()->windows().empty());
    EXPECT_EQ(app()->keyWindow(), nullptr);
    EXPECT_EQ(app()->firstResponder(), nullptr);
    EXPECT_FALSE(app()->isStatusBarHidden());
}

} // namespace
