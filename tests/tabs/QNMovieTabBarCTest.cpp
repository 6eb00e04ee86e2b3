/*
 * Exercises the three-tab screen from launch through taps, programmatic jumps, pushes and bar
 * hiding. launchOn sets the simulated screen model, builds a QNMovieTabBarC and makes it the root
 * of a YWNavigationController in a fresh window, then lays out and runs the loop briefly. Each
 * test then reads the bottom bar, its buttons and the three child containers. Taps go through the
 * device harness at window points, so they are hit-tested like touches: a button that has stopped
 * taking touches lets the tap reach the bar behind it. Model and system version are set before
 * launchOn, because launchOn builds the screen under them.
 */
#include "tabs/QNMovieTabBarC.h"

#include "app/DeviceTestCase.h"

#include "home/ZUHomePageViewController.h"
#include "numberlibrary/QNSearchCodeVC.h"
#include "tabs/QNAboutUsVC.h"
#include "tabs/QNTabBarItem.h"
#include "tabs/QNTabBarItemBtn.h"
#include "uikit/YWNavigationController.h"
#include "uikit/YWViewController.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITransitionView.h"

namespace {

::testing::AssertionResult sameColour(const std::shared_ptr<UIColor> &color, double r, double g, double b)
{
    double cr = -1, cg = -1, cb = -1, ca = -1;
    // A null colour, or one getRed cannot express as RGB, fails before any channel is compared.
    if (!color || !color->getRed(&cr, &cg, &cb, &ca))
        return ::testing::AssertionFailure() << "no RGB colour";
    // The tolerance absorbs rounding between the expected fractions, such as 242.0 / 255, and the
    // stored channels.
    const double e = 1e-6;
    // Alpha must also be 1, so a translucent colour with matching channels still fails.
    if (std::abs(cr - r) < e && std::abs(cg - g) < e && std::abs(cb - b) < e && std::abs(ca - 1) < e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << cr << ", " << cg << ", " << cb << ", " << ca << ")";
}

// Each launchOn replaces tabs and window, so a loop over models starts every case from a new
// screen.
class QNMovieTabBarCTest : public DeviceTestCase {
protected:
    // The tab screen as the start-up places it: the only screen of the window's root container.
    void launchOn(const char *model)
    {
        UIScreen::mainScreen()->setModel(QString::fromLatin1(model));
        tabs = UIViewController::create<QNMovieTabBarC>();
        window = makeWindow();
        window->setRootViewController(UINavigationController::createWithRootViewController<YWNavigationController>(tabs));
        // Layout is forced and the loop runs 0.1 s so that appearance callbacks have run before
        // any assertion reads frames.
        window->layoutIfNeeded();
        loop().advance(0.1);
    }
    // at() throws on a bad index rather than reading past the array; tabs must already be set by
    // launchOn.
    std::shared_ptr<QNTabBarItemBtn> button(int i) const { return tabs->tabBtnArray().at(size_t(i)); }
    std::shared_ptr<UINavigationController> container(int i) const
    {
        // Gives null if the child is not a navigation controller, so callers that dereference it
        // rely on the container layout checked in ThreeTabsInTheirOwnContainers.
        return std::dynamic_pointer_cast<UINavigationController>(tabs->viewControllers().at(size_t(i)));
    }
    // A tap at the centre of tab button i, in screen points.
    void tapButton(int i)
    {
        const CGRect f = button(i)->convertRectToView(button(i)->bounds(), nullptr);
        tap(CGPointMake(CGRectGetMidX(f), CGRectGetMidY(f)));
        // 0.05 s lets the touch be delivered and the selection change run before the caller checks
        // it.
        loop().advance(0.05);
    }

    std::shared_ptr<QNMovieTabBarC> tabs;
    std::shared_ptr<UIWindow> window;
};

TEST_F(QNMovieTabBarCTest, BottomBarAndButtonsFollowTheScreenWidth)
{
    struct Case {
        const char *model;
        double x1, x2;
    } cases[] = {{"iphone4", 130, 240}, {"iphone5", 130, 240}, {"iphone6", 157.5, 295}, {"iphone6plus", 177, 334}};
    for (const Case &c : cases) {
        launchOn(c.model);
        const CGRect s = UIScreen::mainScreen()->bounds();
        auto bar = tabs->baseBottomView();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->superview(), tabs->view());
        // The bar sits on the screen's bottom edge, for example y = 568 - 49 = 519 on iphone5.
        EXPECT_EQ(bar->frame(), CGRectMake(0, s.size.height - 49, s.size.width, 49)) << c.model;
        EXPECT_TRUE(bar->isUserInteractionEnabled());
        // The bar is an image view with no image, so its grey background colour is what is seen.
        EXPECT_FALSE(bar->image());
        EXPECT_TRUE(sameColour(bar->backgroundColor(), 242.0 / 255, 242.0 / 255, 242.0 / 255));
        ASSERT_EQ(tabs->tabBtnArray().size(), 3u);
        const double xs[] = {20, c.x1, c.x2};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(button(i)->frame(), CGRectMake(xs[i], 0, 60, 49)) << c.model << " button " << i;
            EXPECT_EQ(button(i)->superview(), bar);
            // Tags run 1000, 1001 and 1002 in button order.
            EXPECT_EQ(button(i)->tag(), 1000 + i);
        }
        EXPECT_EQ(bar->subviews().back(), tabs->lineImage()) << "the line stays in front of the buttons";
        EXPECT_EQ(tabs->lineImage()->bounds().size, CGSizeMake(65, 2));
        // 50 is the first button's x of 20 plus half its 60-point width; y 48 puts the 2-point
        // line on the bar's last two rows, 47 to 49.
        EXPECT_EQ(tabs->lineImage()->center(), CGPointMake(50, 48)) << "under the first button";
    }
}

