/*
 * Tests the base screen class. It covers the order of its creation and loading steps, the layout
 * mode chosen from the system version and the status bar of full-screen screens. It also covers
 * the app delegate's pushRootVC reference, kept while a base screen is in view, and the toasts
 * shown by showCustomToastViews. LoggingScreen records each step into a log owned by the fixture;
 * SetUp points the static pointer at that log and TearDown clears it, so screens made outside a
 * test write nothing. HomeLikeScreen stands for a screen whose viewWillAppear skips the base one.
 */
#include "uikit/YWViewController.h"

#include "FrameTestCase.h"

#include "uikit/QNToast.h"
#include "uikit/YWNavigationController.h"

#include "platform/graphics/UIColor.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITabBarController.h"

#include <QStringList>

namespace {

// A screen that writes its creation and loading steps into a log, as the application's screens override them.
class LoggingScreen : public YWViewController {
public:
    NS_CLASS_NAME(LoggingScreen)

    static QStringList *log;

    void initWithNibName(const std::optional<QString> &nibName, const NSBundle *bundle) override
    {
        note(QStringLiteral("initWithNibName:") + nibName.value_or(QStringLiteral("nil")));
        YWViewController::initWithNibName(nibName, bundle);
    }
    void loadView() override
    {
        YWViewController::loadView();
        view()->setBackgroundColor(UIColor::redColor()); // as a layout resource may give it
    }
    void viewDidLoad() override
    {
        note(QStringLiteral("viewDidLoad"));
        YWViewController::viewDidLoad();
        // Logged after the base viewDidLoad returns, so the log shows the steps the base runs
        // inside it, here foreverFullScreenFit.
        note(QStringLiteral("createView"));
    }
    void foreverFullScreenFit() override
    {
        note(QStringLiteral("foreverFullScreenFit"));
        YWViewController::foreverFullScreenFit();
    }

private:
    static void note(const QString &step)
    {
        if (log)
            log->append(step);
    }
};
// Null outside a test; note() then drops the step.
QStringList *LoggingScreen::log = nullptr;

// The home screen replaces viewWillAppear without running the base screen's.
class HomeLikeScreen : public YWViewController {
public:
    NS_CLASS_NAME(HomeLikeScreen)
    void viewWillAppear(bool) override {}
};

class YWViewControllerTest : public FrameTestCase {
protected:
    void SetUp() override
    {
        FrameTestCase::SetUp();
        LoggingScreen::log = &log;
    }
    void TearDown() override
    {
        LoggingScreen::log = nullptr;
        FrameTestCase::TearDown();
    }

    static std::shared_ptr<YWNavigationController> inContainer(const std::shared_ptr<UIViewController> &root)
    {
        return UINavigationController::createWithRootViewController<YWNavigationController>(root);
    }
    // The toasts in the window, back to front.
    static std::vector<std::shared_ptr<QNToast>> toastsIn(const UIView &host)
    {
        std::vector<std::shared_ptr<QNToast>> out;
        for (const auto &v : host.subviews())
            if (auto toast = std::dynamic_pointer_cast<QNToast>(v))
                out.push_back(toast);
        return out;
    }
    static std::optional<QString> toastText(const QNToast &toast)
    {
        auto label = std::dynamic_pointer_cast<UILabel>(toast.subviews().at(0));
        return label ? label->text() : std::nullopt;
    }

