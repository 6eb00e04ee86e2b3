/*
 * The form screen: a digits-only text field, buttons to show or clear its text, a result label and
 * a button that pushes the detail screen. viewDidLoad builds every view and wires each button to a
 * method. The controller is also the field's and the alert's delegate, so typed text is filtered
 * in shouldChangeCharactersInRange, Return runs showResult, and clickedButtonAtIndex clears the
 * field. field_ and resultLabel_ exist only after viewDidLoad, and every handler relies on them.
 */
#include "TestFormViewController.h"

#include "TestDetailViewController.h"
#include "TestTopBar.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"

namespace {

// Gives every button on this screen the same look: rounded corners, a filled background, a white
// title, a light grey title while pressed, and a 17-point font.
std::shared_ptr<UIButton> makeButton(const QString &title, CGRect frame)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setBackgroundColor(UIColor::colorWithRed(31.0 / 225, 184.0 / 255, 1, 1));
    button->layer()->setCornerRadius(5);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->setTitleColor(UIColor::lightGrayColor(), UIControlStateHighlighted);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    return button;
}

} // namespace

void TestFormViewController::viewDidLoad()
{
    const double w = UIScreen::mainScreen()->bounds().size.width;
    view()->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(TestTopBar::create(QStringLiteral("测试应用")));

    field_ = UITextField::create(CGRectMake(20, 84, w - 40, 36));
    field_->setBorderStyle(UITextBorderStyleRoundedRect);
    field_->setPlaceholder(QStringLiteral("请输入号码"));
    field_->setKeyboardType(UIKeyboardTypeNumberPad);
    field_->setFont(UIFont::systemFontOfSize(17));
    // The field's delegate is this controller, reached through a cast from itself, so the text
    // field delegate methods below can be called on its edits.
    field_->setDelegate(std::dynamic_pointer_cast<UITextFieldDelegate>(self<UIViewController>()));
    view()->addSubview(field_);

    // The two buttons share one row, with 20-point margins on the outside and a 10-point gap
    // between them. For w = 375, half is 162.5: the first button spans 20 to 182.5 and the second
    // spans 192.5 to 355.
    const double half = (w - 50) / 2;
    auto show = makeButton(QStringLiteral("确定"), CGRectMake(20, 136, half, 40));
    show->addTarget(self<TestFormViewController>(), &TestFormViewController::showResult, UIControlEventTouchUpInside);
    view()->addSubview(show);
    auto clear = makeButton(QStringLiteral("清空"), CGRectMake(30 + half, 136, half, 40));
    clear->addTarget(self<TestFormViewController>(), &TestFormViewController::askToClear, UIControlEventTouchUpInside);
    view()->addSubview(clear);

    resultLabel_ = UILabel::create(CGRectMake(20, 188, w - 40, 24));
    resultLabel_->setText(QStringLiteral("结果：无"));
    resultLabel_->setFont(UIFont::systemFontOfSize(15));
    resultLabel_->setTextColor(UIColor::colorWithWhite(0.4, 1));
    view()->addSubview(resultLabel_);

    auto next = makeButton(QStringLiteral("下一页"), CGRectMake(20, 228, w - 40, 40));
    next->addTarget(self<TestFormViewController>(), &TestFormViewController::openDetail, UIControlEventTouchUpInside);
    view()->addSubview(next);
}

void TestFormViewController::showResult()
{
    const QString text = field_->text();
    // An empty field shows the word for "empty", not a blank result.
    resultLabel_->setText(QStringLiteral("结果：") + (text.isEmpty() ? QStringLiteral("空") : text));
    // Hides the keyboard after the result is shown.
    field_->resignFirstResponder();
    showBanner(QStringLiteral("已显示"));
}

void TestFormViewController::showBanner(const QString &text)
{
    // A dark rounded note in the middle of the screen: it fades in, stays, fades out and removes itself.
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // The banner is a 120×40 box centred on the screen. For a width of 375, x is 127.5.
    auto banner = UILabel::create(CGRectMake(screen.size.width / 2 - 60, screen.size.height / 2 - 20, 120, 40));
    banner->setText(text);
    banner->setTextAlignment(NSTextAlignmentCenter);
    banner->setTextColor(UIColor::whiteColor());
    banner->setFont(UIFont::systemFontOfSize(15));
    banner->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    banner->layer()->setCornerRadius(6);
    banner->setAlpha(0);
    view()->addSubview(banner);
    // Each closure holds its own shared pointer to the banner, so the banner stays alive through
    // both animations. The fade-out waits kBannerShown - kBannerFade, so fade-out begins
    // kBannerShown after fade-in started.
    UIView::animateWithDuration(kBannerFade, [banner] { banner->setAlpha(1); }, [banner](bool) {
        UIView::animateWithDuration(kBannerFade, kBannerShown - kBannerFade, 0, [banner] { banner->setAlpha(0); },
                                    [banner](bool) { banner->removeFromSuperview(); });
    });
}

void TestFormViewController::askToClear()
{
    // The alert has a cancel button and one other button. Its delegate is this controller, so the
    // choice comes back to clickedButtonAtIndex.
    auto alert = UIAlertView::create(QStringLiteral("温馨提示"), QStringLiteral("确定要清空号码吗？"),
                                     std::dynamic_pointer_cast<UIAlertViewDelegate>(self<UIViewController>()),
                                     QStringLiteral("取消"), {QStringLiteral("好")});
    alert->show();
}

void TestFormViewController::openDetail()
{
    // Pushing needs a navigation controller; without one, the tap is ignored.
    if (auto nav = navigationController())
        nav->pushViewController(UIViewController::create<TestDetailViewController>(), true);
}

bool TestFormViewController::shouldChangeCharactersInRange(UITextField &textField, NSRange range,
                                                           const QString &replacement)
{
    // Any character that is not a digit rejects the whole change. An empty replacement, which is a
    // deletion, passes this loop.
    for (const QChar c : replacement)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // Gives the length after the edit. For example, the text "1234" with one character selected
    // and "56" typed gives 4 - 1 + 2 = 6, and that must not exceed kMaxDigits.
    return textField.text().size() - long(range.length) + replacement.size() <= kMaxDigits;
}

bool TestFormViewController::textFieldShouldReturn(UITextField &textField)
{
    textField.resignFirstResponder();
    // Return behaves the same as tapping the show button.
    showResult();
    return true;
}

void TestFormViewController::clickedButtonAtIndex(UIAlertView &alertView, long buttonIndex)
{
    // Only the non-cancel button clears the field and the result.
    if (buttonIndex == alertView.cancelButtonIndex())
        return;
    field_->setText(QString());
    resultLabel_->setText(QStringLiteral("已清空"));
}