TEST_F(QNMovieTabBarCTest, PlatformTabBarIsCollapsedAndTheContentFillsTheScreen)
{
    launchOn("iphone4");
    const auto &subviews = tabs->view()->subviews();
    // The bottom bar comes last among the subviews, so it is drawn above both the content and the
    // collapsed platform bar.
    ASSERT_EQ(subviews.size(), 3u) << "content area, platform tab bar, bottom tab bar";
    EXPECT_TRUE(std::dynamic_pointer_cast<UITransitionView>(subviews[0]));
    // 320 x 480 is the whole iphone4 screen: the collapsed platform bar takes no height from the
    // content.
    EXPECT_EQ(subviews[0]->frame(), CGRectMake(0, 0, 320, 480));
    EXPECT_EQ(subviews[1], tabs->tabBar());
    EXPECT_EQ(subviews[1]->frame(), CGRectZero);
    EXPECT_EQ(subviews[2], tabs->baseBottomView());
    EXPECT_EQ(container(0)->view()->frame(), CGRectMake(0, 0, 320, 480)) << "the home tab fills the screen";
}

TEST_F(QNMovieTabBarCTest, ThreeTabsInTheirOwnContainersWithTheHomeTabFirst)
{
    launchOn("iphone5");
    ASSERT_EQ(tabs->viewControllers().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto nav = std::dynamic_pointer_cast<YWNavigationController>(tabs->viewControllers()[size_t(i)]);
        ASSERT_TRUE(nav) << i;
        // The containers' own bars are hidden, so the custom bottom bar is the only tab control
        // seen.
        EXPECT_TRUE(nav->isNavigationBarHidden());
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        EXPECT_EQ(nav->delegate(), tabs) << "each container tells the tab screen";
    }
    ASSERT_TRUE(tabs->homeVC());
    EXPECT_EQ(container(0)->topViewController(), tabs->homeVC());
    EXPECT_EQ(tabs->homeVC()->nibName(), QStringLiteral("ZUHomePageViewController"));
    // A view has a window only while it is on screen, so this shows the home tab is displayed.
    EXPECT_TRUE(tabs->homeVC()->view()->window()) << "the home tab is shown first";
    EXPECT_TRUE(tabs->searchCodeVC());
    EXPECT_EQ(container(1)->topViewController(), tabs->searchCodeVC());
    EXPECT_EQ(container(2)->topViewController(), tabs->myCodeVC());
    EXPECT_TRUE(tabs->myCodeVC());
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(tabs->selectedBtn(), button(0));
    EXPECT_TRUE(button(0)->isSelected());
    // Unlike a tapped button, which stops taking touches, the button selected at launch keeps
    // them; TapOnTheHomeButtonRightAfterLaunch relies on this.
    EXPECT_TRUE(button(0)->isUserInteractionEnabled()) << "selected at launch, still taking touches";
    EXPECT_FALSE(button(1)->isSelected());
    EXPECT_FALSE(button(2)->isSelected());
    // No share-message dictionary exists until something sets it.
    EXPECT_FALSE(tabs->movieShareMessageSetDic());
}

