/*
 * Builds one carrier label and five buttons per cell once; setContent then refills titles and
 * visibility each time the table hands the cell new prefixes, and a tap goes through btnClick to
 * the delegate with the prefix kept by the last setContent.
 */
#include "numberlibrary/QNCode3Cell.h"

#include "numberlibrary/NumberLibraryStyle.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

void QNCode3Cell::initWithStyle(UITableViewCellStyle style, const std::optional<QString> &reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    createView();
}

// The five slots share the width left after 88 points on the left and 24 on the right: on a
// 375-point screen each is (375 − 112) / 5 = 52.6.
double QNCode3Cell::slotWidth(double screenWidth)
{
    return (screenWidth - 112) / kButtonCount;
}

// Slot i starts 88 points in, past the carrier label; for i = 1 on a 375-point screen that is 88 +
// 52.6 = 140.6.
double QNCode3Cell::slotX(int i, double screenWidth)
{
    return 88 + i * slotWidth(screenWidth);
}

void QNCode3Cell::createView()
{
    leftLabel_ = UILabel::create(CGRectMake(0, 18, 64, 20));
    leftLabel_->setTextColor(NumberLibraryStyle::captionGrey());
    leftLabel_->setHidden(true);
    leftLabel_->setTextAlignment(NSTextAlignmentRight);
    leftLabel_->setFont(UIFont::systemFontOfSize(16));
    contentView()->addSubview(leftLabel_);

    btnArray_.clear();
    const double w = UIScreen::mainScreen()->bounds().size.width;
    for (int i = 0; i < kButtonCount; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        // The tag is the slot index, which btnClick uses to find the prefix in codesArray_.
        button->setTag(i);
        button->setFrame(CGRectMake(slotX(i, w), 18, slotWidth(w), 20));
        button->setTitleColor(NumberLibraryStyle::buttonBlue(), UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
        button->addTarget(self<QNCode3Cell>(), &QNCode3Cell::btnClick, UIControlEventTouchUpInside,
                          QStringLiteral("btnClick:"));
        contentView()->addSubview(button);
        btnArray_.push_back(button);
    }
}

void QNCode3Cell::setContent(const QStringList &codes, const QString &mobileStyle)
{
    // The prefixes are kept so a later tap can map a button's tag back to its text.
    codesArray_ = codes;
    leftLabel_->setText(mobileStyle + QLatin1Char(':'));
    for (size_t i = 0; i < btnArray_.size(); ++i) {
        UIButton &button = *btnArray_[i];
        // With three prefixes, buttons 0 to 2 show them and buttons 3 and 4 are hidden, so a
        // reused cell shows no stale titles.
        const bool shown = qsizetype(i) < codes.size();
        button.setHidden(!shown);
        if (shown)
            button.setTitle(codes[qsizetype(i)], UIControlStateNormal);
    }
    leftLabel_->setHidden(indexPath_.row() != 0);
}

void QNCode3Cell::btnClick(UIButton &button)
{
    // The delegate is held weakly; if it is gone, or the tag falls outside the prefixes last set,
    // the tap does nothing.
    const auto delegate = delegate_.lock();
    const long tag = button.tag();
    if (!delegate || tag < 0 || tag >= codesArray_.size())
        return;
    delegate->selectcode(codesArray_[tag], indexPath_);
}
