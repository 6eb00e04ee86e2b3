/*
 * Checks the carrier prefix screen pushed over the region chooser: its five top-level views and
 * their frames on three screen sizes, and their texts, colours and fonts. The table has one
 * section per carrier in the catalogue's order and five three-digit prefix buttons to a row, with
 * the carrier label on a section's first row only. It also covers the two ways out: a prefix tap
 * pushes the seven-digit chooser with that prefix, city and province, and the right button pops
 * back. The fixture's catalogue gives 移动 three prefixes, 联通 twelve and 电信 eight.
 */
#include "numberlibrary/QNChoseHaoDuanVC.h"

#include "NumberLibraryTestCase.h"

#include "numberlibrary/QNChoseHaoDuan7VC.h"
#include "numberlibrary/QNSearchCodeVC.h"
#include "uikit/YWNavigationBarView.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace {

class QNChoseHaoDuanVCTest : public NumberLibraryTestCase {
protected:
    void SetUp() override
    {
        NumberLibraryTestCase::SetUp();
        // At five prefixes to a row these carriers give 1, 3 and 2 rows, and the last 联通 row holds
        // only 175 and 171.
        installCatalogue({{{"广东省", {"深圳市"}}},
                          {{"移动", {"134", "135", "136"}},
                           {"联通", {"130", "131", "132", "155", "156", "185", "186", "145", "176", "166", "175",
                                     "171"}},
                           {"电信", {"133", "153", "180", "181", "189", "177", "173", "199"}}},
                          {}});
    }
    // The region chooser at the root, this screen pushed over it as a tap on a city pushes it.
    void show(const char *model = "iphone5", const QString &city = QStringLiteral("深圳市"))
    {
        region = YWViewController::create<QNSearchCodeVC>();
        showRoot(region, model);
        screen = YWViewController::create<QNChoseHaoDuanVC>();
        screen->setCityName(city);
        screen->setShengName(QStringLiteral("广东省"));
        navigation->pushViewController(screen, true);
        settle();
        // Exactly five views are expected: bar, caption, city label, separator and table, in that
        // order.
        const auto &views = screen->view()->subviews();
        ASSERT_EQ(views.size(), 5u);
        bar = std::dynamic_pointer_cast<YWNavigationBarView>(views[0]);
        caption = std::dynamic_pointer_cast<UILabel>(views[1]);
        separator = views[3];
        table = std::dynamic_pointer_cast<UITableView>(views[4]);
        ASSERT_TRUE(bar && caption && table);
        EXPECT_EQ(views[2], screen->selectCityLabel());
    }
    std::shared_ptr<QNCode3Cell> cell(long section, long row)
    {
        // Asks the screen's data source directly, so the cell need not be visible.
        return std::dynamic_pointer_cast<QNCode3Cell>(screen->cellForRowAtIndexPath(*table, {section, row}));
    }
    static std::vector<bool> shown(const QNCode3Cell &c)
    {
        std::vector<bool> out;
        for (const auto &b : c.btnArray())
            out.push_back(!b->isHidden());
        return out;
    }

    std::shared_ptr<QNSearchCodeVC> region;
    std::shared_ptr<QNChoseHaoDuanVC> screen;
    std::shared_ptr<YWNavigationBarView> bar;
    std::shared_ptr<UILabel> caption;
    std::shared_ptr<UIView> separator;
    std::shared_ptr<UITableView> table;
};

