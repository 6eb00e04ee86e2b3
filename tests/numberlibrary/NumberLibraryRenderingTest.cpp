// The three choosers rendered on both 320-point screens with the build's catalogue. Each image is also saved in
// the temporary folder (or SORVANE_SCREENSHOT_DIR) for a look.

#include "SevenDigitTestCase.h"

#include "numberlibrary/QNChoseHaoDuanVC.h"

#include "platform/graphics/NSString+Drawing.h"
#include "platform/graphics/UIFont.h"

#include <algorithm>

namespace {

// Renders the number-library choosers on each screen model named by the parameter, using the
// build's catalogue. tapThrough walks from the region chooser to the seven-digit chooser.
class NumberLibraryRenderingTest : public SevenDigitTestCase, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        SevenDigitTestCase::SetUp();
        // The catalogue goes into the delegate after the base set-up has run.
        installGeneratedCatalogue();
    }
    // With the "iphone4" parameter, name("region") gives "region-iphone4".
    QString name(const char *what) const { return QStringLiteral("%1-%2").arg(what, GetParam()); }
    double height() const { return UIScreen::mainScreen()->bounds().size.height; }

    std::shared_ptr<UITableView> regionTable() const
    {
        // Takes the region screen's second subview as its table of cities.
        return std::dynamic_pointer_cast<UITableView>(region->view()->subviews()[1]);
    }
    // Pushes the three-digit chooser by tapping the city's button and the seven-digit one by tapping the prefix.
    void tapThrough(const QString &city, const QString &prefix)
    {
        const auto cities = regionTable();
        // Every visible, non-hidden button whose title equals the city is tapped; buttons in rows
        // that are not on screen are not searched.
        for (const auto &c : cities->visibleCells()) {
            const auto cell = std::dynamic_pointer_cast<CityCell>(c);
            for (const auto &b : cell->btnArray())
                if (!b->isHidden() && b->titleForState(UIControlStateNormal) == city)
                    tapView(*b);
        }
        settle();
        const auto three = top<QNChoseHaoDuanVC>();
        // A failed ASSERT returns from this helper only, so callers check screen again afterwards.
        ASSERT_TRUE(three) << "no button for " << city.toStdString();
        // The fifth subview of the three-digit chooser is used as its table of prefixes.
        const auto prefixes = std::dynamic_pointer_cast<UITableView>(three->view()->subviews()[4]);
        for (const auto &c : prefixes->visibleCells()) {
            const auto cell = std::dynamic_pointer_cast<QNCode3Cell>(c);
            for (const auto &b : cell->btnArray())
                if (!b->isHidden() && b->titleForState(UIControlStateNormal) == prefix)
                    tapView(*b);
        }
        settle();
        screen = top<QNChoseHaoDuan7VC>();
        ASSERT_TRUE(screen) << "no button for " << prefix.toStdString();
        // table is set only after the seven-digit chooser is found.
        table = screen->tableView();
    }
};

TEST_P(NumberLibraryRenderingTest, RegionChooserFromTheTop)
{
    region = YWViewController::create<QNSearchCodeVC>();
    showRoot(region, GetParam());
    const QImage image = saveScreenshot(name("region"));
    // The region chooser's bar has to show this blue near its top left.
    EXPECT_TRUE(pixelNear(image, 60, 50, 35, 184, 255)) << "bar blue (31/225)";
    EXPECT_TRUE(pixelNear(image, 300, 100, 255, 255, 255));
    EXPECT_FALSE(regionTable()->visibleCells().empty());
}

TEST_P(NumberLibraryRenderingTest, RegionChooserAtTheLastProvince)
{
    region = YWViewController::create<QNSearchCodeVC>();
    showRoot(region, GetParam());
    const auto cities = regionTable();
    // Section 30 is scrolled to the top, and the test expects the Xinjiang header there.
    cities->scrollToRowAtIndexPath({30, 0}, UITableViewScrollPositionTop, false);
    cities->layoutIfNeeded();
    const auto header = cities->headerViewForSection(30);
    ASSERT_TRUE(header);
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(header->subviews()[0])->text(), QStringLiteral("新疆维吾尔自治区"));
    saveScreenshot(name("region-xinjiang"));
}

