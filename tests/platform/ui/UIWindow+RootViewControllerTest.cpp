/*
 * Checks how a window installs its root view controller. While the window is hidden,
 * setRootViewController only records the controller: no view loads and no appearance runs until
 * makeKeyAndVisible. Then the root's view becomes the window's single subview, framed to the
 * window bounds. On a visible window, replacing the root runs the old root's disappearance before
 * the new root's appearance and detaches the old view.
 */
#include "ControllerTestSupport.h"

namespace {

class UIWindowRootViewControllerTest : public ControllerTestCase {};

TEST_F(UIWindowRootViewControllerTest, RootOfAHiddenWindowLoadsAndAppearsInsideMakeKeyAndVisible)
{
    auto root = LoggingController::make(QStringLiteral("root"), &log);
    auto window = UIWindow::create(UIScreen::mainScreen()->bounds());
    log.clear();
    window->setRootViewController(root);
    EXPECT_EQ(window->rootViewController(), root);
    EXPECT_TRUE(window->subviews().empty());
    EXPECT_FALSE(root->isViewLoaded());
    // Running the pending loop work shows that no deferred step loads the view either.
    loop().runPending();
    EXPECT_TRUE(log.isEmpty());

    window->makeKeyAndVisible();
    // Loading, viewDidLoad and both appearance callbacks all happen within this one call.
    EXPECT_EQ(log, QStringList({"root:loadView", "root:viewDidLoad", "root:willAppear", "root:didAppear"}));
    ASSERT_EQ(window->subviews().size(), 1u);
    EXPECT_EQ(window->subviews().front(), root->view());
    EXPECT_EQ(root->view()->frame(), window->bounds());

    // Hiding and showing the window again does not make the root appear a second time.
    window->setHidden(true);
    window->setHidden(false);
    loop().runPending();
    // The count stays at the four entries above, so hiding and showing again runs no new hooks.
    EXPECT_EQ(log.size(), 4);
}

TEST_F(UIWindowRootViewControllerTest, RootReplacedWhileTheWindowIsHiddenNeverLoads)
{
    auto first = LoggingController::make(QStringLiteral("first"), &log);
    auto second = LoggingController::make(QStringLiteral("second"), &log);
    auto window = UIWindow::create(UIScreen::mainScreen()->bounds());
    window->setRootViewController(first);
    // first is replaced before the window is ever shown, so its view is never loaded.
    window->setRootViewController(second);
    window->makeKeyAndVisible();
    EXPECT_FALSE(first->isViewLoaded());
    EXPECT_EQ(appearance(), QStringList({"second:willAppear", "second:didAppear"}));

    // A root cleared while hidden leaves nothing to install.
    auto other = UIWindow::create(UIScreen::mainScreen()->bounds());
    other->setRootViewController(first);
    // Clearing the root while hidden leaves makeKeyAndVisible nothing to add.
    other->setRootViewController(nullptr);
    other->makeKeyAndVisible();
    EXPECT_TRUE(other->subviews().empty());
    EXPECT_FALSE(first->isViewLoaded());
}

TEST_F(UIWindowRootViewControllerTest, ReplacingTheRootOfAVisibleWindow)
{
    auto first = LoggingController::make(QStringLiteral("first"), &log);
    auto second = LoggingController::make(QStringLiteral("second"), &log);
    auto window = show(first);
    // The window is already visible, so the swap runs first's disappearance immediately and then
    // second's appearance.
    window->setRootViewController(second);
    EXPECT_EQ(appearance(), QStringList({"first:willAppear", "first:didAppear", "first:willDisappear",
                                         "first:didDisappear", "second:willAppear", "second:didAppear"}));
    EXPECT_FALSE(first->view()->superview());
    EXPECT_EQ(second->view()->window(), window);
}

} // namespace
