/*
 * Tests the region chooser screen, which is shown as the navigation root on a chosen phone model.
 * The tests check its bar and table frames, that it makes one section per province with a header
 * label, that each row holds up to five city buttons, how buttons fit fixed slots, how cells are
 * reused, and that choosing a city pushes the three-digit chooser. Every test except the last
 * installs a catalogue before calling show. The fixture keeps the screen, its bar and its table
 * for the test body to inspect.
 */
#include "numberlibrary/QNSearchCodeVC.h"

#include "NumberLibraryTestCase.h"

#include "numberlibrary/QNChoseHaoDuanVC.h"
#include "uikit/YWNavigationBarView.h"

#include "platform/graphics/NSString+Drawing.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace {

// Builds stem plus a 1-based index, so names("七城", 7) gives "七城1" through "七城7". A count of zero
// or less gives an empty list, which is how the tests make a province with no cities.
QStringList names(const char *stem, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("%1%2").arg(QString::fromUtf8(stem)).arg(i);
    return out;
}

class QNSearchCodeVCTest : public NumberLibraryTestCase {
protected:
    // Each call creates a fresh screen, so a test that loops over models never inspects the
    // previous one. The screen's view must hold exactly two subviews, the bar first and the table
    // second, or the casts below fail.
    void show(const char *model = "iphone5")
    {
        screen = YWViewController::create<QNSearchCodeVC>();
        showRoot(screen, model);
        ASSERT_EQ(screen->view()->subviews().size(), 2u);
        bar = std::dynamic_pointer_cast<YWNavigationBarView>(screen->view()->subviews()[0]);
        table = std::dynamic_pointer_cast<UITableView>(screen->view()->subviews()[1]);
        ASSERT_TRUE(bar && table);
    }
    // Asks the screen's data-source method directly rather than the table. The cell is built even
    // when its row is off screen. The result is null if the screen returns something other than a
    // CityCell.
    std::shared_ptr<CityCell> cell(long section, long row)
    {
        return std::dynamic_pointer_cast<CityCell>(screen->cellForRowAtIndexPath(*table, {section, row}));
    }
    // Maps each button in btnArray, in slot order, to whether it is visible. The tests can then
    // compare a whole row with a vector of five bools.
    static std::vector<bool> shown(const CityCell &c)
    {
        std::vector<bool> out;
        for (const auto &b : c.btnArray())
            out.push_back(!b->isHidden());
        return out;
    }

    std::shared_ptr<QNSearchCodeVC> screen;
    std::shared_ptr<YWNavigationBarView> bar;
    std::shared_ptr<UITableView> table;
};

TEST_F(QNSearchCodeVCTest, TopBarAndTableFollowTheScreen)
{
    installGeneratedCatalogue();
    // The table height is the screen height less 109. For example, iphone5 gives 568 - 109 = 459,
    // starting at y 64 under the 64-point bar. The width is read after show, so it follows the
    // model just installed.
    for (const auto &[model, height] : {std::pair{"iphone4", 480.0}, {"iphone5", 568.0}, {"iphone6", 667.0}}) {
        show(model);
        const double w = UIScreen::mainScreen()->bounds().size.width;
        EXPECT_EQ(bar->titleLabel()->text(), QStringLiteral("选择地区"));
        EXPECT_EQ(bar->frame(), CGRectMake(0, 0, w, 64));
        ASSERT_TRUE(bar->leftButton());
        EXPECT_TRUE(bar->leftButton()->backgroundImageForState(UIControlStateNormal)) << "0app";
        EXPECT_FALSE(bar->rightButton());
        EXPECT_EQ(table->frame(), CGRectMake(0, 64, w, height - 109)) << model;
        EXPECT_EQ(table->style(), UITableViewStylePlain);
        EXPECT_EQ(table->separatorStyle(), UITableViewCellSeparatorStyleNone);
        EXPECT_EQ(table->dataSource(), screen);
        EXPECT_EQ(table->delegate(), screen);
    }
}

