/*
 * Shows the contacts permission alert and turns its dismissal into a single boolean answer. ask
 * creates a delegate that owns itself, builds the alert with the deny title as the cancel button
 * and the allow title as the only other button, and shows it. The delegate releases itself when
 * the alert is dismissed.
 */
#include "platform/addressbook/ABAlertPermissionPrompt.h"

#include "platform/ui/UIAlertView.h"

namespace {

// Turns the alert's dismissal into the answer. It keeps itself alive while the alert is up, since the alert
// holds its delegate weakly.
class PromptDelegate : public UIAlertViewDelegate {
public:
    explicit PromptDelegate(std::function<void(bool)> answer)
        : answer_(std::move(answer))
    {
    }
    void didDismissWithButtonIndex(UIAlertView &alertView, long buttonIndex) override
    {
        // Moving the self-reference into a local keeps the delegate alive until this call returns,
        // then frees it. answer_ is cleared before it is called, so a second dismissal does
        // nothing.
        const auto keep = std::move(keepAlive);
        if (!answer_)
            return;
        auto answer = std::move(answer_);
        answer_ = nullptr;
        // Any index other than the cancel index counts as granted; a negative index counts as
        // denied.
        answer(buttonIndex != alertView.cancelButtonIndex() && buttonIndex >= 0);
    }
    std::shared_ptr<PromptDelegate> keepAlive;

private:
    std::function<void(bool)> answer_;
};

} // namespace

ABAlertPermissionPrompt::ABAlertPermissionPrompt(QString applicationName)
    : applicationName_(std::move(applicationName))
{
}

QString ABAlertPermissionPrompt::titleFor(const QString &applicationName)
{
    return QStringLiteral("“%1”想访问您的通讯录").arg(applicationName);
}

QString ABAlertPermissionPrompt::denyButtonTitle()
{
    return QStringLiteral("不允许");
}

QString ABAlertPermissionPrompt::allowButtonTitle()
{
    return QStringLiteral("好");
}

void ABAlertPermissionPrompt::ask(std::function<void(bool granted)> answer)
{
    auto delegate = std::make_shared<PromptDelegate>(std::move(answer));
    delegate->keepAlive = delegate;
    auto alert = UIAlertView::create(titleFor(applicationName_), std::nullopt, delegate, denyButtonTitle(),
                                     {allowButtonTitle()});
    alert->show();
}
