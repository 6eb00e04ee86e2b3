/*
 * Covers the tab bar controller's view structure, its tab switching with appearance calls,
 * delegate checks on taps, and replacing its children. The fixture makes three navigation
 * controllers whose LoggingController roots are named home, library and about. navList() hands
 * them over as plain view controllers. CollapsingTabScreen finds the controller's subviews by
 * class name and reframes them in viewDidLoad. The test then checks that the frames it set are
 * still there once the screen is shown.
 */
#include "ControllerTestSupport.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UITransitionView.h"

namespace {

// A tab screen that collapses the platform's tab bar the way the application's main tab screen does: every
// subview of its view is reframed by class, looked up by name.
class CollapsingTabScreen : public UITabBarController {
public:
    NS_CLASS_NAME(CollapsingTabScreen)
    std::vector<std::shared_ptr<UIViewController>> tabs;

    void viewDidLoad() override
    {
        // The base runs first, so the subviews reframed below exist.
        UITabBarController::viewDidLoad();
        const CGRect screen = UIScreen::mainScreen()->bounds();
        const NSClass *transitionClass = NSClassFromString(QStringLiteral("UITransitionView"));
        // The transition view takes the whole screen; every other subview, the tab bar included,
        // gets a zero frame.
        for (const auto &subview : view()->subviews()) {
            if (isKindOfClass(subview.get(), transitionClass))
                subview->setFrame(CGRectMake(0, 0, screen.size.width, screen.size.height));
            else
                subview->setFrame(CGRectZero);
        }
        // The children come from tabs, which must be filled before the view loads.
        setViewControllers(tabs);
    }
};

class RecordingTabDelegate : public UITabBarControllerDelegate {
public:
    // When false, shouldSelect refuses the tapped tab and the selection stays.
    bool allow = true;
    QStringList calls;
    bool shouldSelectViewController(UITabBarController &tbc, UIViewController &vc) override
    {
        calls << QStringLiteral("should %1").arg(indexOf(tbc, vc));
        return allow;
    }
    void didSelectViewController(UITabBarController &tbc, UIViewController &vc) override
    {
        calls << QStringLiteral("did %1").arg(indexOf(tbc, vc));
    }
    // Gives vc's position among the controller's children, or −1 when it isn't one, so log entries
    // name tabs by index.
    static long indexOf(UITabBarController &tbc, UIViewController &vc)
    {
        for (size_t i = 0; i < tbc.viewControllers().size(); ++i)
            if (tbc.viewControllers()[i].get() == &vc)
                return long(i);
        return -1;
    }
};

class UITabBarControllerTest : public ControllerTestCase {
protected:
    void SetUp() override
    {
        ControllerTestCase::SetUp();
        for (const char *name : {"home", "library", "about"}) {
            roots.push_back(LoggingController::make(QString::fromLatin1(name), &log));
            navs.push_back(UINavigationController::createWithRootViewController(roots.back()));
        }
    }
    std::vector<std::shared_ptr<UIViewController>> navList() const { return {navs.begin(), navs.end()}; }