TEST_F(QNSearchCodeVCTest, GeneratedCatalogueGivesOneSectionPerProvince)
{
    installGeneratedCatalogue();
    show();
    // The generated catalogue lists 31 provinces, so it gives 31 sections.
    ASSERT_EQ(table->numberOfSections(), 31);
    const auto header = screen->viewForHeaderInSection(*table, 0);
    ASSERT_EQ(header->subviews().size(), 1u);
    const auto label = std::dynamic_pointer_cast<UILabel>(header->subviews()[0]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("北京市"));
    // On the default iphone5 the header is the full 320 width and 38 high, the same height
    // heightForHeaderInSection reports.
    EXPECT_EQ(header->frame(), CGRectMake(0, 0, 320, 38));
    EXPECT_TRUE(header->backgroundColor()->isEqual(UIColor::whiteColor()));
    // The label's x of 25 is also where the first button slot starts, so titles line up with the
    // first city.
    EXPECT_EQ(label->frame(), CGRectMake(25, 18, 200, 20));
    EXPECT_TRUE(label->font()->isEqual(*UIFont::systemFontOfSize(16)));
    EXPECT_TRUE(sameColour(label->textColor(), 103 / 255.0, 103 / 255.0, 103 / 255.0));
    EXPECT_NE(screen->viewForHeaderInSection(*table, 0), header) << "a new header view each time";
    EXPECT_EQ(screen->heightForHeaderInSection(*table, 5), 38);

    const auto last = screen->viewForHeaderInSection(*table, 30);
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(last->subviews()[0])->text(), QStringLiteral("新疆维吾尔自治区"));
    // Section 30 has more than five cities, so its second row is the tall one.
    ASSERT_GE(table->numberOfRowsInSection(30), 2);
    EXPECT_EQ(screen->heightForRowAtIndexPath(*table, {30, 1}), 40);
    EXPECT_EQ(screen->heightForRowAtIndexPath(*table, {30, 0}), 20);
    // Section 1 need not have a row 30; the height is still given from the index path alone.
    EXPECT_EQ(screen->heightForRowAtIndexPath(*table, {1, 30}), 20);
}

TEST_F(QNSearchCodeVCTest, RowsHoldFiveCitiesEach)
{
    // The provinces have 7, 5, 0 and 6 cities, so their row counts are ceil(n / 5) = 2, 1, 0 and
    // 2. The last rows then show 7 - 5 = 2, 5, none and 6 - 5 = 1 buttons.
    installCatalogue({{{"七城省", names("七城", 7)},
                       {"五城省", names("五城", 5)},
                       {"空省", {}},
                       {"六城省", names("六城", 6)}},
                      {},
                      {}});
    show();
    struct Case {
        long section, rows;
        std::vector<bool> lastRow;
    } cases[] = {
        {0, 2, {true, true, false, false, false}},
        {1, 1, {true, true, true, true, true}},
        {2, 0, {}},
        {3, 2, {true, false, false, false, false}},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(screen->numberOfRowsInSection(*table, c.section), c.rows) << c.section;
        // An empty section has no cell to fetch.
        if (c.rows == 0)
            continue;
        const auto last = cell(c.section, c.rows - 1);
        EXPECT_EQ(shown(*last), c.lastRow) << c.section;
        EXPECT_EQ(last->indexPath(), NSIndexPath(c.section, c.rows - 1));
    }
    const auto second = cell(0, 1);
    // The second row of the seven-city province holds what is left after the first five cities.
    EXPECT_EQ(second->citysArray(), (QStringList{"七城6", "七城7"}));

    // A province of the list that the city table lacks shows its header alone.
    PlistArray provinces = *delegate->shengArray();
    provinces.push_back(PlistValue(QStringLiteral("无表省")));
    delegate->setShengArray(provinces);
    // Without reloadData the table would keep its cached section count of four.
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 5);
    EXPECT_EQ(table->numberOfRowsInSection(4), 0);
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(screen->viewForHeaderInSection(*table, 4)->subviews()[0])->text(),
              QStringLiteral("无表省"));
    // The cell made before the reload still shows its own titles; the reload does not rewrite a
    // cell the test holds.
    EXPECT_EQ(second->btnArray()[1]->titleForState(UIControlStateNormal), QStringLiteral("七城7"));
    EXPECT_EQ(screen->heightForRowAtIndexPath(*table, {30, 1}), 40) << "by index, whatever the catalogue";
}

