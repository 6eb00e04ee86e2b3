/*
 * The screen the form pushes: a light grey view with a top bar whose right button calls goBack,
 * and a centred label of two lines below it.
 */
#include "TestDetailViewController.h"

#include "TestTopBar.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"

void TestDetailViewController::viewDidLoad()
{
    const double w = UIScreen::mainScreen()->bounds().size.width;
    view()->setBackgroundColor(UIColor::colorWithWhite(0.95, 1));
    auto bar = TestTopBar::create(QStringLiteral("第二页"));
    auto back = bar->addRightButton(QStringLiteral("返回"));
    back->addTarget(self<TestDetailViewController>(), &TestDetailViewController::goBack, UIControlEventTouchUpInside);
    view()->addSubview(bar);

    // With 20-point margins on each side, the width is w - 40. Zero lines lets the embedded
    // newline split the text into two lines.
    auto label = UILabel::create(CGRectMake(20, 100, w - 40, 60));
    label->setText(QStringLiteral("这是推入的页面。\n点右上角的按钮返回。"));
    label->setNumberOfLines(0);
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setFont(UIFont::systemFontOfSize(15));
    view()->addSubview(label);
}

void TestDetailViewController::goBack()
{
    // If the screen is not inside a navigation controller, the back button does nothing.
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
