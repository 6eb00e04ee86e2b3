/*
 * Checks that the navigation container keeps the platform bar hidden for each of its three
 * creation paths, both before and after its view loads, and keeps it hidden across an animated
 * push and a plain pop.
 */
#include "uikit/YWNavigationController.h"

#include "FrameTestCase.h"

#include "platform/ui/UINavigationBar.h"

namespace {

class YWNavigationControllerTest : public FrameTestCase {};

TEST_F(YWNavigationControllerTest, PlatformBarIsHiddenFromCreationWhicheverWayItIsMade)
{
    std::vector<std::pair<const char *, std::shared_ptr<YWNavigationController>>> made = {
        {"init", UIViewController::create<YWNavigationController>()},
        {"initWithNibName", UIViewController::createWithNibName<YWNavigationController>(std::nullopt)},
        {"initWithRootViewController", UINavigationController::createWithRootViewController<YWNavigationController>(
                                           UIViewController::create())},
    };
    for (const auto &[how, nav] : made) {
        EXPECT_TRUE(nav->isNavigationBarHidden()) << how << ", before the view loads";
        // Forces the view to load, so the bar is also checked in its loaded state.
        nav->view();
        EXPECT_TRUE(nav->navigationBar()->isHidden()) << how;
    }
}

TEST_F(YWNavigationControllerTest, BarStaysHiddenThroughPushesAndPops)
{
    auto nav = UINavigationController::createWithRootViewController<YWNavigationController>(UIViewController::create());
    auto window = makeWindow();
    window->setRootViewController(nav);
    nav->pushViewController(UIViewController::create(), true);
    // Half a second lets the animated push finish before the bar is checked.
    loop().advance(0.5);
    EXPECT_TRUE(nav->navigationBar()->isHidden());
    nav->popViewControllerAnimated(false);
    EXPECT_TRUE(nav->navigationBar()->isHidden());
    EXPECT_TRUE(nav->isNavigationBarHidden());
}

} // namespace