TEST_F(QNSearchCodeVCTest, ButtonsKeepTheirSlotAndFitTheirTitlesWithinIt)
{
    // A title wider than its slot less the gap is capped there and drawn in a smaller font; one that fits keeps
    // its measured width and the font of 12. The longest catalogue names (six characters) stay whole.
    struct Name {
        const char *city;
        bool cappedOn320, cappedOn414, whole;
    } const names[] = {
        {"北京市", false, false, true},
        {"巴音郭楞州", true, false, true},
        {"大兴安岭地区", true, false, true},
        {"克孜勒苏柯尔克孜自治州", true, true, false},
        {"乙", false, false, true},
    };
    QStringList row;
    for (const Name &n : names)
        row << QString::fromUtf8(n.city);
    installCatalogue({{{"甲省", row}}, {}, {}});
    const auto font = UIFont::systemFontOfSize(12);
    // iphone5 is 320 wide and iphone6plus is 414, the two widths the capped flags are keyed on.
    for (const char *model : {"iphone5", "iphone6plus"}) {
        show(model);
        const double w = UIScreen::mainScreen()->bounds().size.width;
        const auto c = cell(0, 0);
        ASSERT_EQ(c->btnArray().size(), 5u);
        // Lays the cell out first, so the label frame used below is the final one.
        c->layoutIfNeeded();
        EXPECT_EQ(c->selectionStyle(), UITableViewCellSelectionStyleNone);
        for (int i = 0; i < 5; ++i) {
            const Name &n = names[i];
            SCOPED_TRACE(std::string(model) + " " + n.city);
            const auto &b = c->btnArray()[size_t(i)];
            const auto &label = *b->titleLabel();
            EXPECT_EQ(b->tag(), i);
            EXPECT_DOUBLE_EQ(b->frame().origin.x, CityCell::slotX(i, w));
            EXPECT_EQ(b->frame().origin.y, 0);
            EXPECT_EQ(b->frame().size.height, 20);
            EXPECT_TRUE(sameColour(b->titleColorForState(UIControlStateNormal), 31 / 225.0, 184 / 255.0, 1.0));
            EXPECT_TRUE(label.font()->isEqual(*font));

            // A title that is not capped is expected to make its button exactly this width,
            // measured at size 12.
            const double measured = NSStringDrawing::sizeWithFont(row[i], *font).width;
            const bool capped = w == 320 ? n.cappedOn320 : n.cappedOn414;
            // Gives the font the label draws with at its current width. It is the label's own font
            // when the text fits, and a smaller one when it has to shrink.
            const auto shown = label.fontForWidth(label.frame().size.width);
            if (capped) {
                // The button is capped 2 points short of its slot width, which leaves a gap before
                // the next slot.
                EXPECT_EQ(b->frame().size.width, CityCell::slotWidth(w) - 2);
                EXPECT_LT(shown->pointSize(), 12);
                // A shrunk title never goes below 0.7 of 12, that is 8.4 points.
                EXPECT_GE(shown->pointSize(), 12 * 0.7);
            } else {
                EXPECT_EQ(b->frame().size.width, measured);
                EXPECT_EQ(shown, label.font());
            }
            // The 1e-9 allows for floating-point error in the slot arithmetic.
            EXPECT_LE(CGRectGetMaxX(b->frame()), CityCell::slotX(i + 1, w) - 2 + 1e-9) << "clear of the next slot";
            EXPECT_GE(label.frame().origin.x, 0);
            EXPECT_LE(CGRectGetMaxX(label.frame()), b->frame().size.width);
            // Only names marked whole must fit at the shrunk font; the longest name may still
            // overflow at the smallest scale.
            if (n.whole) {
                EXPECT_LE(NSStringDrawing::sizeWithFont(row[i], *shown).width, b->frame().size.width);
            }
        }
    }
    // The slots are 56 points apart on a 320 width, starting at 25.
    const double xs[] = {25, 81, 137, 193, 249};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CityCell::slotX(i, 320), xs[i]);
}