TEST_F(QNMovieTabBarCTest, HomeLayoutResourceFollowsTheScreenMode)
{
    struct Case {
        const char *model;
        const char *name;
    } cases[] = {{"iphone5", "ZUHomePageViewController"},
                 {"iphone4", "ZUHomePageViewController_4"},
                 {"iphone6", "ZUHomePageViewController_4"},
                 {"iphone6plus", "ZUHomePageViewController_4"}};
    for (const Case &c : cases) {
        // homeLayoutResourceName reads the current screen on every call, so changing the model
        // alone is enough, without a new launch.
        UIScreen::mainScreen()->setModel(QString::fromLatin1(c.model));
        EXPECT_EQ(QNMovieTabBarC::homeLayoutResourceName(), QString::fromLatin1(c.name)) << c.model;
    }
    launchOn("iphone4");
    // The launched home screen loads the same resource the static call names.
    EXPECT_EQ(tabs->homeVC()->nibName(), QStringLiteral("ZUHomePageViewController_4"));
    // Same points, other pixels: the mode decides, not the bounds.
    UIScreen::mainScreen()->configure(CGSizeMake(320, 568), 1);
    EXPECT_EQ(QNMovieTabBarC::homeLayoutResourceName(), QStringLiteral("ZUHomePageViewController_4"));
    UIScreen::mainScreen()->configure(CGSizeMake(640, 1136), 1);
    EXPECT_EQ(QNMovieTabBarC::homeLayoutResourceName(), QStringLiteral("ZUHomePageViewController"));
}

TEST_F(QNMovieTabBarCTest, TappedButtonSelectsItsTabAndTakesNoTouchesUntilAnotherIsChosen)
{
    launchOn("iphone5");
    // Tapping a button selects its tab, marks that button selected and disables it, enabling the
    // others again.
    tapButton(2);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_EQ(tabs->selectedBtn(), button(2));
    EXPECT_TRUE(button(2)->isSelected());
    EXPECT_FALSE(button(2)->isUserInteractionEnabled());
    EXPECT_FALSE(button(0)->isSelected());
    EXPECT_TRUE(button(0)->isUserInteractionEnabled());
    // 270 is button 2's x of 240 plus half its width.
    EXPECT_EQ(tabs->lineImage()->center(), CGPointMake(270, 48));
    EXPECT_TRUE(tabs->myCodeVC()->view()->window()) << "the about tab is on view";

    // A second tap lands on the bar, not the button: nothing changes.
    tabs->setSelectedIndex(1);
    tapButton(2);
    EXPECT_EQ(tabs->selectedIndex(), 1) << "the tap did not reach the selected button";

    // Tapping another button enables button 2 again, clears its selection and moves the line back
    // to 50.
    tapButton(0);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(tabs->selectedBtn(), button(0));
    EXPECT_FALSE(button(0)->isUserInteractionEnabled());
    EXPECT_TRUE(button(2)->isUserInteractionEnabled());
    EXPECT_FALSE(button(2)->isSelected());
    EXPECT_EQ(tabs->lineImage()->center(), CGPointMake(50, 48));
}

