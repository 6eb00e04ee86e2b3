/*
 * Builds and feeds a table of kRows rows that fills the space between the top bar and the tab bar.
 * The controller serves as the table's data source and delegate: rowName supplies each row's text,
 * and a tap writes that name into the top bar's title and then deselects the row.
 */
#include "TestListViewController.h"

#include "TestTopBar.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBar.h"

namespace {
// Rows count from one in the text, so row 0 reads "第 1 行" and row 29 reads "第 30 行".
QString rowName(long row) { return QStringLiteral("第 %1 行").arg(row + 1); }
} // namespace

void TestListViewController::viewDidLoad()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    view()->setBackgroundColor(UIColor::whiteColor());
    // The table starts 64 points down, under the bar, and its height leaves out both the bar and
    // the tab bar.
    table_ = UITableView::create(CGRectMake(0, 64, screen.size.width, screen.size.height - 64 - UITabBar::kHeight));
    // The controller itself implements both table interfaces, so it is cast from its own shared
    // pointer.
    table_->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(self<UIViewController>()));
    table_->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(self<UIViewController>()));
    view()->addSubview(table_);
    // The bar is added after the table, so it is drawn on top of it.
    bar_ = TestTopBar::create(QStringLiteral("列表"));
    view()->addSubview(bar_);
}

long TestListViewController::numberOfRowsInSection(UITableView &, long) { return kRows; }

std::shared_ptr<UITableViewCell> TestListViewController::cellForRowAtIndexPath(UITableView &tableView,
                                                                               const NSIndexPath &indexPath)
{
    const QString identifier = QStringLiteral("row");
    // The accessory is set only when a cell is made, because a reused cell keeps it.
    auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = UITableViewCell::create(UITableViewCellStyleDefault, identifier);
        cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    }
    // The text is set on every call, because a reused cell may still show another row.
    cell->textLabel()->setText(rowName(indexPath.row()));
    return cell;
}

void TestListViewController::didSelectRowAtIndexPath(UITableView &tableView, const NSIndexPath &indexPath)
{
    bar_->titleLabel()->setText(QStringLiteral("选中：") + rowName(indexPath.row()));
    // Deselecting with animation keeps the highlight from staying on the row after the title
    // changes.
    tableView.deselectRowAtIndexPath(indexPath, true);
}