TEST_F(QNSearchCodeVCTest, AReusedCellShowsItsNewCities)
{
    installCatalogue({{{"甲省", names("甲城", 5)}, {"乙省", {"长长长长长", "乙"}}}, {}, {}});
    show();
    const auto c = cell(0, 0);
    ASSERT_TRUE(c);
    // Re-points the cell for row {0, 0} at another province, as happens when the table reuses a
    // cell.
    c->setIndexPath({1, 0});
    c->setContent({"长长长长长", "乙"});
    // Two cities leave the last three buttons hidden, although the cell showed five before.
    EXPECT_EQ(shown(*c), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(c->btnArray()[0]->titleForState(UIControlStateNormal), QStringLiteral("长长长长长"));
    EXPECT_EQ(c->btnArray()[0]->frame().size.width, CityCell::slotWidth(320) - 2) << "capped by its slot";
    EXPECT_EQ(c->btnArray()[0]->frame().origin.x, 25);
    EXPECT_EQ(c->btnArray()[1]->titleForState(UIControlStateNormal), QStringLiteral("乙"));

    // The table's own reuse: scrolled far enough, a cell comes back from the queue with new content.
    std::vector<std::pair<QString, QStringList>> many;
    // Alternating 3 and 7 cities gives 20 one-row and 20 two-row provinces. That is 60 rows, about
    // 3120 points with headers, far more than the 459-point table shows. Scrolling to 1500
    // therefore has to dequeue cells.
    for (int p = 0; p < 40; ++p)
        many.push_back({QStringLiteral("省%1").arg(p), names("城", p % 2 ? 7 : 3)});
    installCatalogue({many, {}, {}});
    // reloadData and layoutIfNeeded create the visible cells, so row {0, 0} exists before it is
    // captured.
    table->reloadData();
    table->layoutIfNeeded();
    const auto first = std::dynamic_pointer_cast<CityCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    table->setContentOffset(CGPointMake(0, 1500));
    table->layoutIfNeeded();
    bool reused = false;
    for (const auto &visible : table->visibleCells()) {
        const auto city = std::dynamic_pointer_cast<CityCell>(visible);
        ASSERT_TRUE(city);
        EXPECT_EQ(city->delegate(), screen);
        EXPECT_EQ(city->indexPath(), table->indexPathForCell(*visible));
        // Reuse is proven when the very object that showed row {0, 0} now shows some other row.
        reused = reused || city == first;
    }
    EXPECT_TRUE(reused);
}

TEST_F(QNSearchCodeVCTest, TappingACityPushesTheThreeDigitChooserForItAndItsProvince)
{
    std::vector<std::pair<QString, QStringList>> provinces;
    // Each province has 12 cities, which makes rows of 5, 5 and 2. Section 4 is 省5, and row 1,
    // slot 2 is city 5 + 2 = 7 counted from zero, that is 省5城8.
    for (int p = 1; p <= 6; ++p)
        provinces.push_back({QStringLiteral("省%1").arg(p), names(QStringLiteral("省%1城").arg(p).toUtf8(), 12)});
    installCatalogue({provinces, {}, {}});
    show();
    screen->selectCity(QStringLiteral("省5城8"), {4, 1});
    // Lets the push finish, so the new controller is on top of the navigation stack.
    settle();
    const auto next = top<QNChoseHaoDuanVC>();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->cityName(), QStringLiteral("省5城8"));
    EXPECT_EQ(next->shengName(), QStringLiteral("省5"));

    // The same through a tap: the third button of the second row of section 4 is the 8th city.
    navigation->popViewControllerAnimated(false);
    settle();
    ASSERT_EQ(navigation->topViewController(), screen);
    // Scrolls the row on screen so that a tap at its coordinates hit-tests the button.
    table->scrollToRowAtIndexPath({4, 1}, UITableViewScrollPositionTop, false);
    table->layoutIfNeeded();
    const auto row = std::dynamic_pointer_cast<CityCell>(table->cellForRowAtIndexPath({4, 1}));
    ASSERT_TRUE(row);
    const auto &button = row->btnArray()[2];
    // A null target view converts to window coordinates, which is where the tap is delivered.
    const CGRect r = button->convertRectToView(button->bounds(), nullptr);
    tap(CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2));
    settle();
    const auto tapped = top<QNChoseHaoDuanVC>();
    ASSERT_TRUE(tapped);
    EXPECT_NE(tapped, next) << "each tap makes a new chooser";
    EXPECT_EQ(tapped->cityName(), QStringLiteral("省5城8"));
    EXPECT_EQ(tapped->shengName(), QStringLiteral("省5"));
}

TEST_F(QNSearchCodeVCTest, WithoutACatalogueTheTableIsEmpty)
{
    show();
    EXPECT_EQ(table->numberOfSections(), 0);
    EXPECT_EQ(screen->numberOfRowsInSection(*table, 0), 0);
    // The bar's back button is driven through its control event rather than a tap.
    bar->leftButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    EXPECT_EQ(navigation->topViewController(), screen) << "the root has nothing to go back to";
}

} // namespace
