/*
 * Lays out and fills one row of up to five city buttons. createView makes the buttons once, each
 * at a fixed slot. setContent retitles, narrows or hides them for each new city list, and btnClick
 * reports the tapped button's city and the row's index path to the delegate. A button's tag is its
 * index in both btnArray_ and citysArray_, and that shared index is how a tap is mapped back to
 * its city.
 */
#include "numberlibrary/CityCell.h"

#include "numberlibrary/NumberLibraryStyle.h"

#include "platform/graphics/NSString+Drawing.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

#include <algorithm>

void CityCell::initWithStyle(UITableViewCellStyle style, const std::optional<QString> &reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    createView();
}

double CityCell::slotWidth(double screenWidth)
{
    // On a 320-point-wide screen each slot is (320 − 40) / 5 = 56 points.
    return (screenWidth - 40) / kButtonCount;
}

double CityCell::slotX(int i, double screenWidth)
{
    // On a 320-point screen slot 0 starts at x 25 and slot 4 at 25 + 4 × 56 = 249.
    return 25 + i * slotWidth(screenWidth);
}

double CityCell::maxButtonWidth(double screenWidth)
{
    // On a 320-point screen this is 56 − 2 = 54 points.
    return slotWidth(screenWidth) - kSlotGap;
}

void CityCell::createView()
{
    // After this, btnArray_ holds only the buttons made by this call.
    btnArray_.clear();
    const double w = UIScreen::mainScreen()->bounds().size.width;
    for (int i = 0; i < kButtonCount; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        // btnClick reads the tag back as the index into citysArray_.
        button->setTag(i);
        // The button starts as wide as its whole slot; setContent narrows it to its title.
        button->setFrame(CGRectMake(slotX(i, w), 0, slotWidth(w), kButtonHeight));
        button->setTitleColor(NumberLibraryStyle::buttonBlue(), UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(12));
        button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
        button->titleLabel()->setMinimumScaleFactor(kMinimumTitleScale);
        button->addTarget(self<CityCell>(), &CityCell::btnClick, UIControlEventTouchUpInside,
                          QStringLiteral("btnClick:"));
        contentView()->addSubview(button);
        btnArray_.push_back(button);
    }
}

void CityCell::setContent(const QStringList &citys)
{
    citysArray_ = citys;
    const double widest = maxButtonWidth(UIScreen::mainScreen()->bounds().size.width);
    for (size_t i = 0; i < btnArray_.size(); ++i) {
        UIButton &button = *btnArray_[i];
        // Buttons without a city are hidden. Cities past the fifth are never shown, because the
        // loop runs over the buttons.
        if (qsizetype(i) >= citys.size()) {
            button.setHidden(true);
            continue;
        }
        button.setHidden(false);
        button.setTitle(citys[qsizetype(i)], UIControlStateNormal);
        const UILabel &label = *button.titleLabel();
        // The very wide bound lets the title measure at its natural one-line width. For example, a
        // title measuring 70 points on a 320-point screen is cut to 54, and its font then shrinks,
        // down to kMinimumTitleScale.
        const CGSize measured = NSStringDrawing::sizeWithFont(citys[qsizetype(i)], *label.font(),
                                                              CGSizeMake(100000, kButtonHeight), label.lineBreakMode());
        // Only the width changes; the x of the slot is kept.
        button.setFrame(CGRectMake(button.frame().origin.x, 0, std::min(measured.width, widest), kButtonHeight));
    }
}

void CityCell::btnClick(UIButton &button)
{
    const auto delegate = delegate_.lock();
    const long tag = button.tag();
    // The delegate is held weakly and may be gone. A tag outside the current city list is ignored
    // as well.
    if (!delegate || tag < 0 || tag >= citysArray_.size())
        return;
    delegate->selectCity(citysArray_[tag], indexPath_);
}
