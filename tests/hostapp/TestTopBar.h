#pragma once
// The 64-point blue bar at the top of the test application's screens (status-bar strip included), with a
// centred white title and, when given, a button at the right.

#include "platform/ui/UIView.h"

#include <QString>

class UIButton;
class UILabel;

class TestTopBar : public UIView {
public:
    NS_CLASS_NAME(TestTopBar)

    static std::shared_ptr<TestTopBar> create(const QString &title);

    const std::shared_ptr<UILabel> &titleLabel() const { return titleLabel_; }
    // Adds the right button with the title (tapping it is the caller's business).
    std::shared_ptr<UIButton> addRightButton(const QString &title);

protected:
    friend class NSObject; // NSObject::make
    TestTopBar() = default;

private:
    std::shared_ptr<UILabel> titleLabel_;
};
