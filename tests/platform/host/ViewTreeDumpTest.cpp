#include "platform/host/ViewTreeDump.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UITextField.h"

#include <gtest/gtest.h>

#include <functional>

TEST(ViewTreeDumpTest, EachKindWritesTheTextItShows)
{
    const CGRect frame = CGRectMake(0, 0, 80, 20);
    struct Case {
        const char *what;
        std::function<std::shared_ptr<UIView>()> make;
        // The expected attributes, each with its leading space, or empty when the kind writes
        // none.
        QString attributes; // after the frame, hidden and alpha
    } cases[] = {
        {"plain view", [&] { return UIView::create(frame); }, QString()},
        {"label", [&] {
             auto label = UILabel::create(frame);
             label->setText(QStringLiteral("说 \"好\"\\\n"));
             return label;
         }, QStringLiteral(" text=\"说 \\\"好\\\"\\\\\\u000a\"")},
        {"label without text", [&] { return UILabel::create(frame); }, QString()},
        {"button", [&] {
             auto button = UIButton::buttonWithType(UIButtonTypeCustom);
             button->setFrame(frame);
             button->setTitle(QStringLiteral("确定"), UIControlStateNormal);
             return button;
         }, QStringLiteral(" title=\"确定\"")},
        {"button without title", [&] { return UIButton::create(frame); }, QString()},
        {"field", [&] {
             auto field = UITextField::create(frame);
             field->setText(QStringLiteral("138"));
             field->setPlaceholder(QStringLiteral("号码"));
             return field;
         }, QStringLiteral(" text=\"138\" placeholder=\"号码\"")},
        {"empty field", [&] { return UITextField::create(frame); }, QStringLiteral(" text=\"\"")},
        {"tab bar", [&] {
             auto bar = UITabBar::create(frame);
             bar->setItems({UITabBarItem::create(QStringLiteral("首页"), nullptr, 0),
                            UITabBarItem::create(std::nullopt, nullptr, 1)});
             return bar;
         }, QStringLiteral(" items=[\"首页\", \"\"]")},
        {"empty tab bar", [&] { return UITabBar::create(frame); }, QStringLiteral(" items=[]")},
    };
    for (const Case &c : cases) {
        const auto view = c.make();
        // Only the text before the first newline is compared, so any lines after the first do not
        // affect these cases.
        const QString firstLine = ViewTreeDump::dumpView(*view).section(QLatin1Char('\n'), 0, 0);
        // className() supplies the expected prefix, so each case checks only the frame, the flags
        // and its own attributes.
        EXPECT_EQ(firstLine, view->className() + QStringLiteral(" (0, 0, 80, 20) hidden=NO alpha=1") + c.attributes)
            << c.what;
    }
}
