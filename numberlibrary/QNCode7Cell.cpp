/*
 * Builds four toggle buttons once per cell; setContent binds them to the segment items the table
 * supplies, and btnClick flips a button, records the new state on the shared item and tells the
 * delegate, so the item rather than the cell carries the selection when cells are reused.
 */
#include "numberlibrary/QNCode7Cell.h"

#include "numberlibrary/NumberLibraryStyle.h"
#include "numberlibrary/selectMutipleBtnObject.h"

#include "platform/foundation/NSStringReaders.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

void QNCode7Cell::initWithStyle(UITableViewCellStyle style, const std::optional<QString> &reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    // Selection style none keeps a tap on the row from highlighting the whole row; only the
    // buttons react.
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    createView();
}

double QNCode7Cell::slotWidth(double screenWidth)
{
    // Four slots split the width left after 35-point margins on each side: on a 375-point screen
    // each is (375 − 70) / 4 = 76.25, and slot 2 starts at 35 + 2 × 76.25 = 187.5.
    return (screenWidth - 70) / kButtonCount;
}

double QNCode7Cell::slotX(int i, double screenWidth)
{
    return 35 + i * slotWidth(screenWidth);
}

void QNCode7Cell::createView()
{
    btnArray_.clear();
    const double w = UIScreen::mainScreen()->bounds().size.width;
    for (int i = 0; i < kButtonCount; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTag(i);
        button->setFrame(CGRectMake(slotX(i, w), 0, slotWidth(w), 20));
        button->setTitleColor(NumberLibraryStyle::buttonBlue(), UIControlStateNormal);
        button->setTitleColor(UIColor::lightGrayColor(), UIControlStateSelected);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        button->addTarget(self<QNCode7Cell>(), &QNCode7Cell::btnClick, UIControlEventTouchUpInside,
                          QStringLiteral("btnClick:"));
        contentView()->addSubview(button);
        btnArray_.push_back(button);
    }
}

void QNCode7Cell::setContent(const std::vector<std::shared_ptr<selectMutipleBtnObject>> &items)
{
    citysArray_ = items;
    for (size_t i = 0; i < btnArray_.size(); ++i) {
        UIButton &button = *btnArray_[i];
        if (i >= items.size()) {
            button.setHidden(true);
            continue;
        }
        button.setHidden(false);
        button.setTitle(items[i]->code(), UIControlStateNormal);
        // isSelect is text; NSStringReaders::boolValue turns it into the button's selected state,
        // so an item holding "1" shows its title light grey.
        button.setSelected(NSStringReaders::boolValue(items[i]->isSelect()));
    }
}

void QNCode7Cell::btnClick(UIButton &button)
{
    // The state written to the item is read back from the button after the flip, so item and
    // button agree.
    button.setSelected(!button.isSelected());
    const long tag = button.tag();
    if (tag < 0 || size_t(tag) >= citysArray_.size())
        return;
    const auto &item = citysArray_[size_t(tag)];
    item->setIsSelect(QString::number(button.isSelected() ? 1 : 0));
    // The delegate is held weakly and receives the shared item itself, already updated, together
    // with the row's index path.
    if (auto delegate = delegate_.lock())
        delegate->selectCode(item, indexPath_);
}
