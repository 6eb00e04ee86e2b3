/*
 * Tests the table view's cell tiling and reuse, and its geometry built from delegate heights. It
 * also covers header placement in plain and grouped styles, touch selection, scrolling to rows,
 * reloading, and weak references to the data source. TableModel is set as both data source and
 * delegate. It answers from its vectors and maps, and counts cell and header requests so tests can
 * tell reuse from creation. The fixture's 320×440 table has no window, so tests tile it with
 * layoutIfNeeded or scrollTo. Only the touch tests add it to one.
 */
#include "ControllerTestSupport.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

#include <map>

namespace {

// A table model: sections of rows with fixed heights; counts what the table asks for.
class TableModel : public UITableViewDataSource, public UITableViewDelegate {
public:
    // Each entry is one section's row count; by default there is a single section of 100 rows.
    std::vector<long> rows{100};
    std::map<long, double> headerHeights;          // sections without an entry: the table's default
    std::map<NSIndexPath, double> rowHeights;      // rows without an entry: the table's rowHeight
    // When true, viewForHeaderInSection returns a view tagged 500 + section; otherwise it returns
    // null.
    bool headerViews = false;
    // When true each row gets its own reuse identifier, so a dequeued cell can only be that row's
    // own.
    bool identifierPerRow = false;
    // cellRequests counts every cellForRowAtIndexPath call; cellsMade counts only those where
    // dequeue gave nothing back.
    int cellRequests = 0;
    int cellsMade = 0;
    int headerRequests = 0;
    std::vector<NSIndexPath> selected;

    long numberOfSectionsInTableView(UITableView &) override { return long(rows.size()); }
    long numberOfRowsInSection(UITableView &, long section) override { return rows[section]; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView &table, const NSIndexPath &ip) override
    {
        ++cellRequests;
        const QString id = identifierPerRow ? QStringLiteral("%1-%2").arg(ip.section()).arg(ip.row())
                                            : QStringLiteral("cell");
        // A waiting cell with this identifier is reused; a new one is made only when none is
        // waiting.
        auto cell = table.dequeueReusableCellWithIdentifier(id);
        if (!cell) {
            ++cellsMade;
            cell = UITableViewCell::create(UITableViewCellStyleDefault, id);
        }
        cell->textLabel()->setText(QStringLiteral("%1.%2").arg(ip.section()).arg(ip.row()));
        return cell;
    }
    double heightForRowAtIndexPath(UITableView &, const NSIndexPath &ip) override
    {
        auto it = rowHeights.find(ip);
        return it == rowHeights.end() ? UITableViewAutomaticDimension : it->second;
    }
    double heightForHeaderInSection(UITableView &, long section) override
    {
        auto it = headerHeights.find(section);
        return it == headerHeights.end() ? UITableViewAutomaticDimension : it->second;
    }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView &, long section) override
    {
        ++headerRequests;
        if (!headerViews)
            return nullptr;
        auto header = UIView::create(CGRectMake(0, 0, 100, 10)); // the table sets its frame
        header->setTag(500 + section);
        return header;
    }
    void didSelectRowAtIndexPath(UITableView &, const NSIndexPath &ip) override { selected.push_back(ip); }
};

class UITableViewTest : public ControllerTestCase {
protected:
    void SetUp() override
    {
        ControllerTestCase::SetUp();
        model = std::make_shared<TableModel>();
        table = UITableView::create(CGRectMake(0, 0, 320, 440));
        table->setDataSource(model);
        table->setDelegate(model);
    }
    void scrollTo(double y)
    {
        table->setContentOffset(CGPointMake(0, y));
        table->layoutIfNeeded();
    }
    std::vector<long> visibleRows() const
    {
        std::vector<long> out;
        for (const auto &ip : table->indexPathsForVisibleRows())
            out.push_back(ip.row());
        return out;
    }

    std::shared_ptr<TableModel> model;
    std::shared_ptr<UITableView> table;
};

