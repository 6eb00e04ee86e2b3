/*
 * Checks the view controller's lifecycle. Plain construction goes through the designated
 * initializer and leaves the view unloaded until view() is first called. A controller built from a
 * layout resource has its outlets and actions connected before viewDidLoad, and a missing resource
 * gives an empty view. Nested appearance transitions fire each callback once and reach children
 * whose views sit in the parent's view. A child holds its parent weakly. LoggingController appends
 * "name:hook" entries to the fixture's log, and the tests compare that log as an ordered list.
 */
#include "ControllerTestSupport.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

namespace {

class UIViewControllerTest : public ControllerTestCase {};

// A screen made from the fixture layout resource; its outlets must be set before viewDidLoad runs.
class NibScreen : public UIViewController {
public:
    NS_CLASS_NAME(NibScreen)
    std::shared_ptr<UILabel> totle1, totalLabel;
    std::shared_ptr<UITextField> countField;
    std::shared_ptr<UIButton> importButton;
    bool outletsSetAtLoad = false;
    int imports = 0;

    // Maps outlet and action names from the layout resource to setters. Each outlet setter narrows
    // the loaded view with dynamic_pointer_cast, so a view of another type leaves the member null
    // instead of failing. The clearAction: entry is a handler that does nothing.
    LayoutConnections layoutConnections() override
    {
        LayoutConnections c;
        c.outlets[QStringLiteral("totle1")] = [this](const auto &v) { totle1 = std::dynamic_pointer_cast<UILabel>(v); };
        c.outlets[QStringLiteral("totalLabel")] = [this](const auto &v) {
            totalLabel = std::dynamic_pointer_cast<UILabel>(v);
        };
        c.outlets[QStringLiteral("countField")] = [this](const auto &v) {
            countField = std::dynamic_pointer_cast<UITextField>(v);
        };
        c.outlets[QStringLiteral("importButton")] = [this](const auto &v) {
            importButton = std::dynamic_pointer_cast<UIButton>(v);
        };
        c.actions[QStringLiteral("importAction:")] = [this](const auto &) { ++imports; };
        c.actions[QStringLiteral("clearAction:")] = [](const auto &) {};
        return c;
    }
    // Records whether all four outlets were already non-null when the view finished loading. If
    // outlets were connected after viewDidLoad, this flag would be false.
    void viewDidLoad() override { outletsSetAtLoad = totle1 && totalLabel && countField && importButton; }
};

TEST_F(UIViewControllerTest, PlainInitReachesTheDesignatedInitializerAndLoadsTheViewLazily)
{
    auto controller = LoggingController::make(QStringLiteral("c"), &log);
    // The log shows init followed by initWithNibName, so plain init forwards to the designated
    // initializer, with no nib name.
    EXPECT_EQ(log, QStringList({"c:init", "c:initWithNibName"}));
    EXPECT_FALSE(controller->isViewLoaded());
    EXPECT_FALSE(controller->nibName().has_value());

    // Only this first view() call loads the view. The second call returns the same pointer, and
    // loadView and viewDidLoad each appear once in the log.
    auto view = controller->view();
    EXPECT_EQ(controller->view(), view);
    EXPECT_EQ(log, QStringList({"c:init", "c:initWithNibName", "c:loadView", "c:viewDidLoad"}));
    EXPECT_TRUE(controller->isViewLoaded());
    EXPECT_EQ(view->frame(), UIScreen::mainScreen()->bounds());
    EXPECT_EQ(view->nextResponder(), controller);
}

TEST_F(UIViewControllerTest, ViewFromLayoutResourceHasItsOutletsBeforeViewDidLoad)
{
    // The main bundle path stays on the fixtures folder until view() has loaded the resource, and
    // is reset straight after so later tests see the default.
    NSBundlePrivate::setMainBundlePath(QStringLiteral(SORVANE_FIXTURES_DIR "/ui"));
    auto screen = UIViewController::createWithNibName<NibScreen>(QStringLiteral("ControllerFixture"));
    auto view = screen->view();
    NSBundlePrivate::setMainBundlePath(std::nullopt);

    EXPECT_TRUE(screen->outletsSetAtLoad);
    ASSERT_EQ(view->subviews().size(), 5u);
    EXPECT_EQ(screen->totalLabel->text(), QStringLiteral("0"));
    EXPECT_EQ(screen->importButton->tag(), 7);
    EXPECT_EQ(view->nextResponder(), screen);

    auto window = show(screen);
    // This point lies inside the import button. The tap goes through the window to the button's
    // importAction: handler, which raises imports from 0 to 1.
    tap(CGPointMake(160, 222)); // the import button
    EXPECT_EQ(screen->imports, 1);
}

TEST_F(UIViewControllerTest, MissingLayoutResourceGivesAPlainView)
{
    NSBundlePrivate::setMainBundlePath(QStringLiteral(SORVANE_FIXTURES_DIR "/ui"));
    auto screen = UIViewController::createWithNibName<NibScreen>(QStringLiteral("NoSuchLayout"));
    auto view = screen->view();
    NSBundlePrivate::setMainBundlePath(std::nullopt);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_FALSE(screen->totalLabel);
}

TEST_F(UIViewControllerTest, AppearanceRunsOncePerChangeAndReachesChildrenInItsView)
{
    auto parent = LoggingController::make(QStringLiteral("parent"), &log);
    auto inside = LoggingController::make(QStringLiteral("inside"), &log);
    auto outside = LoggingController::make(QStringLiteral("outside"), &log);
    parent->addChildViewController(inside);
    parent->addChildViewController(outside);
    // inside's view is placed in the parent's view, while outside's view is loaded on its own, so
    // only inside should follow the parent's appearance.
    parent->view()->addSubview(inside->view());
    outside->view(); // loaded, but not in the parent's view
    log.clear();

    // Two begins in the same direction, then two ends. The expected log has a single willAppear
    // and didAppear per controller, so the repeated calls add nothing.
    parent->beginAppearanceTransition(true, false);
    parent->beginAppearanceTransition(true, false);
    parent->endAppearanceTransition();
    parent->endAppearanceTransition();
    parent->beginAppearanceTransition(false, true);
    parent->endAppearanceTransition();
    EXPECT_EQ(log, QStringList({"parent:willAppear", "inside:willAppear", "parent:didAppear", "inside:didAppear",
                                "parent:willDisappear", "inside:willDisappear", "parent:didDisappear",
                                "inside:didDisappear"}));
    // outside is a child but never appears in the log, and stays in the Disappeared state.
    EXPECT_EQ(outside->appearState(), UIViewController::AppearState::Disappeared);
}

TEST_F(UIViewControllerTest, ContainmentLinksParentAndChildWeakly)
{
    auto parent = UIViewController::create();
    auto child = UIViewController::create();
    parent->addChildViewController(child);
    EXPECT_EQ(child->parentViewController(), parent);
    // With no view loaded, the child's next responder is the parent controller itself.
    EXPECT_EQ(child->nextResponder(), parent); // no view yet: the parent
    std::weak_ptr<UIViewController> weakParent = parent;
    // Dropping the test's only strong reference frees the parent. This shows the child does not
    // keep it alive, and parentViewController then returns null.
    parent.reset();
    EXPECT_TRUE(weakParent.expired());
    EXPECT_FALSE(child->parentViewController());
}

} // namespace
