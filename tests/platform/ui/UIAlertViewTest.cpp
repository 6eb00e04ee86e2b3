/*
 * Tests for the alert view: how button indexes are assigned, how a shown alert sits in its own
 * alert-level window with its buttons laid out, the order of delegate calls on a tap, the queue of
 * alerts shown while another is up, dismissal from code, and the weak delegate. Before each test
 * the fixture makes a main window and a recording delegate. advice() builds a two-button alert
 * tagged 100 that reports to that delegate. centreOf turns a button's centre into a point that
 * tap() can hit.
 */
#include "ControllerTestSupport.h"

#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace {

// Records the delegate calls and what was on screen when each arrived.
class RecordingAlertDelegate : public UIAlertViewDelegate {
public:
    // One string per delegate call, in the order the calls arrive. Tests compare the whole list,
    // so both the order and the contents are checked.
    QStringList calls;
    // An optional hook that runs after a click is recorded. It lets a test act from inside the
    // delegate call, as AlertsWaitTheirTurn does when it shows another alert.
    std::function<void(UIAlertView &, long)> onClick;
    void clickedButtonAtIndex(UIAlertView &alert, long index) override
    {
        // The visible flag, printed as 0 or 1, records whether the alert was already hidden when
        // the click arrived. TapDismissesThenTellsTheDelegate expects 0.
        calls << QStringLiteral("clicked %1 tag %2 visible %3").arg(index).arg(alert.tag()).arg(alert.isVisible());
        if (onClick)
            onClick(alert, index);
    }
    void willDismissWithButtonIndex(UIAlertView &, long index) override
    {
        calls << QStringLiteral("willDismiss %1").arg(index);
    }
    void didDismissWithButtonIndex(UIAlertView &, long index) override
    {
        calls << QStringLiteral("didDismiss %1").arg(index);
    }
};

class UIAlertViewTest : public ControllerTestCase {
protected:
    void SetUp() override
    {
        ControllerTestCase::SetUp();
        // This is the window that is left in app()->windows() once an alert's window goes away, so
        // TapDismissesThenTellsTheDelegate expects a count of 1 afterwards.
        window = makeWindow();
        // The fixture holds the only strong reference. DelegateIsHeldWeakly drops it to show that
        // the alert does not keep the delegate alive.
        delegate = std::make_shared<RecordingAlertDelegate>();
    }
    std::shared_ptr<UIAlertView> advice()
    {
        auto alert = UIAlertView::create(QStringLiteral("温馨提示"), QStringLiteral("建议您单次导入数量在50条以内"),
                                         delegate, QStringLiteral("重新输入"), {QStringLiteral("继续导入")});
        // Tag 100 shows up in the recorded click string.
        alert->setTag(100);
        return alert;
    }
    // The centre of a button of the shown alert, in screen points.
    static CGPoint centreOf(const std::shared_ptr<UIAlertView> &alert, long index)
    {
        // at() throws on an index past the buttons instead of reading beyond them.
        const auto &button = alert->buttons().at(index);
        // The centre in the button's own coordinates is half its width and half its height.
        return button->convertPointToView(CGPointMake(button->bounds().size.width / 2, button->bounds().size.height / 2),
                                          nullptr);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<RecordingAlertDelegate> delegate;
};

TEST_F(UIAlertViewTest, ButtonsTakeTheirIndexesCancelFirst)
{
    auto alert = advice();
    EXPECT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("重新输入"));
    EXPECT_EQ(alert->buttonTitleAtIndex(1), QStringLiteral("继续导入"));
    // An index past the last button gives an empty optional rather than a title.
    EXPECT_FALSE(alert->buttonTitleAtIndex(2));

