/*
 * Checks the seven-digit segment screen as laid out and as used: the frames of its eight top-level
 * views on three screen sizes, their texts, colours and fonts, and the header that holds the
 * custom segment field. It also covers the grid of four segment buttons to a row, which catalogue
 * entries are listed, and how taps, scrolling and navigation keep the selection in step with the
 * buttons and each item's isSelect flag. Each test installs segments or a catalogue, calls show,
 * and then reads screen, table and button from the shared test case.
 */
#include "SevenDigitTestCase.h"

#include "uikit/YWNavigationBarView.h"

#include "platform/graphics/UIFont.h"

namespace {

class QNChoseHaoDuan7VCTest : public SevenDigitTestCase {};

TEST_F(QNChoseHaoDuan7VCTest, ViewsInOrderWithTheirFrames)
{
    installSegments(6);
    // The heights feed the frames below: on iphone5 the table is 568 - 206 = 362 high at y 111,
    // and the bottom strip sits at 568 - 95 = 473.
    for (const auto &[model, w, h] : {std::tuple{"iphone4", 320.0, 480.0}, {"iphone5", 320.0, 568.0},
                                      {"iphone6", 375.0, 667.0}}) {
        show(model);
        const auto &views = screen->view()->subviews();
        ASSERT_EQ(views.size(), 8u);
        const auto bar = std::dynamic_pointer_cast<YWNavigationBarView>(views[0]);
        ASSERT_TRUE(bar && bar->rightButton());
        EXPECT_EQ(bar->titleLabel()->text(), QStringLiteral("选择7位号段"));
        EXPECT_EQ(bar->rightButton()->titleForState(UIControlStateNormal), QStringLiteral("选择号段"));
        // The right button keeps its right edge 8 points inside the screen edge on every width.
        EXPECT_EQ(bar->rightButton()->frame(), CGRectMake(w - 68, 20, 60, 44));
        EXPECT_TRUE(bar->leftButton()->backgroundImageForState(UIControlStateNormal));

        const CGRect frames[] = {
            {{20, 64}, {70, 45}},       {{95, 64}, {80, 45}},     {{w - 130, 64}, {75, 45}},
            {{w - 50, 64}, {30, 45}},   {{0, 109}, {w, 2}},       {{0, 111}, {w, h - 206}},
            {{0, h - 95}, {w, 50}},
        };
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(views[i + 1]->frame(), frames[i]) << model << " view " << i + 1;
        // Views 1 to 4 are labels, with 4 the segment label, view 5 is the grey separator line,
        // and view 6 is the table.
        EXPECT_EQ(views[4], screen->labelcode());
        EXPECT_EQ(views[6], table);

        const auto &strip = views[7];
        ASSERT_EQ(strip->subviews().size(), 3u);
        EXPECT_EQ(strip->subviews()[0]->frame(), CGRectMake(0, 0, w, 2));
        EXPECT_EQ(strip->subviews()[1]->frame(), CGRectMake(20, 0, 200, 50));
        // x = w - 155 with a width of 135 puts the fill button's right edge 20 points from the
        // screen edge.
        EXPECT_EQ(strip->subviews()[2]->frame(), CGRectMake(w - 155, 7, 135, 35));
        EXPECT_FALSE(strip->backgroundColor());
    }
}

TEST_F(QNChoseHaoDuan7VCTest, TextsColoursAndFonts)
{
    installSegments(1);
    show();
    const auto &views = screen->view()->subviews();
    const auto label = [&](size_t i) { return std::dynamic_pointer_cast<UILabel>(views[i]); };
    // The two captions share this grey of 103/255 on each channel.
    const double grey = 103 / 255.0;
    EXPECT_EQ(label(1)->text(), QStringLiteral("已选城市:"));
    EXPECT_EQ(label(1)->textAlignment(), NSTextAlignmentRight);
    EXPECT_TRUE(sameColour(label(1)->textColor(), grey, grey, grey));
    EXPECT_EQ(label(2)->text(), QStringLiteral("深圳市"));
    EXPECT_TRUE(sameColour(label(2)->textColor(), 32 / 255.0, 184 / 255.0, 1.0));
    EXPECT_EQ(label(3)->text(), QStringLiteral("已选号段:"));
    EXPECT_EQ(label(3)->textAlignment(), NSTextAlignmentRight);
    EXPECT_EQ(label(4)->text(), QStringLiteral("186"));
    EXPECT_TRUE(sameColour(label(4)->textColor(), 32 / 255.0, 184 / 255.0, 1.0));
    for (size_t i : {1, 2, 3, 4})
        EXPECT_TRUE(label(i)->font()->isEqual(*UIFont::systemFontOfSize(16))) << i;
    EXPECT_TRUE(sameColour(views[5]->backgroundColor(), 242 / 255.0, 242 / 255.0, 242 / 255.0));

    const auto &strip = views[7];
    EXPECT_TRUE(sameColour(strip->subviews()[0]->backgroundColor(), 242 / 255.0, 242 / 255.0, 242 / 255.0));
    const auto hint = std::dynamic_pointer_cast<UILabel>(strip->subviews()[1]);
    EXPECT_EQ(hint->text(), QStringLiteral("（注：建议选择一个号段）"));
    EXPECT_TRUE(sameColour(hint->textColor(), 138 / 255.0, 138 / 255.0, 138 / 255.0));
    EXPECT_TRUE(hint->font()->isEqual(*UIFont::systemFontOfSize(11)));
    const auto fill = std::dynamic_pointer_cast<UIButton>(strip->subviews()[2]);
    EXPECT_EQ(fill->titleForState(UIControlStateNormal), QStringLiteral("一键导入到沙盘"));
    EXPECT_TRUE(fill->titleColorForState(UIControlStateNormal)->isEqual(UIColor::whiteColor()));
    EXPECT_TRUE(sameColour(fill->backgroundColor(), 17 / 255.0, 150 / 255.0, 215 / 255.0));
    EXPECT_TRUE(fill->titleLabel()->font()->isEqual(*UIFont::boldSystemFontOfSize(16)));

    const auto cell = visibleCell(0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyleNone);
    for (int i = 0; i < 4; ++i) {
        const auto &b = cell->btnArray()[size_t(i)];
        EXPECT_EQ(b->tag(), i);
        // Buttons start at x 35 and step 62.5, so the fourth sits at 35 + 3 * 62.5 = 222.5.
        EXPECT_EQ(b->frame(), CGRectMake(35 + i * 62.5, 0, 62.5, 20));
        EXPECT_TRUE(sameColour(b->titleColorForState(UIControlStateNormal), 31 / 225.0, 184 / 255.0, 1.0))
            << "red 31/225";
        // A selected button shows a light grey title.
        EXPECT_TRUE(b->titleColorForState(UIControlStateSelected)->isEqual(UIColor::lightGrayColor()));
        EXPECT_TRUE(b->titleLabel()->font()->isEqual(*UIFont::systemFontOfSize(14)));
    }
}

TEST_F(QNChoseHaoDuan7VCTest, HeaderHoldsTheCustomSegmentField)
{
    installSegments(3);
    show();
    // Only section 0 has a header, 35 high, and every row is 38 high.
    EXPECT_EQ(screen->heightForHeaderInSection(*table, 0), 35);
    EXPECT_EQ(screen->heightForHeaderInSection(*table, 1), 0);
    EXPECT_FALSE(screen->viewForHeaderInSection(*table, 1));
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(screen->heightForRowAtIndexPath(*table, {0, 0}), 38);

    const auto header = table->headerViewForSection(0);
    ASSERT_TRUE(header);
    ASSERT_EQ(header->subviews().size(), 2u);
    const auto field = std::dynamic_pointer_cast<UITextField>(header->subviews()[0]);
    const auto caption = std::dynamic_pointer_cast<UILabel>(header->subviews()[1]);
    ASSERT_TRUE(field && caption);
    EXPECT_EQ(field, screen->userWriterField());
    EXPECT_TRUE(header->backgroundColor()->isEqual(UIColor::whiteColor()));
    EXPECT_EQ(field->frame(), CGRectMake(195, 5, 100, 25));
    EXPECT_EQ(field->borderStyle(), UITextBorderStyleRoundedRect);
    EXPECT_EQ(field->placeholder(), QStringLiteral("例:1860068"));
    EXPECT_EQ(field->text(), QStringLiteral("0")) << "no input record yet";
    EXPECT_EQ(field->textAlignment(), NSTextAlignmentCenter);
    EXPECT_TRUE(field->font()->isEqual(*UIFont::systemFontOfSize(12)));
    EXPECT_EQ(field->keyboardType(), UIKeyboardTypeDefault);
    EXPECT_EQ(field->delegate(), screen);
    EXPECT_EQ(caption->frame(), CGRectMake(25, 0, 200, 35));
    EXPECT_EQ(caption->text(), QStringLiteral("您也可输入自定义7位号段: "));
    EXPECT_TRUE(caption->font()->isEqual(*UIFont::systemFontOfSize(14)));

    // Each call builds a new header, and userWriterField becomes that header's field.
    const auto again = screen->viewForHeaderInSection(*table, 0);
    EXPECT_NE(again, header);
    EXPECT_EQ(again->subviews()[0], screen->userWriterField()) << "the newest field is the one kept";
}

TEST_F(QNChoseHaoDuan7VCTest, FourSegmentsToARow)
{
    // Rows are the segment count divided by four and rounded up, and the last row shows only the
    // remaining buttons, so 5 segments give 2 rows with one visible button.
    struct Case {
        int segments;
        long rows;
        std::vector<bool> lastRow;
    } cases[] = {
        {0, 0, {}},
        {4, 1, {true, true, true, true}},
        {5, 2, {true, false, false, false}},
        {8, 2, {true, true, true, true}},
    };
    for (const Case &c : cases) {
        installSegments(c.segments);
        show();
        EXPECT_EQ(screen->codeArray().size(), size_t(c.segments));
        ASSERT_EQ(table->numberOfRowsInSection(0), c.rows) << c.segments;
        if (c.rows == 0) {
            EXPECT_TRUE(screen->userWriterField()) << "the field shows without segments";
            continue;
        }
        const auto last = visibleCell(c.rows - 1);
        ASSERT_TRUE(last);
        std::vector<bool> shown;
        for (const auto &b : last->btnArray())
            shown.push_back(!b->isHidden());
        EXPECT_EQ(shown, c.lastRow) << c.segments;
    }
    // The cases end with eight segments installed, so button 5 is titled 1860005.
    EXPECT_EQ(button(5)->titleForState(UIControlStateNormal), QStringLiteral("1860005"));
    for (const auto &item : screen->codeArray())
        EXPECT_EQ(item->isSelect(), QStringLiteral("0"));
}

TEST_F(QNChoseHaoDuan7VCTest, OnlyTheCitysSegmentsWithThePrefix)
{
    // An entry is listed only when its value is exactly the province, a hyphen and the city, which
    // drops the one with a trailing space and the reversed one. Its code must also begin with the
    // screen's code 186 as text, which keeps the four-character 1861 and drops 1300001.
    installCatalogue({{{"广东省", {"深圳市"}}},
                      {},
                      {{"1860068", "广东省-深圳市"},
                       {"1300001", "广东省-深圳市"},
                       {"1860001", "广东省-深圳市 "},
                       {"1861", "广东省-深圳市"},
                       {"1860002", "深圳市-广东省"},
                       {"1860003", "广东省-深圳市"}}});
    show();
    QStringList codes;
    for (const auto &item : screen->codeArray())
        codes << item->code();
    EXPECT_EQ(codes, (QStringList{"1860068", "1861", "1860003"})) << "the table's order, a textual prefix test";
}

TEST_F(QNChoseHaoDuan7VCTest, TogglingButtonsKeepsTheSelectionInStep)
{
    installSegments(6);
    show();
    tapView(*button(1));
    tapView(*button(4));
    EXPECT_TRUE(button(1)->isSelected());
    EXPECT_EQ(screen->codeArray()[1]->isSelect(), QStringLiteral("1"));
    EXPECT_EQ(screen->selectCodeArray(), (QStringList{"1860001", "1860004"}));

    // A second tap deselects the button and removes its entry, leaving the other entry in place.
    tapView(*button(1));
    EXPECT_FALSE(button(1)->isSelected());
    EXPECT_EQ(screen->codeArray()[1]->isSelect(), QStringLiteral("0"));
    EXPECT_EQ(screen->selectCodeArray(), QStringList{"1860004"});

    // A typed segment equal to a selected one: deselecting the button removes both entries.
    typeIntoField(QString());
    screen->userWriterField()->setText(QStringLiteral("1860004"));
    screen->userWriterField()->resignFirstResponder();
    EXPECT_EQ(screen->selectCodeArray(), (QStringList{"1860004", "1860004"}));
    tapView(*button(4));
    EXPECT_TRUE(screen->selectCodeArray().isEmpty());
}

TEST_F(QNChoseHaoDuan7VCTest, ASelectedButtonScrolledAwayAndBackIsStillSelected)
{
    installSegments(200);
    show("iphone4");
    tapView(*button(2));
    ASSERT_TRUE(button(2)->isSelected());
    // Two hundred segments make fifty rows of 38 points, and an offset of 1200 scrolls row 0 off
    // the iphone4 screen.
    table->setContentOffset(CGPointMake(0, 1200));
    table->layoutIfNeeded();
    ASSERT_FALSE(visibleCell(0));
    for (const auto &cell : table->visibleCells())
        for (const auto &b : std::dynamic_pointer_cast<QNCode7Cell>(cell)->btnArray())
            EXPECT_FALSE(b->isSelected()) << "a reused cell shows its new items' state";
    table->setContentOffset(CGPointZero);
    table->layoutIfNeeded();
    // After scrolling back, the selection shown comes from item 2's flag, not from the reused
    // button.
    EXPECT_TRUE(button(2)->isSelected());
    EXPECT_FALSE(button(3)->isSelected());
}

TEST_F(QNChoseHaoDuan7VCTest, ANewScreenStartsAfresh)
{
    installSegments(4);
    show();
    tapView(*button(0));
    ASSERT_EQ(screen->selectCodeArray().size(), 1);
    const std::weak_ptr<QNChoseHaoDuan7VC> first = screen;
    const auto bar = std::dynamic_pointer_cast<YWNavigationBarView>(screen->view()->subviews()[0]);
    // The right button pops back to the region chooser, and the screen is freed once the test
    // drops its own references.
    tapView(*bar->rightButton());
    settle();
    ASSERT_EQ(navigation->topViewController(), region);
    screen.reset();
    table.reset();
    EXPECT_TRUE(first.expired()) << "popped with its selection";

    // A new screen with the same city, province and code starts with no selection.
    screen = YWViewController::create<QNChoseHaoDuan7VC>();
    screen->setCity(QStringLiteral("深圳市"));
    screen->setSheng(QStringLiteral("广东省"));
    screen->setCode(QStringLiteral("186"));
    navigation->pushViewController(screen, true);
    settle();
    table = screen->tableView();
    EXPECT_TRUE(screen->selectCodeArray().isEmpty());
    EXPECT_FALSE(button(0)->isSelected());
}

TEST_F(QNChoseHaoDuan7VCTest, ATouchOnTheLabelsEndsEditingAndValidates)
{
    installSegments(4);
    show();
    const auto field = screen->userWriterField();
    typeIntoField(QString());
    field->setText(QString());
    tap(CGPointMake(60, 80)); // the caption "已选城市:"
    EXPECT_FALSE(field->isEditing());
    // An empty text ends editing with exactly one toast and adds no entry.
    EXPECT_EQ(toasts(), std::vector<QString>{QStringLiteral("请输入正确的七位号段")});
    EXPECT_TRUE(screen->selectCodeArray().isEmpty());

    typeIntoField(QStringLiteral("1860068"));
    app()->returnKey();
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(screen->selectCodeArray(), QStringList{"1860068"});
}

} // namespace
