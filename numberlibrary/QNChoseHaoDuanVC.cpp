/*
 * Builds the prefix chooser for the chosen city. It has one section per entry of mobileTypeArray_,
 * and each section lists that carrier's prefixes from the catalogue four to a row through
 * QNCode3Cell. Tapping a prefix arrives in selectcode, which pushes the seven-digit segment screen
 * with city, sheng and prefix already set. mobileTypeArray_ both names the sections and picks each
 * section's catalogue list, so it is filled in viewDidLoad before createView sets up the table.
 */
#include "numberlibrary/QNChoseHaoDuanVC.h"

#include "numberlibrary/NumberLibraryStyle.h"
#include "numberlibrary/QNChoseHaoDuan7VC.h"
#include "numberlibrary/SegmentCatalogue.h"
#include "numberlibrary/SegmentCatalogueSource.h"

#include "uikit/UIViewExtension.h"
#include "uikit/YWNavigationBarView.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"

void QNChoseHaoDuanVC::viewDidLoad()
{
    YWViewController::viewDidLoad();
    // The order fixes the section index: section 0 is 移动, 1 is 联通 and 2 is 电信.
    mobileTypeArray_ = {QStringLiteral("移动"), QStringLiteral("联通"), QStringLiteral("电信")};
    createView();
}

void QNChoseHaoDuanVC::createView()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const double w = screen.size.width;
    const double h = screen.size.height;

    auto bar = YWNavigationBarView::create(QStringLiteral("选择号段"));
    bar->createLeftButtonWithTitle(QString());
    bar->leftButton()->setBackgroundImage(UIImage::imageNamed(QStringLiteral("0app")), UIControlStateNormal);
    bar->leftButton()->addTarget(self<QNChoseHaoDuanVC>(), &QNChoseHaoDuanVC::leftButtonClick,
                                 UIControlEventTouchUpInside, QStringLiteral("leftButtonClick"));
    bar->createRightButtonWithTitle(QStringLiteral("选择地区"));
    bar->rightButton()->setFrame(CGRectMake(w - 68, 20, 60, 44));
    bar->rightButton()->addTarget(self<QNChoseHaoDuanVC>(), &QNChoseHaoDuanVC::rightButtonClick,
                                  UIControlEventTouchUpInside, QStringLiteral("rightButtonClick"));
    view()->addSubview(bar);

    // The caption spans the left half with its text right-aligned, so the text ends at the
    // screen's centre and the city label starts just after it.
    auto caption = UILabel::create(CGRectMake(0, 64, w * 0.5, 45));
    caption->setText(QStringLiteral("已选城市:"));
    caption->setTextAlignment(NSTextAlignmentRight);
    caption->setTextColor(NumberLibraryStyle::captionGrey());
    caption->setFont(UIFont::systemFontOfSize(16));
    view()->addSubview(caption);

    const CGPoint captionEnd = UIViewExtension::originBottomRight(*caption);
    selectCityLabel_ = UILabel::create(
        CGRectMake(captionEnd.x + 5, UIViewExtension::originY(*caption), w * 0.5 - 5, 45));
    selectCityLabel_->setTextColor(NumberLibraryStyle::chosenBlue());
    selectCityLabel_->setText(cityName_);
    selectCityLabel_->setFont(UIFont::systemFontOfSize(16));
    view()->addSubview(selectCityLabel_);

    auto separator = UIView::create(CGRectMake(0, UIViewExtension::originBottomRight(*selectCityLabel_).y, w, 2));
    separator->setBackgroundColor(NumberLibraryStyle::separatorGrey());
    view()->addSubview(separator);

    // The table starts at y 111 = 64 + 45 + 2, and its height leaves 45 points free at the bottom.
    // On a screen 568 points high it is 412 high.
    auto table = UITableView::create(CGRectMake(0, 111, w, h - 64 - 45 - 2 - 45), UITableViewStylePlain);
    table->setDelegate(self<QNChoseHaoDuanVC>());
    table->setDataSource(self<QNChoseHaoDuanVC>());
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    view()->addSubview(table);
}

void QNChoseHaoDuanVC::leftButtonClick()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void QNChoseHaoDuanVC::rightButtonClick()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

QStringList QNChoseHaoDuanVC::prefixesOfSection(long section) const
{
    const auto delegate = SegmentCatalogueSource::shared();
    // An unknown section or a missing catalogue source gives an empty list, and so zero rows.
    if (!delegate || section < 0 || section >= mobileTypeArray_.size())
        return {};
    // The list is queried again on each call; both the row count and each cell call this.
    return SegmentCatalogue::prefixesOfCarrier(delegate->haoDuan3Dic(), mobileTypeArray_[section]);
}

long QNChoseHaoDuanVC::numberOfSectionsInTableView(UITableView &)
{
    return mobileTypeArray_.size();
}

long QNChoseHaoDuanVC::numberOfRowsInSection(UITableView &, long section)
{
    const long n = prefixesOfSection(section).size();
    // This is a ceiling division. For example, 7 prefixes give 1 full row plus 1 for the
    // remainder, so 2 rows.
    return n / kCodesPerRow + (n % kCodesPerRow ? 1 : 0);
}

std::shared_ptr<UITableViewCell> QNChoseHaoDuanVC::cellForRowAtIndexPath(UITableView &tableView,
                                                                         const NSIndexPath &indexPath)
{
    const QString identifier = QStringLiteral("cellID");
    auto cell = std::dynamic_pointer_cast<QNCode3Cell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = UITableViewCell::create<QNCode3Cell>(UITableViewCellStyleDefault, identifier);
        cell->setDelegate(self<QNChoseHaoDuanVC>());
        // This is set only on creation; a reused cell keeps it.
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    }
    cell->setIndexPath(indexPath);
    const long section = indexPath.section();
    // An out-of-range section gets an empty carrier name.
    const QString carrier = section >= 0 && section < mobileTypeArray_.size() ? mobileTypeArray_[section] : QString();
    // mid cuts the slice short at the end of the list. With 7 prefixes, row 1 takes mid(4, 4),
    // which is the last 3.
    cell->setContent(prefixesOfSection(section).mid(indexPath.row() * kCodesPerRow, kCodesPerRow), carrier);
    return cell;
}

double QNChoseHaoDuanVC::heightForRowAtIndexPath(UITableView &, const NSIndexPath &)
{
    return 38;
}

void QNChoseHaoDuanVC::selectcode(const QString &code, const NSIndexPath &)
{
    // City, sheng and prefix are set before the push, so they are in place when the new screen's
    // viewDidLoad reads them in getCodes and createView.
    auto next = YWViewController::create<QNChoseHaoDuan7VC>();
    next->setCity(cityName_);
    next->setSheng(shengName_);
    next->setCode(code);
    // Without a navigation controller, nothing is shown and the new screen is dropped.
    if (auto navigation = navigationController())
        navigation->pushViewController(next, true);
}