TEST_F(UITableViewTest, OnlyVisibleRowsHaveCellsAndScrolledOutCellsAreReused)
{
    table->layoutIfNeeded();
    // 100 rows at the default 44 points make the content 4400 tall.
    EXPECT_EQ(table->contentSize(), CGSizeMake(320, 4400));
    // 440 / 44 = 10 rows fill the view exactly.
    EXPECT_EQ(visibleRows(), std::vector<long>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(model->cellsMade, 10);
    // Row 3 starts at 3 × 44 = 132.
    EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath(0, 3))->frame(), CGRectMake(0, 132, 320, 44));

    scrollTo(22); // rows 0 to 10 are partly visible
    EXPECT_EQ(table->visibleCells().size(), 11u);
    // Only the eleventh row needed a new cell.
    EXPECT_EQ(model->cellsMade, 11);

    scrollTo(440);
    EXPECT_EQ(visibleRows(), std::vector<long>({10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(model->cellsMade, 11); // rows 11 to 19 took the cells that left
    // That is 10 requests at first, one for row 10 at offset 22, then nine for rows 11 to 19: 20.
    EXPECT_EQ(model->cellRequests, 20);

    scrollTo(0);
    EXPECT_EQ(model->cellsMade, 11);
    // Ten more requests for rows 0 to 9, all served by reused cells.
    EXPECT_EQ(model->cellRequests, 30);
    for (const auto &cell : table->visibleCells())
        EXPECT_EQ(cell->superview(), table);
    // Cells that scrolled out are taken out of the table, leaving only the ten visible cells as
    // subviews.
    EXPECT_EQ(table->subviews().size(), 10u);
}

TEST_F(UITableViewTest, RowWithItsOwnIdentifierGetsItsOwnCellBack)
{
    model->identifierPerRow = true;
    model->rows = {30};
    table->layoutIfNeeded();
    auto row2 = table->cellForRowAtIndexPath(NSIndexPath(0, 2));
    scrollTo(600);
    // Row 2 lies at y 88 to 132, off screen at offset 600, so it has no cell.
    EXPECT_FALSE(table->cellForRowAtIndexPath(NSIndexPath(0, 2)));
    scrollTo(0);
    // With a per-row identifier, the same cell object comes back to row 2.
    EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath(0, 2)), row2);
    EXPECT_EQ(row2->textLabel()->text(), QStringLiteral("0.2"));
}

TEST_F(UITableViewTest, GeometryFollowsTheDelegatesHeights)
{
    model->rows = {2, 0, 3};
    model->headerHeights = {{0, 38}, {1, 38}, {2, 10}};
    model->rowHeights = {{NSIndexPath(0, 1), 95}, {NSIndexPath(2, 0), 0}};
    auto header = UIView::create(CGRectMake(0, 0, 50, 30));
    table->setTableHeaderView(header);
    table->layoutIfNeeded();

    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(2), 3);
    // The 30-tall header view pushes section 0 down to y 30. Its height is the 38 header plus rows
    // of 44 and 95.
    EXPECT_EQ(table->rectForSection(0), CGRectMake(0, 30, 320, 38 + 44 + 95));
    // The row starts at 30 + 38 + 44 = 112.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 1)), CGRectMake(0, 112, 320, 95));
    // Empty section 1 is just its header, starting at 30 + 177 = 207.
    EXPECT_EQ(table->rectForSection(1), CGRectMake(0, 207, 320, 38));
    EXPECT_EQ(table->rectForHeaderInSection(2), CGRectMake(0, 245, 320, 10));
    // Section 2's header ends at 255. Row 0 has height 0, so row 1 starts there too.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(2, 1)), CGRectMake(0, 255, 320, 44));
    EXPECT_EQ(table->contentSize().height, 30 + 177 + 38 + 10 + 0 + 44 + 44);
    // The table header view is stretched to the table's width and keeps its height.
    EXPECT_EQ(header->frame(), CGRectMake(0, 0, 320, 30));
    // y 120 lies inside row 1, which spans 112 to 207.
    EXPECT_EQ(table->indexPathForRowAtPoint(CGPointMake(10, 120)), NSIndexPath(0, 1));
    EXPECT_EQ(table->indexPathForRowAtPoint(CGPointMake(10, 210)), std::nullopt); // a header
    // A section that doesn't exist gives a zero rect.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(5, 0)), CGRectZero);
}