TEST_F(QNMovieTabBarCTest, TapOnTheHomeButtonRightAfterLaunchChangesNothingSeen)
{
    launchOn("iphone5");
    // The line's centre and the home stack's top are captured so the tap can be shown to change
    // neither.
    const CGPoint line = tabs->lineImage()->center();
    auto homeRoot = container(0)->topViewController();
    tapButton(0);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(tabs->lineImage()->center(), line);
    EXPECT_TRUE(button(0)->isSelected());
    // The tap on the already selected button leaves it enabled: the selection path does not run
    // again.
    EXPECT_TRUE(button(0)->isUserInteractionEnabled()) << "already the selected button: the tap changes nothing";
    // The home stack is not popped or replaced by tapping its own button.
    EXPECT_EQ(container(0)->topViewController(), homeRoot);
}

TEST_F(QNMovieTabBarCTest, SwitchingTabsKeepsEachStackAndTheBarStaysOverPushedScreens)
{
    launchOn("iphone5");
    tapButton(2);
    auto pushed = UIViewController::create<YWViewController>();
    container(2)->pushViewController(pushed, true);
    // 0.5 s covers the animated push, so the new screen is the stack's top.
    loop().advance(0.5);
    ASSERT_EQ(container(2)->topViewController(), pushed);
    EXPECT_EQ(tabs->baseBottomView()->frame(), CGRectMake(0, 519, 320, 49)) << "pushes leave the bar in place";
    EXPECT_FALSE(tabs->baseBottomView()->isHidden());
    // (50, 540) lies inside button 0, at x 20 to 80, and inside the bar, at y 519 to 568, so the
    // bar is in front of the pushed screen.
    EXPECT_EQ(window->hitTest(CGPointMake(50, 540), nullptr), button(0)) << "the bar lies over the pushed screen";

    tapButton(0);
    // Leaving the tab takes its current screen off the window but leaves the stack intact.
    EXPECT_FALSE(pushed->view()->window());
    tapButton(2);
    EXPECT_EQ(container(2)->topViewController(), pushed) << "the tab shows the screen it was left on";
    EXPECT_TRUE(pushed->view()->window());
    // The root and the pushed screen are both still on the stack.
    EXPECT_EQ(container(2)->viewControllers().size(), 2u);
}

TEST_F(QNMovieTabBarCTest, JumpToIndexActsAsATapOnTheButton)
{
    launchOn("iphone6");
    tabs->jumpToIndex(1);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(tabs->selectedBtn(), button(1));
    EXPECT_FALSE(button(1)->isUserInteractionEnabled());
    // 187.5 is button 1's x of 157.5 plus 30, which on iphone6 is also the screen's centre.
    EXPECT_EQ(tabs->lineImage()->center().x, 187.5);
    // Jumping again to the selected index keeps the same button selected.
    tabs->jumpToIndex(1);
    EXPECT_EQ(tabs->selectedBtn(), button(1));
    tabs->jumpToIndex(2);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    // Moving to index 2 enables button 1 again, just as a tap on another button does.
    EXPECT_TRUE(button(1)->isUserInteractionEnabled());
}

TEST_F(QNMovieTabBarCTest, HiddenAndShownBarSlideForTheSystemVersionsDuration)
{
    struct Case {
        const char *version;
        double hideDuration, showDuration;
    } cases[] = {{"6.1", 0.25, 0.29}, {"7.0", 0.35, 0.35}, {"7.1", 0.35, 0.35}};
    for (const Case &c : cases) {
        UIDevice::currentDevice()->setSystemVersion(QString::fromLatin1(c.version));
        launchOn("iphone5");
        auto bar = tabs->baseBottomView();
        tabs->hiddenTabBar();
        // 617 is the screen height of 568 plus the bar's 49, just below the screen; only the drawn
        // position animates.
        EXPECT_EQ(bar->frame(), CGRectMake(0, 617, 320, 49)) << "the model moves at once";
        // Advancing 0.02 s short of the duration and then 0.04 s more brackets the slide's end by
        // 0.02 s on either side.
        loop().advance(c.hideDuration - 0.02);
        EXPECT_FALSE(bar->isHidden()) << c.version << ": hidden only when the slide ends";
        loop().advance(0.04);
        EXPECT_TRUE(bar->isHidden()) << c.version;

        // Showing unhides the bar at once and sets its frame back to y 519, while the drawn
        // position starts from below.
        tabs->showTabBar();
        EXPECT_FALSE(bar->isHidden());
        EXPECT_EQ(bar->frame(), CGRectMake(0, 519, 320, 49));
        loop().advance(c.showDuration / 2);
        EXPECT_GT(bar->presentationFrame().origin.y, 519) << c.version << ": still sliding";
        // Together the two advances pass the show duration by 0.02 s, so the slide has finished.
        loop().advance(c.showDuration / 2 + 0.02);
        EXPECT_EQ(bar->presentationFrame().origin.y, 519) << c.version;
    }
}