    std::vector<std::shared_ptr<LoggingController>> roots;
    std::vector<std::shared_ptr<UINavigationController>> navs;
};

TEST_F(UITabBarControllerTest, ViewHoldsATransitionViewAndATabBarFoundByClassName)
{
    auto tabs = UIViewController::create<UITabBarController>();
    tabs->setViewControllers(navList());
    const auto &subviews = tabs->view()->subviews();
    ASSERT_EQ(subviews.size(), 2u);

    const NSClass *transitionClass = NSClassFromString(QStringLiteral("UITransitionView"));
    ASSERT_TRUE(transitionClass);
    EXPECT_TRUE(isKindOfClass(subviews[0].get(), transitionClass));
    EXPECT_FALSE(isKindOfClass(subviews[1].get(), transitionClass));
    EXPECT_TRUE(isKindOfClass(subviews[1].get(), NSClassFromString(QStringLiteral("UITabBar"))));
    // The content area is the screen height less the 49-point tab bar: 568 − 49 = 519.
    EXPECT_EQ(subviews[0]->frame(), CGRectMake(0, 0, 320, 519));
    EXPECT_EQ(subviews[1], tabs->tabBar());
    EXPECT_EQ(subviews[1]->frame(), CGRectMake(0, 519, 320, 49));

    // The first tab is selected and its view fills the content area; the others are not loaded.
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(navs[0]->view()->superview(), subviews[0]);
    EXPECT_EQ(navs[0]->view()->frame(), subviews[0]->bounds());
    EXPECT_FALSE(navs[1]->isViewLoaded());
    EXPECT_FALSE(roots[2]->isViewLoaded());
    // A root nested in an unselected, unloaded tab still reports the tab controller.
    EXPECT_EQ(roots[1]->tabBarController(), tabs);
}

TEST_F(UITabBarControllerTest, CollapsedTabBarLetsTheContentFillTheScreen)
{
    auto tabs = NSObject::make<CollapsingTabScreen>();
    tabs->tabs = navList();
    // tabs is assigned first because viewDidLoad passes it to setViewControllers.
    tabs->init();
    auto window = show(tabs);
    EXPECT_EQ(tabs->transitionView()->frame(), CGRectMake(0, 0, 320, 568));
    EXPECT_EQ(tabs->tabBar()->frame(), CGRectZero);
    // The selected tab's root fills the whole 320×568 screen instead of stopping above the tab
    // bar.
    EXPECT_EQ(roots[0]->view()->frame(), CGRectMake(0, 0, 320, 568));
    EXPECT_EQ(roots[0]->appearState(), UIViewController::AppearState::Appeared);
}

TEST_F(UITabBarControllerTest, SwitchingTabsRunsDisappearThenAppearAndKeepsEachStack)
{
    auto tabs = UIViewController::create<UITabBarController>();
    tabs->setViewControllers(navList());
    auto window = show(tabs);
    auto second = LoggingController::make(QStringLiteral("second"), &log);
    auto third = LoggingController::make(QStringLiteral("third"), &log);
    log.clear();

    tabs->setSelectedIndex(1);
    // Tab 0's will-disappear comes before tab 1's will-appear, and both will-calls come ahead of
    // the did-calls.
    EXPECT_EQ(appearance(), QStringList({"home:willDisappear", "library:willAppear", "home:didDisappear",
                                         "library:didAppear"}));
    navs[1]->pushViewController(second, false);
    navs[1]->pushViewController(third, false);
    log.clear();

    tabs->setSelectedIndex(0);
    tabs->setSelectedIndex(1);
    // Leaving tab 1 hides its top screen, third, and coming back shows third again, so each tab
    // keeps its own navigation stack.
    EXPECT_EQ(appearance(), QStringList({"third:willDisappear", "home:willAppear", "third:didDisappear",
                                         "home:didAppear", "home:willDisappear", "third:willAppear",
                                         "home:didDisappear", "third:didAppear"}));
    EXPECT_EQ(navs[1]->topViewController(), third);
    EXPECT_TRUE(third->view()->isDescendantOfView(tabs->transitionView().get()));

    log.clear();
    tabs->setSelectedIndex(1);
    // Reselecting the current tab and selecting an index past the end both do nothing: no
    // callbacks, and the selection is unchanged.
    tabs->setSelectedIndex(7);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(tabs->selectedViewController(), navs[1]);
}

TEST_F(UITabBarControllerTest, TapOnTheTabBarAsksAndTellsTheDelegate)
{
    auto tabs = UIViewController::create<UITabBarController>();
    tabs->setViewControllers(navList());
    auto delegate = std::make_shared<RecordingTabDelegate>();
    tabs->setDelegate(delegate);
    auto window = show(tabs);
    ASSERT_EQ(tabs->tabBar()->items().size(), 3u);

    // Three items share 320 points, so x 300 falls in the last slot.
    tap(CGPointMake(300, 540)); // the third slot
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_EQ(tabs->tabBar()->selectedItem(), navs[2]->tabBarItem());

    delegate->allow = false;
    tap(CGPointMake(20, 540));
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_EQ(tabs->tabBar()->selectedItem(), navs[2]->tabBarItem());
    // The refused tap is still asked about, but gets no did call.
    EXPECT_EQ(delegate->calls, QStringList({"should 2", "did 2", "should 0"}));

    tabs->setSelectedIndex(0); // in code: the delegate hears nothing
    EXPECT_EQ(delegate->calls.size(), 3);
}

TEST_F(UITabBarControllerTest, ReplacingTheChildrenKeepsTheSelectedController)
{
    auto tabs = UIViewController::create<UITabBarController>();
    tabs->setViewControllers(navList());
    tabs->view();
    tabs->setSelectedIndex(2);
    // The selected controller is now at index 0 of the new list, and the selection follows it.
    // navs[1], left out, loses its parent.
    tabs->setViewControllers({navs[2], navs[0]});
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(tabs->selectedViewController(), navs[2]);
    EXPECT_FALSE(navs[1]->parentViewController());
    tabs->setViewControllers({});
    // An empty list leaves nothing selected and empties the content area.
    EXPECT_EQ(tabs->selectedIndex(), UITabBarController::kNotFound);
    EXPECT_TRUE(tabs->transitionView()->subviews().empty());
}

} // namespace