TEST_F(UITableViewTest, HeaderViewsAreLaidOutAtTheTableWidthAndFloatInPlainStyle)
{
    model->rows = {10, 10};
    model->headerHeights = {{0, 38}, {1, 38}};
    model->headerViews = true;
    table->layoutIfNeeded();
    auto header0 = table->headerViewForSection(0);
    ASSERT_TRUE(header0);
    EXPECT_EQ(header0->tag(), 500);
    // The header frame ignores the view's created 100×10 size. It takes the table width and the 38
    // header height.
    EXPECT_EQ(header0->frame(), CGRectMake(0, 0, 320, 38));
    EXPECT_FALSE(table->headerViewForSection(1)); // below the visible area

    scrollTo(100); // inside section 0: its header sticks to the top
    EXPECT_EQ(header0->frame(), CGRectMake(0, 100, 320, 38));
    scrollTo(460); // section 0 ends at 478: its header is pushed up by the end
    // Section 0 ends at 38 + 440 = 478, so its 38-tall header can go no lower than 478 − 38 = 440.
    EXPECT_EQ(header0->frame(), CGRectMake(0, 440, 320, 38));
    EXPECT_EQ(table->headerViewForSection(1)->frame(), CGRectMake(0, 478, 320, 38));
    // Headers lie above the cells.
    EXPECT_EQ(table->subviews().back()->tag() >= 500, true);

    scrollTo(600); // section 0 is gone, and so is its header
    EXPECT_FALSE(table->headerViewForSection(0));
    const int requests = model->headerRequests;
    scrollTo(0);
    EXPECT_EQ(model->headerRequests, requests + 1); // a header that comes back is asked for again
}

TEST_F(UITableViewTest, GroupedHeadersScrollWithTheirRows)
{
    // Replaces the fixture's table with a narrower grouped one, wired to the same model.
    table = UITableView::create(CGRectMake(0, 0, 200, 440), UITableViewStyleGrouped);
    table->setDataSource(model);
    table->setDelegate(model);
    model->rows = {10, 10};
    model->headerHeights = {{0, 38}, {1, 38}};
    model->headerViews = true;
    scrollTo(100);
    // In grouped style the header stays at its content position, 478, and takes the 200-point
    // width.
    EXPECT_EQ(table->headerViewForSection(1)->frame(), CGRectMake(0, 478, 200, 38));
    EXPECT_FALSE(table->headerViewForSection(0)); // scrolled out above
}

TEST_F(UITableViewTest, TitleGivesAHeaderOfSectionHeaderHeight)
{
    // Gives a title for section 0 only.
    class Titled : public TableModel {
    public:
        std::optional<QString> titleForHeaderInSection(UITableView &, long section) override
        {
            return section == 0 ? std::optional<QString>(QStringLiteral("A")) : std::nullopt;
        }
    };
    auto titled = std::make_shared<Titled>();
    titled->rows = {1, 1};
    table->setDataSource(titled);
    table->setDelegate(titled);
    table->layoutIfNeeded();
    // A title with the delegate's automatic height gives the default header height; the untitled
    // section gets none.
    EXPECT_EQ(table->rectForHeaderInSection(0).size.height, UITableView::kDefaultSectionHeaderHeight);
    EXPECT_EQ(table->rectForHeaderInSection(1).size.height, 0);
    // A header view is made for the title, as wide as the table.
    ASSERT_TRUE(table->headerViewForSection(0));
    EXPECT_EQ(table->headerViewForSection(0)->frame().size.width, 320);
}