TEST_F(QNChoseHaoDuanVCTest, FramesOnEachScreen)
{
    struct Case {
        const char *model;
        double w, tableHeight;
    } cases[] = {{"iphone4", 320, 324}, {"iphone5", 320, 412}, {"iphone6", 375, 511}};
    // Table heights are the screen height less 156, for example 480 - 156 = 324 on iphone4.
    for (const Case &c : cases) {
        show(c.model);
        EXPECT_EQ(bar->titleLabel()->text(), QStringLiteral("选择号段")) << c.model;
        ASSERT_TRUE(bar->rightButton());
        EXPECT_EQ(bar->rightButton()->titleForState(UIControlStateNormal), QStringLiteral("选择地区"));
        EXPECT_EQ(bar->rightButton()->frame(), CGRectMake(c.w - 68, 20, 60, 44));
        EXPECT_EQ(caption->frame(), CGRectMake(0, 64, c.w / 2, 45)) << c.model;
        EXPECT_EQ(screen->selectCityLabel()->frame(), CGRectMake(c.w / 2 + 5, 64, c.w / 2 - 5, 45)) << c.model;
        EXPECT_EQ(separator->frame(), CGRectMake(0, 109, c.w, 2));
        EXPECT_EQ(table->frame(), CGRectMake(0, 111, c.w, c.tableHeight)) << c.model;
        EXPECT_EQ(table->separatorStyle(), UITableViewCellSeparatorStyleNone);
    }
    // The loop shows iphone6 last, so this cell is laid out for a width of 375: each button moves
    // right by (375 - 320) / 5 = 11 points per index, which puts button 2 at 171.2 + 22 = 193.2.
    const auto row = cell(0, 0);
    const double xs[] = {88, 129.6, 171.2, 212.8, 254.4};
    for (int i = 0; i < 5; ++i) {
        const CGRect f = row->btnArray()[size_t(i)]->frame();
        EXPECT_NEAR(f.origin.x, xs[i] + (375 - 320) / 5.0 * i, 1e-9) << "iphone6 was shown last";
    }
}

TEST_F(QNChoseHaoDuanVCTest, TextsColoursAndFonts)
{
    show();
    EXPECT_EQ(caption->text(), QStringLiteral("已选城市:"));
    EXPECT_EQ(caption->textAlignment(), NSTextAlignmentRight);
    EXPECT_TRUE(sameColour(caption->textColor(), 103 / 255.0, 103 / 255.0, 103 / 255.0));
    EXPECT_TRUE(caption->font()->isEqual(*UIFont::systemFontOfSize(16)));
    const auto &city = screen->selectCityLabel();
    EXPECT_EQ(city->text(), QStringLiteral("深圳市"));
    EXPECT_TRUE(sameColour(city->textColor(), 32 / 255.0, 184 / 255.0, 1.0));
    EXPECT_TRUE(city->font()->isEqual(*UIFont::systemFontOfSize(16)));
    EXPECT_TRUE(sameColour(separator->backgroundColor(), 242 / 255.0, 242 / 255.0, 242 / 255.0));
    EXPECT_EQ(screen->mobileTypeArray(), (QStringList{"移动", "联通", "电信"}));

    // Row 0 of the 联通 section, the first row to show that carrier's label.
    const auto row = cell(1, 0);
    EXPECT_EQ(row->leftLabel()->frame(), CGRectMake(0, 18, 64, 20));
    EXPECT_EQ(row->leftLabel()->textAlignment(), NSTextAlignmentRight);
    EXPECT_TRUE(sameColour(row->leftLabel()->textColor(), 103 / 255.0, 103 / 255.0, 103 / 255.0));
    for (const auto &b : row->btnArray()) {
        EXPECT_TRUE(sameColour(b->titleColorForState(UIControlStateNormal), 31 / 225.0, 184 / 255.0, 1.0));
        EXPECT_TRUE(b->titleLabel()->font()->isEqual(*UIFont::systemFontOfSize(15)));
        EXPECT_EQ(b->frame().origin.y, 18);
        // 41.6 is the button width on iphone5, the default model of show.
        EXPECT_NEAR(b->frame().size.width, 41.6, 1e-9);
    }
    EXPECT_EQ(row->selectionStyle(), UITableViewCellSelectionStyleNone);
}

