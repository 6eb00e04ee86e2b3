#pragma once
// The system's contacts permission alert: "“岚舟助手”想访问您的通讯录" with "不允许" (cancel, index 0: denied)
// and "好" (index 1: granted).

#include "platform/addressbook/ABPermissionPrompt.h"

#include <QString>

class ABAlertPermissionPrompt : public ABPermissionPrompt {
public:
    // The name the alert quotes: the application's display name.
    explicit ABAlertPermissionPrompt(QString applicationName = QStringLiteral("岚舟助手"));

    static QString titleFor(const QString &applicationName); // "“NAME”想访问您的通讯录"
    static QString denyButtonTitle();                         // "不允许"
    static QString allowButtonTitle();                        // "好"

    void ask(std::function<void(bool granted)> answer) override;

private:
    QString applicationName_;
};