    // With no cancel title the cancel index is -1 and the other buttons start at index 0.
    auto noCancel = UIAlertView::create(QStringLiteral("温馨提示"), std::nullopt, {}, std::nullopt,
                                        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(noCancel->cancelButtonIndex(), -1);
    EXPECT_EQ(noCancel->firstOtherButtonIndex(), 0);
    // The new button's index is the button count before it was added, 3 here.
    EXPECT_EQ(noCancel->addButtonWithTitle(QStringLiteral("d")), 3);
    EXPECT_EQ(noCancel->buttons().size(), 4u);
}

TEST_F(UIAlertViewTest, ShownAboveEverythingWithItsButtonsLaidOut)
{
    auto alert = advice();
    alert->show();
    ASSERT_TRUE(alert->isVisible());
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(UIAlertView::visibleAlerts().front(), alert);
    auto alertWindow = alert->alertWindow();
    ASSERT_TRUE(alertWindow);
    EXPECT_EQ(alertWindow->windowLevel(), UIWindowLevelAlert);
    EXPECT_EQ(app()->windows().back(), alertWindow);
    // 160 and 284 are half of 320 and 568, the window size used elsewhere in these tests.
    EXPECT_EQ(alert->center(), CGPointMake(160, 284));
    EXPECT_EQ(alert->frame().size.width, UIAlertView::kWidth);

    // Two buttons side by side at the bottom, cancel on the left.
    const CGRect cancel = alert->buttons()[0]->frame(), other = alert->buttons()[1]->frame();
    // Two buttons share the width equally, so the second starts at kWidth / 2.
    EXPECT_EQ(cancel.origin.x, 0);
    EXPECT_EQ(other.origin.x, UIAlertView::kWidth / 2);
    EXPECT_EQ(CGRectGetMaxY(cancel), alert->bounds().size.height);
    // The buttons lie below the message label.
    EXPECT_GT(cancel.origin.y, CGRectGetMaxY(alert->messageLabel()->frame()));
    EXPECT_EQ(alert->buttons()[1]->currentTitle(), QStringLiteral("继续导入"));
}

TEST_F(UIAlertViewTest, TapDismissesThenTellsTheDelegate)
{
    auto alert = advice();
    alert->show();
    tap(centreOf(alert, 1));
    // "visible 0" shows the alert is hidden before clickedButtonAtIndex is called. willDismiss and
    // didDismiss then follow with the same index.
    EXPECT_EQ(delegate->calls, QStringList({"clicked 1 tag 100 visible 0", "willDismiss 1", "didDismiss 1"}));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
    EXPECT_EQ(app()->windows().size(), 1u);
}

TEST_F(UIAlertViewTest, AlertsWaitTheirTurn)
{
    auto first = advice();
    auto second = UIAlertView::create(QStringLiteral("温馨提示"), QStringLiteral("请先导入数据到沙盘..."), {},
                                      QStringLiteral("我知道了"), {});
    first->show();
    second->show();
    // Showing an alert that is already waiting does not queue it a second time, so pendingAlerts
    // holds a single entry.
    second->show();
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(UIAlertView::pendingAlerts(), std::vector<std::shared_ptr<UIAlertView>>({second}));

    // An alert shown from a delegate call waits behind the one already waiting.
    std::shared_ptr<UIAlertView> third;
    // Inside the click no alert is visible: the first one is already hidden and the second is
    // still waiting. So third is queued behind second instead of being shown.
    delegate->onClick = [&](UIAlertView &, long) {
        third = UIAlertView::create(QStringLiteral("温馨提示"), QStringLiteral("恭喜您, 已经导入成功."), {},
                                    QStringLiteral("确定"), {});
        third->show();
        EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
    };
    // Tapping first's cancel button brings second up from the queue and leaves third waiting.
    tap(centreOf(first, 0));
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(third->isVisible());

    tap(centreOf(second, 0)); // its only button spans the alert
    EXPECT_TRUE(third->isVisible());
    EXPECT_TRUE(UIAlertView::pendingAlerts().empty());
}

TEST_F(UIAlertViewTest, DismissInCodeSkipsClickedAndFreesTheAlert)
{
    std::weak_ptr<UIAlertView> weak;
    {
        auto alert = advice();
        alert->show();
        weak = alert;
        // A dismissal from code reports only willDismiss and didDismiss, with no click. The calls
        // are checked with no loop turn in between, even though true is passed.
        alert->dismissWithClickedButtonIndex(0, true);
    }
    EXPECT_EQ(delegate->calls, QStringList({"willDismiss 0", "didDismiss 0"}));
    // Once the local reference goes out of scope the alert is freed, so the alert machinery keeps
    // no reference to it after dismissal.
    EXPECT_TRUE(weak.expired());
}

TEST_F(UIAlertViewTest, DelegateIsHeldWeakly)
{
    auto alert = advice();
    alert->show();
    // This drops the only strong reference to the delegate. The tap must still dismiss the alert
    // with no delegate to call.
    delegate.reset();
    tap(centreOf(alert, 1));
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(UIAlertViewTest, StackedButtonsPutCancelLast)
{
    auto alert = UIAlertView::create(QStringLiteral("t"), std::nullopt, {}, QStringLiteral("cancel"),
                                     {QStringLiteral("a"), QStringLiteral("b")});
    alert->show();
    const auto &b = alert->buttons();
    // With three buttons they stack: the other buttons run top to bottom in index order, and
    // cancel (index 0) sits below them all at full width.
    EXPECT_LT(b[1]->frame().origin.y, b[2]->frame().origin.y);
    EXPECT_LT(b[2]->frame().origin.y, b[0]->frame().origin.y);
    EXPECT_EQ(b[0]->frame().size.width, UIAlertView::kWidth);
}

} // namespace
