#pragma once
// The test application's first tab: a text field that takes up to 11 digits, a button that shows the field's
// text in a result label (with a note that fades out), a button that asks for confirmation in an alert before clearing the field, and a
// button that pushes a second screen.

#include "platform/ui/UIAlertView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"

class UILabel;

class TestFormViewController : public UIViewController, public UITextFieldDelegate, public UIAlertViewDelegate {
public:
    NS_CLASS_NAME(TestFormViewController)

    static constexpr long kMaxDigits = 11;
    static constexpr double kBannerFade = 0.3;  // seconds
    static constexpr double kBannerShown = 1.0; // seconds from showing to fading out

    void viewDidLoad() override;

    void showResult();
    void askToClear();
    void openDetail();
    void showBanner(const QString &text);

    bool shouldChangeCharactersInRange(UITextField &textField, NSRange range, const QString &replacement) override;
    bool textFieldShouldReturn(UITextField &textField) override;
    void clickedButtonAtIndex(UIAlertView &alertView, long buttonIndex) override;

    const std::shared_ptr<UITextField> &field() const { return field_; }
    const std::shared_ptr<UILabel> &resultLabel() const { return resultLabel_; }

protected:
    friend class NSObject; // NSObject::make
    TestFormViewController() = default;

private:
    std::shared_ptr<UITextField> field_;
    std::shared_ptr<UILabel> resultLabel_;
};