TEST_F(UITableViewTest, TapSelectsTheRowButNotThroughAButtonInIt)
{
    auto window = makeWindow();
    table->setFrame(CGRectMake(0, 64, 320, 440));
    window->addSubview(table);
    table->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath(NSIndexPath(0, 1));
    auto button = UIButton::create(CGRectMake(250, 0, 60, 44));
    int buttonTaps = 0;
    button->addTarget(nullptr, {}, [&](NSObject *, UIControl &, UIEvent *) { ++buttonTaps; },
                      UIControlEventTouchUpInside);
    cell->contentView()->addSubview(button);

    // Row 1 spans content y 44 to 88, so window y 128 is 20 points into it.
    auto touch = press(CGPointMake(100, 64 + 44 + 20));
    EXPECT_TRUE(cell->isHighlighted());
    release(touch);
    // Releasing on the highlighted row selects it and tells the delegate.
    EXPECT_EQ(model->selected, std::vector<NSIndexPath>({NSIndexPath(0, 1)}));
    EXPECT_TRUE(cell->isSelected());
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath(0, 1));

    // x 280 lands on the button in the cell's content view. The button takes the tap, and the row
    // isn't selected again.
    tap(CGPointMake(280, 64 + 44 + 20));
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(model->selected.size(), 1u);

    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    tap(CGPointMake(100, 64 + 20)); // row 0
    EXPECT_EQ(model->selected.back(), NSIndexPath(0, 0));
    // Selecting row 0 leaves row 1's cell unselected.
    EXPECT_FALSE(cell->isSelected());
    table->deselectRowAtIndexPath(NSIndexPath(0, 0), false);
    // After deselecting row 0, no row is selected.
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(UITableViewTest, DragScrollsAndCancelsTheTapOnTheRow)
{
    auto window = makeWindow();
    window->addSubview(table);
    table->layoutIfNeeded();
    auto touch = press(CGPointMake(160, 300));
    move(touch, CGPointMake(160, 200));
    move(touch, CGPointMake(160, 100));
    release(touch);
    // The finger moved 200 points up, so the offset is 200.
    EXPECT_EQ(table->contentOffset().y, 200);
    EXPECT_TRUE(model->selected.empty());
    loop().runPending(); // the run loop's layout pass tiles the new rows
    // At offset 200 the top edge falls at 200 / 44 ≈ 4.5, inside row 4.
    EXPECT_EQ(visibleRows().front(), 4);
    // Rows 4 to 14 need eleven cells: four reused from rows 0 to 3, plus one new cell beyond the
    // first ten.
    EXPECT_EQ(model->cellsMade, 11);
}

TEST_F(UITableViewTest, ScrollToRowPlacesItAndStaysInsideTheContent)
{
    model->headerHeights = {{0, 38}};
    table->layoutIfNeeded();
    table->scrollToRowAtIndexPath(NSIndexPath(0, 20), UITableViewScrollPositionTop, false);
    EXPECT_EQ(table->contentOffset().y, 38 + 20 * 44 - 38); // below the floating header
    table->scrollToRowAtIndexPath(NSIndexPath(0, 20), UITableViewScrollPositionBottom, false);
    // Row 20's bottom, 38 + 21 × 44 = 962, is brought to the view's bottom: 962 − 440 = 522.
    EXPECT_EQ(table->contentOffset().y, 38 + 21 * 44 - 440);
    table->scrollToRowAtIndexPath(NSIndexPath(0, 99), UITableViewScrollPositionTop, false);
    // Row 99 can't reach the top, so the offset is clamped to content height minus view height:
    // 4438 − 440 = 3998.
    EXPECT_EQ(table->contentOffset().y, 38 + 4400 - 440);
    table->scrollToRowAtIndexPath(NSIndexPath(0, 0), UITableViewScrollPositionMiddle, false);
    // Centering row 0 would need a negative offset, so the offset stops at 0.
    EXPECT_EQ(table->contentOffset().y, 0);
    table->layoutIfNeeded();
    // A layout after the scroll tiles row 0 again.
    EXPECT_TRUE(table->cellForRowAtIndexPath(NSIndexPath(0, 0)));
}

TEST_F(UITableViewTest, ReloadDataAsksAgainAndReusesTheCells)
{
    table->layoutIfNeeded();
    model->rows = {3};
    table->reloadData();
    // Three rows × 44 = 132, updated at reload time.
    EXPECT_EQ(table->contentSize().height, 132);
    EXPECT_TRUE(table->visibleCells().empty()); // until the next layout
    table->layoutIfNeeded();
    EXPECT_EQ(visibleRows(), std::vector<long>({0, 1, 2}));
    // The ten existing cells serve the three rows, so none is made.
    EXPECT_EQ(model->cellsMade, 10);
}

TEST_F(UITableViewTest, DataSourceAndDelegateAreHeldWeakly)
{
    std::weak_ptr<TableModel> weak = model;
    // The fixture held the only strong reference, so the model is freed.
    model.reset();
    EXPECT_TRUE(weak.expired());
    table->layoutIfNeeded();
    // With the data source gone, the table sees no sections.
    EXPECT_EQ(table->numberOfSections(), 0);
}

} // namespace
