/*
 * Tests the access prompt shown when access is requested while the status is not determined, with
 * the main run loop on a virtual clock. Two requests made before the loop runs produce one visible
 * alert and none queued behind it. Pressing either button hides the alert; after the loop runs
 * again both completions get the same answer, and the stored status becomes authorized or denied
 * to match.
 */
#include "AddressBookFixture.h"

#include "platform/addressbook/ABAlertPermissionPrompt.h"
#include "platform/addressbook/ABPermissionPrompt.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"

#include <atomic>

class ABAlertPermissionPromptTest : public AddressBookFixture {
protected:
    void SetUp() override
    {
        AddressBookFixture::SetUp();
        // The virtual clock lets the test drive the run loop with advance(0) instead of waiting in
        // real time.
        NSRunLoop::mainRunLoop().useVirtualClock(true);
        ASSERT_TRUE(ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusNotDetermined));
    }
};

TEST_F(ABAlertPermissionPromptTest, SystemAlertAsksOnceAndItsButtonsAnswer)
{
    struct Case {
        long button;
        bool granted;
    };
    // Button 0 is the cancel button and denies access; button 1 grants it.
    for (const Case &c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusNotDetermined));
        std::atomic<int> answers{0};
        // The flag starts at the opposite of the expected answer, so the final check proves the
        // completion wrote it.
        std::atomic<bool> granted{!c.granted};
        auto completion = [&](bool g, const ABError *) {
            granted = g;
            ++answers;
        };
        ABAddressBookRequestAccessWithCompletion(nullptr, completion);
        ABAddressBookRequestAccessWithCompletion(nullptr, completion);
        // The loop runs once so both requests are processed before the alerts are inspected.
        NSRunLoop::mainRunLoop().advance(0);

        const auto alerts = UIAlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_TRUE(UIAlertView::pendingAlerts().empty());
        const auto &alert = alerts.front();
        EXPECT_EQ(alert->title(), QStringLiteral("“岚舟助手”想访问您的通讯录"));
        ASSERT_EQ(alert->numberOfButtons(), 2);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("不允许"));
        EXPECT_EQ(alert->buttonTitleAtIndex(1), QStringLiteral("好"));
        EXPECT_EQ(alert->cancelButtonIndex(), 0);

        alert->buttons()[size_t(c.button)]->sendActionsForControlEvents(UIControlEventTouchUpInside);
        EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
        NSRunLoop::mainRunLoop().advance(0);
        // Both requests are answered by the one tap, so the shared completion runs twice.
        EXPECT_EQ(answers, 2);
        EXPECT_EQ(granted, c.granted);
        EXPECT_EQ(ABAddressBookGetAuthorizationStatus(),
                  c.granted ? kABAuthorizationStatusAuthorized : kABAuthorizationStatusDenied);
    }
}