    QStringList log;
};

TEST_F(YWViewControllerTest, PlainInitReachesTheScreensDesignatedInitializerThenSetsTheLayoutMode)
{
    auto screen = UIViewController::create<LoggingScreen>();
    // A plain create goes through initWithNibName with no name, after which the layout-mode step
    // runs once at creation.
    EXPECT_EQ(log, QStringList({"initWithNibName:nil", "foreverFullScreenFit"}));

    log.clear();
    auto view = screen->view();
    // Loading the view runs the layout-mode step a second time, inside the base viewDidLoad.
    EXPECT_EQ(log, QStringList({"viewDidLoad", "foreverFullScreenFit", "createView"}));
    EXPECT_TRUE(view->backgroundColor()->isEqual(UIColor::whiteColor())) << "white over what loadView gave";
}

TEST_F(YWViewControllerTest, ScreenFromALayoutResourceGetsItsLayoutModeOnlyWhenItsViewLoads)
{
    // No resource by this name exists; only the init step is logged, because a screen made from a
    // layout resource gets its layout mode when its view loads.
    auto screen = UIViewController::createWithNibName<LoggingScreen>(QStringLiteral("Missing"));
    EXPECT_EQ(log, QStringList({"initWithNibName:Missing"}));
    EXPECT_TRUE(screen->automaticallyAdjustsScrollViewInsets()) << "no layout-mode step at creation";
}

TEST_F(YWViewControllerTest, LayoutModeFollowsTheLeadingNumberOfTheSystemVersion)
{
    // Only the number before the first dot counts: 6.99 is still below 7 and 10.3 is above it,
    // while an empty version behaves like one below 7.
    struct Case {
        const char *version;
        bool fullScreenLayout;
        bool adjustsInsets;
    } cases[] = {
        {"6.1", true, true},   {"6.1.3", true, true}, {"6.99", true, true},   {"7.0", false, false},
        {"7.0.1", false, false}, {"7.1", false, false}, {"10.3", false, false}, {"", true, true},
    };
    for (const Case &c : cases) {
        UIDevice::currentDevice()->setSystemVersion(QString::fromLatin1(c.version));
        auto screen = UIViewController::create<YWViewController>();
        EXPECT_EQ(screen->wantsFullScreenLayout(), c.fullScreenLayout) << c.version;
        EXPECT_EQ(screen->automaticallyAdjustsScrollViewInsets(), c.adjustsInsets) << c.version;
    }
}

TEST_F(YWViewControllerTest, StatusBarIsHiddenOnlyForAFullScreenScreenComingIntoView)
{
    struct Case {
        bool fat;
        bool flag;
        bool hidden;
    } cases[] = {{false, true, false}, {false, false, false}, {true, true, true}, {true, false, false}};
    auto screen = UIViewController::create<YWViewController>();
    for (const Case &c : cases) {
        // The bar starts in the opposite state to the expected one, so each case proves that
        // stateBarIsShow itself set the state, and without animation.
        app()->setStatusBarHidden(!c.hidden, UIStatusBarAnimationFade);
        screen->setIsFullScreenFat(c.fat);
        screen->stateBarIsShow(c.flag);
        EXPECT_EQ(app()->isStatusBarHidden(), c.hidden) << c.fat << c.flag;
        EXPECT_EQ(app()->lastStatusBarAnimation(), UIStatusBarAnimationNone);
    }
}

TEST_F(YWViewControllerTest, AppearanceAsksForTheStatusBar)
{
    auto screen = UIViewController::create<YWViewController>();
    EXPECT_FALSE(screen->isFullScreenFat());
    screen->setIsFullScreenFat(true);
    auto window = makeWindow();
    // Appearing inside a container hides the bar for a fat screen, and removing the screen from
    // the window shows the bar again.
    window->setRootViewController(inContainer(screen));
    EXPECT_TRUE(app()->isStatusBarHidden());
    window->setRootViewController(nullptr);
    EXPECT_FALSE(app()->isStatusBarHidden()) << "shown again when the screen leaves";
}

TEST_F(YWViewControllerTest, PushRootVCNamesTheBaseScreenInViewAcrossTabs)
{
    auto about = UIViewController::create<YWViewController>();
    auto home = UIViewController::create<HomeLikeScreen>();
    auto tabs = UIViewController::create<UITabBarController>();
    // Tab 0 holds HomeLikeScreen and tab 1 the base screen.
    tabs->setViewControllers({inContainer(home), inContainer(about)});
    auto window = makeWindow();
    window->setRootViewController(tabs);
    EXPECT_FALSE(delegate->pushRootVC()) << "the home screen does not set it";

    tabs->setSelectedIndex(1);
    EXPECT_EQ(delegate->pushRootVC(), about);
    tabs->setSelectedIndex(0);
    EXPECT_FALSE(delegate->pushRootVC()) << "the about tab emptied it when it left";
    tabs->setSelectedIndex(1);
    EXPECT_EQ(delegate->pushRootVC(), about);
}

TEST_F(YWViewControllerTest, PushRootVCFollowsPushAndPopAndLetsThePoppedScreenGo)
{
    auto root = UIViewController::create<YWViewController>();
    auto nav = inContainer(root);
    auto window = makeWindow();
    window->setRootViewController(nav);
    ASSERT_EQ(delegate->pushRootVC(), root);

    // The pushed screen is held only weakly here, and the block drops the test's strong reference,
    // so expiry after the pop shows nothing else still owns it.
    std::weak_ptr<YWViewController> weakPushed;
    {
        auto pushed = UIViewController::create<YWViewController>();
        weakPushed = pushed;
        nav->pushViewController(pushed, true);
        loop().advance(0.5);
        EXPECT_EQ(delegate->pushRootVC(), pushed);
    }
    nav->popViewControllerAnimated(true);
    // Half a second lets the animated pop finish, by which point the root's reappearance has reset
    // the reference.
    loop().advance(0.5);
    EXPECT_EQ(delegate->pushRootVC(), root);
    EXPECT_TRUE(weakPushed.expired()) << "the reference does not keep a popped screen";
}

TEST_F(YWViewControllerTest, LeavingEmptiesPushRootVCOnlyWhenItNamesThatVeryScreen)
{
    auto leaving = UIViewController::create<YWViewController>();
    auto other = UIViewController::create<YWViewController>();
    // pushRootVC names a different screen, so the leaving screen must leave it untouched.
    delegate->setPushRootVC(other);
    leaving->viewWillDisappear(false);
    EXPECT_EQ(delegate->pushRootVC(), other);
}

TEST_F(YWViewControllerTest, ToastTextIsTheStringOrTheDefault)
{
    struct Case {
        const char *what;
        std::optional<PlistValue> argument;
        QString shown;
    };
    // Only a string argument is shown as given, even an empty one; nil and every other value type
    // show defaultToastText. Each toast lasts 1.5 s when no duration is passed.
    const Case cases[] = {
        {"string", PlistValue(QStringLiteral("已成功导入通讯录")), QStringLiteral("已成功导入通讯录")},
        {"empty string", PlistValue(QString()), QString()},
        {"nil", std::nullopt, YWViewController::defaultToastText()},
        {"integer", PlistValue(42), YWViewController::defaultToastText()},
        {"real", PlistValue(1.5), YWViewController::defaultToastText()},
        {"array", PlistValue(PlistArray{"x"}), YWViewController::defaultToastText()},
    };
    auto screen = UIViewController::create<YWViewController>();
    auto window = makeWindow();
    window->setRootViewController(inContainer(screen));
    for (const Case &c : cases) {
        screen->showCustomToastViews(c.argument);
        // Toasts accumulate in the window, so the newest one is the last found.
        auto toasts = toastsIn(*window);
        ASSERT_FALSE(toasts.empty()) << c.what;
        EXPECT_EQ(toastText(*toasts.back()), c.shown) << c.what;
        EXPECT_EQ(toasts.back()->duration(), 1.5f);
    }
    EXPECT_EQ(YWViewController::defaultToastText(), QStringLiteral("网络不给力，请检查您的网络设置"));
}

TEST_F(YWViewControllerTest, EachToastIsNewShownInTheWindowAndGoneAfterItsTime)
{
    auto screen = UIViewController::create<YWViewController>();
    auto window = makeWindow();
    window->setRootViewController(inContainer(screen));

    screen->showCustomToastViews(PlistValue("一"));
    // Timeline: the first toast starts at 0 s for 1.5 s, the second at 0.2 s for 3.0 s, so the
    // second closes at 3.2 s.
    loop().advance(0.2);
    screen->showCustomToastViews(PlistValue("二"), 3.0f);
    auto toasts = toastsIn(*window);
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[1]->duration(), 3.0f);
    EXPECT_EQ(window->subviews().back(), toasts[1]) << "over the screens, the later on top";
    // Each toast is centred on the window.
    EXPECT_EQ(toasts[0]->center(), window->center());

    loop().advance(1.9); // 2.1 s
    // At 2.1 s only the second toast remains; the first closed at 1.5 s and, with the same
    // half-second before removal as the second, was gone by 2.0 s.
    EXPECT_EQ(toastsIn(*window).size(), 1u);
    loop().advance(1.7); // 3.8 s: the second closes at 3.2 and is removed at 3.7
    EXPECT_TRUE(toastsIn(*window).empty());
}

TEST_F(YWViewControllerTest, ScreenOutsideAWindowShowsNoToast)
{
    auto screen = UIViewController::create<YWViewController>();
    auto window = makeWindow();
    screen->showCustomToastViews(PlistValue("提示"));
    // When the screen has no window, neither its own view nor the window receives a toast.
    EXPECT_TRUE(screen->view()->subviews().empty());
    EXPECT_TRUE(window->subviews().empty());
    loop().advance(2.5);
}

} // namespace
