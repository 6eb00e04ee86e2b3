#include "ControllerTestSupport.h"

namespace {

class UIWindowRootViewControllerTest : public ControllerTestCase {};

TEST_F(UIWindowRootViewControllerTest, RootOfAHiddenWindowAppearsOnTheTurnAfterItIsShown)
{
    auto root = LoggingController::make(QStringLiteral("root"), &log);
    auto window = UIWindow::create(UIScreen::mainScreen()->bounds());
    window->setRootViewController(root);
    EXPECT_EQ(window->rootViewController(), root);
    ASSERT_EQ(window->subviews().size(), 1u);
    EXPECT_EQ(window->subviews().front(), root->view());
    EXPECT_EQ(root->view()->frame(), window->bounds());
    loop().runPending();
    EXPECT_TRUE(appearance().isEmpty());

    window->makeKeyAndVisible();
    loop().runPending();
    EXPECT_EQ(appearance(), QStringList({"root:willAppear", "root:didAppear"}));
    loop().runPending();
    EXPECT_EQ(appearance().size(), 2);
}

TEST_F(UIWindowRootViewControllerTest, ReplacingTheRootOfAVisibleWindow)
{
    auto first = LoggingController::make(QStringLiteral("first"), &log);
    auto second = LoggingController::make(QStringLiteral("second"), &log);
    auto window = show(first);
    window->setRootViewController(second);
    EXPECT_EQ(appearance(), QStringList({"first:willAppear", "first:didAppear", "first:willDisappear",
                                         "first:didDisappear", "second:willAppear", "second:didAppear"}));
    EXPECT_FALSE(first->view()->superview());
    EXPECT_EQ(second->view()->window(), window);
}

} // namespace