TEST_P(NumberLibraryRenderingTest, RegionChooserAtTheLongestCityName)
{
    region = YWViewController::create<QNSearchCodeVC>();
    showRoot(region, GetParam());
    const auto font = UIFont::systemFontOfSize(12);
    const QStringList provinces = SegmentCatalogue::provinceList(delegate->shengArray());
    QString longest;
    NSIndexPath where;
    double widest = 0;
    for (long s = 0; s < provinces.size(); ++s) {
        // Each city's width in the 12-point system font is measured, and the widest one is kept
        // with its place.
        const QStringList cities = SegmentCatalogue::citiesOfProvince(delegate->shengFenDic(), provinces[s]);
        for (long i = 0; i < cities.size(); ++i) {
            const double w = NSStringDrawing::sizeWithFont(cities[i], *font).width;
            if (w > widest) {
                widest = w;
                longest = cities[i];
                where = NSIndexPath(s, i / 5);
            }
        }
    }
    ASSERT_FALSE(longest.isEmpty());
    const auto table = regionTable();
    table->scrollToRowAtIndexPath(where, UITableViewScrollPositionMiddle, false);
    table->layoutIfNeeded();
    const auto cell = std::dynamic_pointer_cast<CityCell>(table->cellForRowAtIndexPath(where));
    ASSERT_TRUE(cell);
    const auto index = cell->citysArray().indexOf(longest);
    ASSERT_GE(index, 0);
    // Capped by its slot, the name is drawn whole in a smaller font.
    const auto &button = *cell->btnArray()[size_t(index)];
    cell->layoutIfNeeded();
    const double w = UIScreen::mainScreen()->bounds().size.width;
    // The button is expected to be as wide as the name, but no wider than the slot that CityCell
    // allows on this screen width.
    const double capped = std::min(widest, CityCell::maxButtonWidth(w));
    EXPECT_EQ(button.frame().size.width, capped) << longest.toStdString();
    const auto &label = *button.titleLabel();
    // The label's font for its own width must fit the whole name within that capped width.
    EXPECT_LE(NSStringDrawing::sizeWithFont(longest, *label.fontForWidth(label.frame().size.width)).width, capped);
    saveScreenshot(name("region-longest"));
}

TEST_P(NumberLibraryRenderingTest, BeijingThenPrefix138ThenItsSegments)
{
    region = YWViewController::create<QNSearchCodeVC>();
    showRoot(region, GetParam());
    const auto cities = regionTable();
    ASSERT_TRUE(cities);
    // The city button of 北京市 is the first of the first row.
    const auto first = std::dynamic_pointer_cast<CityCell>(cities->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    tapView(*first->btnArray()[0]);
    settle();
    const auto three = top<QNChoseHaoDuanVC>();
    ASSERT_TRUE(three);
    EXPECT_EQ(three->cityName(), QStringLiteral("北京市"));
    QImage image = saveScreenshot(name("prefixes-beijing"));
    EXPECT_TRUE(pixelNear(image, 160, 110, 242, 242, 242)) << "separator";

    // The test goes back to the region chooser and takes the full path through tapThrough.
    navigation->popViewControllerAnimated(false);
    settle();
    tapThrough(QStringLiteral("北京市"), QStringLiteral("138"));
    ASSERT_TRUE(screen);
    EXPECT_GT(screen->codeArray().size(), 8u);
    image = saveScreenshot(name("segments-beijing-138"));
    // The point is measured up from the bottom with height(), so the same check works on both
    // screen models.
    EXPECT_TRUE(pixelNear(image, 320 - 155 + 3, height() - 95 + 7 + 3, 17, 150, 215)) << "fill button";

    // One segment chosen and filled: the success alert over the screen.
    tapView(*button(0));
    image = saveScreenshot(name("segments-selected"));
    tapFillButton();
    ASSERT_EQ(alertMessage(), QStringLiteral("恭喜您, 已经导入成功."));
    image = saveScreenshot(name("fill-success"));
    // After a successful fill the chosen segment is no longer selected.
    EXPECT_FALSE(button(0)->isSelected());
}

// Each test runs once for each model, and the model name becomes the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Screens, NumberLibraryRenderingTest, ::testing::Values("iphone5", "iphone4"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