TEST_F(QNMovieTabBarCTest, TabButtonLook)
{
    // The normal image name has no extension and the highlighted one has .png; both are expected
    // to load.
    auto item = QNTabBarItem::tabBarItemWithNormalImage(QStringLiteral("code_01_up"), QStringLiteral("code_01_down.png"));
    EXPECT_FALSE(item->title());
    item->setTitle(QStringLiteral("手机号码库"));
    auto b = QNTabBarItemBtn::create(CGRectMake(130, 0, 60, 49), *item);
    EXPECT_EQ(b->frame(), CGRectMake(130, 0, 60, 49));
    EXPECT_FALSE(b->adjustsImageWhenHighlighted());
    EXPECT_TRUE(b->titleLabel()->font()->isEqual(*UIFont::systemFontOfSize(11)));
    EXPECT_EQ(b->titleForState(UIControlStateNormal), QStringLiteral("手机号码库"));
    EXPECT_TRUE(sameColour(b->titleColorForState(UIControlStateNormal), 138.0 / 255, 138.0 / 255, 138.0 / 255));
    // Selected and highlighted titles share one blue, (31, 183, 255), against a grey normal title.
    EXPECT_TRUE(sameColour(b->titleColorForState(UIControlStateSelected), 31.0 / 255, 183.0 / 255, 1.0));
    EXPECT_TRUE(sameColour(b->titleColorForState(UIControlStateHighlighted), 31.0 / 255, 183.0 / 255, 1.0));
    EXPECT_TRUE(b->backgroundColor()->isEqual(UIColor::clearColor()));
    ASSERT_TRUE(b->imageForState(UIControlStateNormal)) << "code_01_up is in the bundle";
    ASSERT_TRUE(b->imageForState(UIControlStateSelected));
    EXPECT_NE(b->imageForState(UIControlStateNormal), b->imageForState(UIControlStateSelected));
    // The highlighted image is the same object as the selected one, so pressing shows the selected
    // look.
    EXPECT_EQ(b->imageForState(UIControlStateHighlighted), b->imageForState(UIControlStateSelected));
    // The insets leave the image a 34 x 33 area in the 60 x 49 button: 60 - 13 - 13 and 49 - 16.
    EXPECT_EQ(b->imageEdgeInsets(), UIEdgeInsetsMake(0, 13, 16, 13));
    // The title moves 33 points down and 32 points left, placing it under the image.
    EXPECT_EQ(b->titleEdgeInsets(), UIEdgeInsetsMake(33, -32, 0, 0));

    auto full = QNTabBarItem::tabBarItemWithTitle(QStringLiteral("关于"), QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(full->title(), QStringLiteral("关于"));
    EXPECT_EQ(full->normalImage(), QStringLiteral("x"));
    EXPECT_EQ(full->highlightedImage(), QStringLiteral("y"));
    auto missing = QNTabBarItemBtn::create(CGRectMake(0, 0, 60, 49), *full);
    // A name with no bundle image leaves that state without an image, while the title is still
    // set.
    EXPECT_FALSE(missing->imageForState(UIControlStateNormal)) << "no such image: the state has none";
    EXPECT_EQ(missing->titleForState(UIControlStateNormal), QStringLiteral("关于"));

    auto plain = QNTabBarItemBtn::create(CGRectMake(0, 0, 10, 10));
    EXPECT_FALSE(plain->titleForState(UIControlStateNormal));
    // Created from a frame alone, the button keeps the default highlight adjustment, which the
    // item-based create turns off.
    EXPECT_TRUE(plain->adjustsImageWhenHighlighted());
}

} // namespace
