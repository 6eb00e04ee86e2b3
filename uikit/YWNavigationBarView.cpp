/*
 * Builds the app's custom top bar and its parts. create makes the object and runs initWithTitle,
 * which sizes the bar to the main screen's width and adds the title label and the hairline. The
 * two create…Button methods each add one button made by the shared barButton helper.
 * hiddenRightButton acts on the right button afterwards. The screen width is read again each time
 * a part is built, so a part built after a width change uses the new width.
 */
#include "uikit/YWNavigationBarView.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

namespace {

double screenWidth()
{
    return UIScreen::mainScreen()->bounds().size.width;
}

// A clear custom button with a title in the system font of size 15, white in the normal state and light grey
// while highlighted, taking touches only for itself.
std::shared_ptr<UIButton> barButton(CGRect frame, const QString &title, long tag)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setBackgroundColor(UIColor::clearColor());
    button->setFrame(frame);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->setTitleColor(UIColor::lightGrayColor(), UIControlStateHighlighted);
    button->setExclusiveTouch(true);
    button->setTag(tag);
    return button;
}

} // namespace

std::shared_ptr<YWNavigationBarView> YWNavigationBarView::create(const QString &title)
{
    auto bar = NSObject::make<YWNavigationBarView>();
    bar->initWithTitle(title);
    return bar;
}

std::shared_ptr<UIColor> YWNavigationBarView::barColor()
{
    return UIColor::colorWithRed(31.0 / 225.0, 184.0 / 255.0, 1.0, 1.0);
}

void YWNavigationBarView::initWithTitle(const QString &title)
{
    initWithFrame(CGRectZero);
    setOpaque(true);
    const double width = screenWidth();
    setFrame(CGRectMake(0, 0, width, kHeight));
    setBackgroundColor(barColor());

    titleLabel_ = UILabel::create(CGRectMake(0, 0, 150, 30));
    // Centre y 42 is the middle of the 44-point strip from 20 to 64, so the 150×30 label spans y
    // 27 to 57.
    titleLabel_->setCenter(CGPointMake(width * 0.5, 42));
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    titleLabel_->setText(title);
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    titleLabel_->setTextColor(UIColor::whiteColor());
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    addSubview(titleLabel_);

    // Top 63.5 plus height 0.5 ends at 64, which is kHeight, so the hairline lies on the bar's
    // bottom edge.
    line_ = UIView::create(CGRectMake(0, 63.5, width, 0.5));
    line_->setBackgroundColor(UIColor::colorWithWhite(0.0, 0.2));
    addSubview(line_);
}

void YWNavigationBarView::createLeftButtonWithTitle(const QString &title)
{
    // Each call makes a new button, so a second call leaves the earlier button on the bar while
    // the field names only the new one.
    leftButton_ = barButton(CGRectMake(0, 20, 44, 44), title, kLeftButtonTag);
    leftButton_->setBackgroundImage(UIImage::imageNamed(QStringLiteral("icon_jiantou_back.png")), UIControlStateNormal);
    leftButton_->setBackgroundImage(UIImage::imageNamed(QStringLiteral("0app")), UIControlStateDisabled);
    leftButton_->setTitleEdgeInsets(UIEdgeInsetsMake(0, 10, 0, 0));
    leftButton_->setEnabled(false);
    addSubview(leftButton_);
}

void YWNavigationBarView::createRightButtonWithTitle(const QString &title)
{
    // x = W - 44 - 8 leaves an 8-point right margin; for example, W = 375 gives x = 323.
    rightButton_ = barButton(CGRectMake(screenWidth() - 44 - 8, 20, 44, 44), title, kRightButtonTag);
    addSubview(rightButton_);
}

void YWNavigationBarView::hiddenRightButton(bool hidden)
{
    if (rightButton_)
        rightButton_->setHidden(hidden);
}
