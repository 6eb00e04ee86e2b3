/*
 * Builds the blue top bar: a full-width 64-point view with a centred bold white title and a thin
 * dark line along its bottom edge. addRightButton puts a white-titled button near the right edge,
 * sized from the bar's own bounds, and returns it so the caller can wire up the tap.
 */
#include "TestTopBar.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

std::shared_ptr<TestTopBar> TestTopBar::create(const QString &title)
{
    const double width = UIScreen::mainScreen()->bounds().size.width;
    auto bar = NSObject::make<TestTopBar>();
    bar->initWithFrame(CGRectMake(0, 0, width, 64));
    bar->setBackgroundColor(UIColor::colorWithRed(31.0 / 225, 184.0 / 255, 1, 1));
    // A flexible width lets the bar follow its superview, but the title and line keep the width
    // they were given here.
    bar->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);

    // The 150-point label is centred on the screen width; on a 320-point screen it starts at x =
    // 85.
    auto label = UILabel::create(CGRectMake(width / 2 - 75, 27, 150, 30));
    label->setText(title);
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setTextColor(UIColor::whiteColor());
    label->setFont(UIFont::boldSystemFontOfSize(17));
    label->setBackgroundColor(UIColor::clearColor());
    bar->addSubview(label);
    // The label is kept so titleLabel() can change the text later, as the list screen does.
    bar->titleLabel_ = label;

    // A half-point line at y = 63.5 sits on the bar's bottom edge.
    auto line = UIView::create(CGRectMake(0, 63.5, width, 0.5));
    line->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    bar->addSubview(line);
    return bar;
}

std::shared_ptr<UIButton> TestTopBar::addRightButton(const QString &title)
{
    // Uses the bar's current width, so on a 320-point bar the 60-point button starts at x = 252
    // and ends 8 points short of the edge.
    const double width = bounds().size.width;
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(width - 68, 20, 60, 44));
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->setTitleColor(UIColor::lightGrayColor(), UIControlStateHighlighted);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    addSubview(button);
    // The button is returned and not wired to anything, so the caller must add the tap action.
    return button;
}
