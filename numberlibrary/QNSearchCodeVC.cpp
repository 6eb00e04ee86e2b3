/*
 * Drives the region chooser from the catalogue source through the two helpers below, its only path
 * to the tables. Sections map to provinces by index and rows to slices of five cities; selectCity
 * uses the same index mapping to turn a tapped row's section back into a province. Section headers
 * are new views on each call.
 */
#include "numberlibrary/QNSearchCodeVC.h"

#include "numberlibrary/NumberLibraryStyle.h"
#include "numberlibrary/QNChoseHaoDuanVC.h"
#include "numberlibrary/SegmentCatalogue.h"
#include "numberlibrary/SegmentCatalogueSource.h"

#include "uikit/YWNavigationBarView.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"

namespace {

QStringList provinces()
{
    // Without a catalogue source, or with no province list loaded, there are no sections.
    const auto delegate = SegmentCatalogueSource::shared();
    return delegate ? SegmentCatalogue::provinceList(delegate->shengArray()) : QStringList();
}

QStringList citiesOfSection(long section)
{
    const auto delegate = SegmentCatalogueSource::shared();
    const QStringList all = provinces();
    // A section index outside the province list gives no cities, so the row count and the cell
    // content fall back to empty.
    if (!delegate || section < 0 || section >= all.size())
        return {};
    return SegmentCatalogue::citiesOfProvince(delegate->shengFenDic(), all[section]);
}

} // namespace

void QNSearchCodeVC::viewDidLoad()
{
    YWViewController::viewDidLoad();
    createView();
}

void QNSearchCodeVC::createView()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();

    auto bar = YWNavigationBarView::create(QStringLiteral("选择地区"));
    // The left button is made with no title and then shows the image as its background.
    bar->createLeftButtonWithTitle(QString());
    bar->leftButton()->setBackgroundImage(UIImage::imageNamed(QStringLiteral("0app")), UIControlStateNormal);
    bar->leftButton()->addTarget(self<QNSearchCodeVC>(), &QNSearchCodeVC::leftButtonClick,
                                 UIControlEventTouchUpInside, QStringLiteral("leftButtonClick"));
    view()->addSubview(bar);

    // The table sits below the 64-point bar and leaves 45 points at the bottom: on a 667-point
    // screen its height is 667 − 64 − 45 = 558.
    auto table = UITableView::create(CGRectMake(0, 64, screen.size.width, screen.size.height - 64 - 45),
                                     UITableViewStylePlain);
    // This screen is the table's delegate and data source, and also the CityCell delegate set in
    // cellForRowAtIndexPath.
    table->setDelegate(self<QNSearchCodeVC>());
    table->setDataSource(self<QNSearchCodeVC>());
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    view()->addSubview(table);
}

void QNSearchCodeVC::leftButtonClick()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

long QNSearchCodeVC::numberOfSectionsInTableView(UITableView &)
{
    return provinces().size();
}

long QNSearchCodeVC::numberOfRowsInSection(UITableView &, long section)
{
    const long n = citiesOfSection(section).size();
    // Rows are the city count divided by five, rounded up: 12 cities give 12 / 5 = 2 plus 1 for
    // the remainder, so 3 rows; 10 give exactly 2; none give 0.
    return n / kCitiesPerRow + (n % kCitiesPerRow ? 1 : 0);
}

std::shared_ptr<UITableViewCell> QNSearchCodeVC::cellForRowAtIndexPath(UITableView &tableView,
                                                                       const NSIndexPath &indexPath)
{
    const QString identifier = QStringLiteral("cellID");
    // A dequeued cell that is not a CityCell, or none at all, leads to a new cell; only new cells
    // get the delegate and the selection style, which reused cells keep.
    auto cell = std::dynamic_pointer_cast<CityCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = UITableViewCell::create<CityCell>(UITableViewCellStyleDefault, identifier);
        cell->setDelegate(self<QNSearchCodeVC>());
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    }
    // The index path is stored on every use, since a reused cell may last have shown another row.
    cell->setIndexPath(indexPath);
    const QStringList cities = citiesOfSection(indexPath.section());
    // mid takes at most five cities starting at row × 5: with 12 cities, row 2 gets indices 10 and
    // 11, and a start past the end gives an empty list.
    cell->setContent(cities.mid(indexPath.row() * kCitiesPerRow, kCitiesPerRow));
    return cell;
}

double QNSearchCodeVC::heightForRowAtIndexPath(UITableView &, const NSIndexPath &indexPath)
{
    // Only row 1 of section 30 is 40 points tall; every other row, and every row when there are
    // fewer than 31 sections, is 20.
    return indexPath.section() == 30 && indexPath.row() == 1 ? 40 : 20;
}

double QNSearchCodeVC::heightForHeaderInSection(UITableView &, long)
{
    return 38;
}

std::shared_ptr<UIView> QNSearchCodeVC::viewForHeaderInSection(UITableView &, long section)
{
    const double w = UIScreen::mainScreen()->bounds().size.width;
    auto header = UIView::create(CGRectMake(0, 0, w, 38));
    header->setBackgroundColor(UIColor::whiteColor());
    // The label sits at y 18 in the 38-point header, so the name fills its lower 20 points.
    auto label = UILabel::create(CGRectMake(25, 18, 200, 20));
    label->setFont(UIFont::systemFontOfSize(16));
    label->setTextColor(NumberLibraryStyle::captionGrey());
    const QStringList all = provinces();
    // An out-of-range section leaves the label empty instead of indexing past the list.
    if (section >= 0 && section < all.size())
        label->setText(all[section]);
    header->addSubview(label);
    return header;
}

void QNSearchCodeVC::selectCity(const QString &city, const NSIndexPath &indexPath)
{
    // Each tap builds a new screen; the province comes from the section and stays unset when the
    // section is outside the current province list.
    auto next = YWViewController::create<QNChoseHaoDuanVC>();
    next->setCityName(city);
    const QStringList all = provinces();
    if (indexPath.section() >= 0 && indexPath.section() < all.size())
        next->setShengName(all[indexPath.section()]);
    // Without a navigation controller the new screen is built but never shown.
    if (auto navigation = navigationController())
        navigation->pushViewController(next, true);
}