TEST_F(QNChoseHaoDuanVCTest, CarriersRowsOfFiveAndTheLabelOnTheFirstRowOnly)
{
    show();
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(screen->numberOfRowsInSection(*table, 0), 1);
    EXPECT_EQ(screen->numberOfRowsInSection(*table, 1), 3);
    EXPECT_EQ(screen->numberOfRowsInSection(*table, 2), 2);
    EXPECT_EQ(screen->heightForRowAtIndexPath(*table, {1, 2}), 38);

    struct Case {
        long row;
        bool label;
        std::vector<bool> buttons;
    } cases[] = {
        {0, true, {true, true, true, true, true}},
        {1, false, {true, true, true, true, true}},
        {2, false, {true, true, false, false, false}},
    };
    for (const Case &c : cases) {
        const auto row = cell(1, c.row);
        EXPECT_EQ(row->leftLabel()->text(), QStringLiteral("联通:"));
        EXPECT_EQ(!row->leftLabel()->isHidden(), c.label) << c.row;
        EXPECT_EQ(shown(*row), c.buttons) << c.row;
    }
    EXPECT_EQ(cell(1, 2)->codesArray(), (QStringList{"175", "171"}));

    // A reused cell that was row 0 of one carrier and is now row 1 of another hides its label.
    const auto reused = cell(0, 0);
    ASSERT_FALSE(reused->leftLabel()->isHidden());
    // The label follows the row of the index path set before the content, so row 1 hides it.
    reused->setIndexPath({2, 1});
    reused->setContent({"177", "173", "199"}, QStringLiteral("电信"));
    EXPECT_TRUE(reused->leftLabel()->isHidden());
    // Three prefixes show three buttons and hide the last two.
    EXPECT_EQ(shown(*reused), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(reused->btnArray()[0]->titleForState(UIControlStateNormal), QStringLiteral("177"));
}

TEST_F(QNChoseHaoDuanVCTest, AMissingCarrierHasNoRows)
{
    installCatalogue({{}, {{"移动", {"134"}}}, {}});
    // An empty city gives an empty city label, and the missing carriers give their sections no
    // rows.
    show("iphone5", QString());
    EXPECT_EQ(screen->numberOfRowsInSection(*table, 1), 0);
    EXPECT_EQ(screen->numberOfRowsInSection(*table, 2), 0);
    EXPECT_EQ(screen->selectCityLabel()->text(), QString());
}

TEST_F(QNChoseHaoDuanVCTest, TappingAPrefixPushesTheSevenDigitChooser)
{
    show();
    const auto row = std::dynamic_pointer_cast<QNCode3Cell>(table->cellForRowAtIndexPath({2, 1}));
    ASSERT_TRUE(row);
    const auto &button = row->btnArray()[1];
    // The tap goes to the button's centre in window coordinates, so it is routed like a touch on
    // the screen.
    const CGRect r = button->convertRectToView(button->bounds(), nullptr);
    tap(CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2));
    settle();
    const auto next = top<QNChoseHaoDuan7VC>();
    ASSERT_TRUE(next);
    // Section 2, row 1, button 1 is index 5 * 1 + 1 = 6 in 电信's list, which is 173.
    EXPECT_EQ(next->code(), QStringLiteral("173")) << "the 7th prefix of 电信";
    EXPECT_EQ(next->city(), QStringLiteral("深圳市"));
    EXPECT_EQ(next->sheng(), QStringLiteral("广东省"));
}

TEST_F(QNChoseHaoDuanVCTest, RightButtonGoesBackToTheRegionChooser)
{
    show();
    const std::weak_ptr<QNChoseHaoDuanVC> weak = screen;
    const CGRect r = bar->rightButton()->convertRectToView(bar->rightButton()->bounds(), nullptr);
    tap(CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2));
    settle();
    EXPECT_EQ(navigation->topViewController(), region);
    // Dropping every fixture reference shows that the navigation stack held the last one.
    screen.reset();
    bar.reset();
    caption.reset();
    separator.reset();
    table.reset();
    EXPECT_TRUE(weak.expired()) << "the popped chooser is freed";
}

} // namespace
