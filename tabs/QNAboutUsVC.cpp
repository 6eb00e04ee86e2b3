/*
 * Builds the About screen: a navigation bar titled with the product name above a table of two
 * fixed rows. Each row is a bordered, rounded box with a grey header strip, a one-point divider
 * and a multi-line body text. The controller is the table's own data source and delegate. Each
 * row's cell is built once under its own identifier and is later returned as it is.
 */
#include "tabs/QNAboutUsVC.h"

#include "uikit/UIViewExtension.h"
#include "uikit/YWNavigationBarView.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

#include <array>

namespace {

// The texts carry trailing U+0000 characters; the labels receive them unchanged (they are kept and not drawn).
QString withNuls(const QString &text, int count)
{
    // Appends count U+0000 characters to text.
    return text + QString(count, QChar(u'\0'));
}

QString productTitle()
{
    return withNuls(QStringLiteral("岚舟助手"), 5);
}

std::shared_ptr<UIColor> grey(double level)
{
    return UIColor::colorWithRed(level, level, level, 1.0);
}

std::shared_ptr<UIColor> boxGrey() { return grey(232.0 / 255.0); }
std::shared_ptr<UIColor> textGrey() { return grey(0.4); }

// Each height is the box height plus its 10-point top offset and a bottom gap: 85 + 10 = 95, and
// 110 + 30 = 140.
constexpr std::array<double, 2> kRowHeights = {95, 140};

// Row 0's body spans the box less 10 points on each side; row 1's is 200 points wide.
CGRect bodyFrame(long row, double boxWidth)
{
    // With a 320-point screen the box is 270 wide, so the row 0 body is 250 x 55.
    return row == 0 ? CGRectMake(10, 30, boxWidth - 20, 55) : CGRectMake(10, 30, 200, 80);
}

QString headerText(long row)
{
    return row == 0 ? QStringLiteral("  商务合作") : QStringLiteral("  关于我们");
}

QString bodyText(long row)
{
    return row == 0 ? QStringLiteral("移动互联网掘金时代\n诚邀代理合作，欢迎联系！")
                    : withNuls(QStringLiteral("软件名称：岚舟助手"), 41);
}

double boxHeight(long row)
{
    return row == 0 ? 85 : 110;
}

} // namespace

void QNAboutUsVC::viewDidLoad()
{
    YWViewController::viewDidLoad();
    createView();
}

void QNAboutUsVC::createView()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();

    auto bar = YWNavigationBarView::create(productTitle());
    // The left button gets an empty title.
    bar->createLeftButtonWithTitle(QString());
    view()->addSubview(bar);

    // The table starts below the 64-point bar and leaves 44 points at the bottom: on a 568-point
    // screen it is 460 tall.
    auto table = UITableView::create(CGRectMake(0, 64, screen.size.width, screen.size.height - 64 - 44),
                                     UITableViewStylePlain);
    table->setShowsVerticalScrollIndicator(false);
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    table->setDelegate(self<QNAboutUsVC>());
    table->setDataSource(self<QNAboutUsVC>());
    view()->addSubview(table);
}

long QNAboutUsVC::numberOfRowsInSection(UITableView &, long)
{
    return 2;
}

std::shared_ptr<UITableViewCell> QNAboutUsVC::cellForRowAtIndexPath(UITableView &tableView,
                                                                    const NSIndexPath &indexPath)
{
    // Identifiers such as "0-1" are unique per row, so a dequeued cell already holds its box and
    // is returned without being rebuilt.
    const QString identifier = QStringLiteral("%1-%2").arg(indexPath.section()).arg(indexPath.row());
    if (auto cell = tableView.dequeueReusableCellWithIdentifier(identifier))
        return cell;

    auto cell = UITableViewCell::create(UITableViewCellStyleDefault, identifier);
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    const long row = indexPath.row();
    // Any other row gets an empty cell; numberOfRowsInSection reports only rows 0 and 1.
    if (row != 0 && row != 1)
        return cell;

    const double screenWidth = UIScreen::mainScreen()->bounds().size.width;
    // The box is inset 25 points on each side of the screen width.
    auto box = UIView::create(CGRectMake(25, 10, screenWidth - 50, boxHeight(row)));
    box->setAutoresizesSubviews(true);
    cell->contentView()->addSubview(box);
    box->layer()->setBorderWidth(1);
    box->layer()->setBorderColor(boxGrey());
    box->layer()->setCornerRadius(5);
    // The width is read back from the box so that every subview spans it exactly.
    const double boxWidth = UIViewExtension::width(*box);

    // The strip is the 30-point header band; its rounding applies to all four corners until
    // squareOff covers the lower two.
    auto strip = UIView::create(CGRectMake(0, 0, boxWidth, 30));
    strip->layer()->setBorderWidth(1);
    strip->layer()->setBorderColor(boxGrey());
    strip->layer()->setCornerRadius(5);
    strip->setBackgroundColor(boxGrey());
    box->addSubview(strip);

    // Covers the strip's lower half so its lower corners look square while the upper ones stay curved.
    auto squareOff = UIView::create(CGRectMake(0, 10, boxWidth, 20));
    squareOff->setBackgroundColor(boxGrey());
    box->addSubview(squareOff);

    auto header = UILabel::create(CGRectMake(0, 0, boxWidth, 30));
    header->setTextColor(textGrey());
    header->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin);
    header->setText(headerText(row));
    header->setFont(UIFont::boldSystemFontOfSize(15));
    header->setBackgroundColor(UIColor::clearColor());
    box->addSubview(header);

    // A one-point divider directly under the 30-point header.
    createLineInView(*box, CGRectMake(0, 30, boxWidth, 1));

    auto body = UILabel::create(bodyFrame(row, boxWidth));
    body->setBackgroundColor(UIColor::clearColor());
    body->setFont(UIFont::systemFontOfSize(13));
    body->setText(bodyText(row));
    body->setTextColor(textGrey());
    // Zero lines lets the body wrap onto as many lines as fit its fixed frame.
    body->setNumberOfLines(0);
    box->addSubview(body);
    return cell;
}

double QNAboutUsVC::heightForRowAtIndexPath(UITableView &, const NSIndexPath &indexPath)
{
    const long row = indexPath.row();
    // Rows outside the table of heights get height 0 instead of indexing past it.
    return row >= 0 && row < long(kRowHeights.size()) ? kRowHeights[size_t(row)] : 0;
}

void QNAboutUsVC::createLineInView(UIView &view, CGRect rect)
{
    auto line = UIView::create(rect);
    line->setBackgroundColor(UIColor::colorWithRed(209.0 / 255.0, 209.0 / 255.0, 209.0 / 255.0, 1.0));
    view.addSubview(line);
}
