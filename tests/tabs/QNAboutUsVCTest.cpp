/*
 * Checks the about tab screen. showOn sets the screen model and builds the controller inside a
 * navigation container in a window. It then lays the window out and picks out the screen's two
 * subviews, the custom bar and the table. The tests cover frames per model, fixed texts, colours
 * and borders, row heights and reuse identifiers, keeping a cell across scrolling, the lack of a
 * tap highlight, and sampled pixels compared with a stored reference image. boxOf reads a cell's
 * parts by position, so it depends on the order in which the screen adds them.
 */
#include "tabs/QNAboutUsVC.h"

#include "uikit/FrameTestCase.h"

#include "uikit/YWNavigationBarView.h"
#include "uikit/YWNavigationController.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/host/ImageComparison.h"
#include "platform/host/Renderer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

#include <QDir>
#include <QImage>

namespace {

// The views of one row's box, in the order they are added to it.
struct Box {
    // box is the content view's only subview. The other fields are box's five subviews in index
    // order, and the header and body are cast to labels.
    std::shared_ptr<UIView> box, strip, squareOff, divider;
    std::shared_ptr<UILabel> header, body;
};

::testing::AssertionResult sameColour(const std::shared_ptr<UIColor> &color, double r, double g, double b,
                                      double a = 1)
{
    double cr = -1, cg = -1, cb = -1, ca = -1;
    // A null colour, or one that cannot give RGB components, fails without reporting values.
    if (!color || !color->getRed(&cr, &cg, &cb, &ca))
        return ::testing::AssertionFailure() << "no RGB colour";
    // Every channel, alpha included (default 1), must be within 1e-6 of the expected value.
    const double e = 1e-6;
    if (std::abs(cr - r) < e && std::abs(cg - g) < e && std::abs(cb - b) < e && std::abs(ca - a) < e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << cr << ", " << cg << ", " << cb << ", " << ca << ")";
}

// A pixel of a scale-2 screen image at a point, compared with a colour in 0..255 channels.
::testing::AssertionResult pixelNear(const QImage &image, double x, double y, int r, int g, int b)
{
    // Points become pixels by doubling, then truncating. For example, y = 64 + 10 + 30.5 = 104.5
    // gives pixel row 209.
    const QColor c = image.pixelColor(int(x * 2), int(y * 2));
    // The largest single-channel difference may be at most 3 out of 255.
    const int d = std::max({std::abs(c.red() - r), std::abs(c.green() - g), std::abs(c.blue() - b)});
    if (d <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") got " << c.name().toStdString();
}

// The 232 and 209 grey levels as fractions of 255, the form that getRed reports.
constexpr double k232 = 232.0 / 255.0;
constexpr double k209 = 209.0 / 255.0;

class QNAboutUsVCTest : public FrameTestCase {
protected:
    // The about tab as the main tab screen makes it, in its own container, shown in a window.
    void showOn(const char *model)
    {
        // The model is set before the controller is created, so the layout uses that model's
        // screen size.
        UIScreen::mainScreen()->setModel(QString::fromLatin1(model));
        screen = UIViewController::create<QNAboutUsVC>();
        window = makeWindow();
        window->setRootViewController(UINavigationController::createWithRootViewController<YWNavigationController>(screen));
        // Frames are settled before the assertions read them.
        window->layoutIfNeeded();
        ASSERT_EQ(screen->view()->subviews().size(), 2u);
        bar = std::dynamic_pointer_cast<YWNavigationBarView>(screen->view()->subviews()[0]);
        table = std::dynamic_pointer_cast<UITableView>(screen->view()->subviews()[1]);
        ASSERT_TRUE(bar && table);
    }
    // This returns the visible cell for the row, or null once the row has scrolled out of view, as
    // the scrolling test relies on.
    std::shared_ptr<UITableViewCell> cell(long row) const { return table->cellForRowAtIndexPath({0, row}); }
    static Box boxOf(const UITableViewCell &cell)
    {
        Box b;
        const auto &content = cell.contentView()->subviews();
        // EXPECT rather than ASSERT lets boxOf return a partly empty Box. Callers check body
        // before using the parts.
        EXPECT_EQ(content.size(), 1u);
        if (content.empty())
            return b;
        b.box = content[0];
        const auto &parts = b.box->subviews();
        EXPECT_EQ(parts.size(), 5u);
        if (parts.size() != 5)
            return b;
        b.strip = parts[0];
        b.squareOff = parts[1];
        b.header = std::dynamic_pointer_cast<UILabel>(parts[2]);
        b.divider = parts[3];
        b.body = std::dynamic_pointer_cast<UILabel>(parts[4]);
        return b;
    }
    QImage render()
    {
        Renderer renderer;
        // A fixed clock and carrier name keep the status bar the same on every run. copy() gives
        // the image its own pixels, so it outlives the renderer, which is destroyed when render
        // returns.
        renderer.setClock([] { return QTime(9, 41); });
        renderer.setCarrierName(QStringLiteral("Carrier"));
        loop().advance(1.0);
        return renderer.renderScreen().copy();
    }

    std::shared_ptr<QNAboutUsVC> screen;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<YWNavigationBarView> bar;
    std::shared_ptr<UITableView> table;
};

TEST_F(QNAboutUsVCTest, TopBarWithTheProductTitleAndTheLogoButton)
{
    showOn("iphone5");
    // The expected title is the text followed by five U+0000 characters, and the label keeps them.
    const QString title = QStringLiteral("岚舟助手") + QString(5, QChar(u'\0'));
    EXPECT_EQ(bar->titleLabel()->text(), title);
    EXPECT_EQ(bar->frame(), CGRectMake(0, 0, 320, 64));
    ASSERT_TRUE(bar->leftButton());
    EXPECT_EQ(bar->leftButton()->titleForState(UIControlStateNormal), QString());
    // The left button has no title and is disabled.
    EXPECT_FALSE(bar->leftButton()->isEnabled()) << "shows the logo and reacts to nothing";
    EXPECT_FALSE(bar->rightButton());
    EXPECT_TRUE(screen->view()->backgroundColor()->isEqual(UIColor::whiteColor()));
    EXPECT_FALSE(screen->automaticallyAdjustsScrollViewInsets());
}

TEST_F(QNAboutUsVCTest, TableAndBoxesFollowTheScreen)
{
    // Box width is the table width minus 50, a 25-point margin on each side: 320 − 50 = 270 and
    // 375 − 50 = 325. The table always starts below the 64-point bar.
    struct Case {
        const char *model;
        CGRect table;
        double boxWidth;
    } cases[] = {
        {"iphone4", {{0, 64}, {320, 372}}, 270},
        {"iphone5", {{0, 64}, {320, 460}}, 270},
        {"iphone6", {{0, 64}, {375, 559}}, 325},
    };
    for (const Case &c : cases) {
        showOn(c.model);
        EXPECT_EQ(table->frame(), c.table) << c.model;
        EXPECT_EQ(table->style(), UITableViewStylePlain);
        EXPECT_FALSE(table->showsVerticalScrollIndicator());
        EXPECT_EQ(table->separatorStyle(), UITableViewCellSeparatorStyleNone);
        EXPECT_EQ(table->dataSource(), screen);
        EXPECT_EQ(table->delegate(), screen);
        // 235 is the sum of the two row heights, 95 + 140, which fits on every listed model.
        ASSERT_EQ(table->visibleCells().size(), 2u) << "235 points of content fit on " << c.model;
        EXPECT_EQ(table->contentSize().height, 235);

        const Box row0 = boxOf(*cell(0));
        const Box row1 = boxOf(*cell(1));
        ASSERT_TRUE(row0.body && row1.body);
        const double w = c.boxWidth;
        // Boxes start 10 points into their cell. Row 0's box is its row height minus 10 (95 − 10 =
        // 85), and row 1's is its row height minus 30 (140 − 30 = 110).
        EXPECT_EQ(row0.box->frame(), CGRectMake(25, 10, w, 85)) << c.model;
        EXPECT_EQ(row1.box->frame(), CGRectMake(25, 10, w, 110)) << c.model;
        for (const Box *b : {&row0, &row1}) {
            EXPECT_EQ(b->strip->frame(), CGRectMake(0, 0, w, 30));
            // squareOff covers the lower 20 points of the 30-point strip in the strip's colour
            // with no corner radius. The strip's rounding therefore shows only at the top corners.
            EXPECT_EQ(b->squareOff->frame(), CGRectMake(0, 10, w, 20));
            EXPECT_EQ(b->header->frame(), CGRectMake(0, 0, w, 30));
            EXPECT_EQ(b->divider->frame(), CGRectMake(0, 30, w, 1));
        }
        // Row 0's body is inset 10 points on each side (270 − 20 = 250 on the narrow screens). Row
        // 1's body is 200 points wide on every model.
        EXPECT_EQ(row0.body->frame(), CGRectMake(10, 30, w - 20, 55)) << c.model;
        EXPECT_EQ(row1.body->frame(), CGRectMake(10, 30, 200, 80)) << c.model;
    }
}

TEST_F(QNAboutUsVCTest, RowsCarryTheirFixedTextsColoursAndBorders)
{
    showOn("iphone5");
    const Box row0 = boxOf(*cell(0));
    const Box row1 = boxOf(*cell(1));
    ASSERT_TRUE(row0.body && row1.body);

    EXPECT_EQ(row0.header->text(), QStringLiteral("  商务合作"));
    EXPECT_EQ(row1.header->text(), QStringLiteral("  关于我们"));
    const QString body0 = QStringLiteral("移动互联网掘金时代\n诚邀代理合作，欢迎联系！");
    const QString body1 = QStringLiteral("软件名称：岚舟助手") + QString(41, QChar(u'\0'));
    EXPECT_EQ(row0.body->text(), body0);
    EXPECT_EQ(row0.body->text()->size(), 22);
    EXPECT_EQ(row1.body->text(), body1);
    // The 50 characters are the visible text plus the 41 appended U+0000 characters.
    EXPECT_EQ(row1.body->text()->size(), 50) << "the trailing U+0000 characters reach the label";

    for (const Box *b : {&row0, &row1}) {
        EXPECT_TRUE(b->box->autoresizesSubviews());
        EXPECT_EQ(b->box->layer()->borderWidth(), 1);
        EXPECT_EQ(b->box->layer()->cornerRadius(), 5);
        EXPECT_TRUE(sameColour(b->box->layer()->borderColor(), k232, k232, k232));
        // The box has no background of its own, so the screen's white shows inside it, as the
        // pixel check of the box body expects.
        EXPECT_FALSE(b->box->backgroundColor());
        EXPECT_EQ(b->strip->layer()->borderWidth(), 1);
        EXPECT_EQ(b->strip->layer()->cornerRadius(), 5);
        EXPECT_TRUE(sameColour(b->strip->layer()->borderColor(), k232, k232, k232));
        EXPECT_TRUE(sameColour(b->strip->backgroundColor(), k232, k232, k232));
        EXPECT_TRUE(sameColour(b->squareOff->backgroundColor(), k232, k232, k232));
        EXPECT_EQ(b->squareOff->layer()->cornerRadius(), 0);
        EXPECT_TRUE(sameColour(b->divider->backgroundColor(), k209, k209, k209));

        EXPECT_TRUE(sameColour(b->header->textColor(), 0.4, 0.4, 0.4));
        EXPECT_TRUE(b->header->font()->isEqual(*UIFont::boldSystemFontOfSize(15)));
        EXPECT_TRUE(b->header->backgroundColor()->isEqual(UIColor::clearColor()));
        EXPECT_EQ(b->header->autoresizingMask(),
                  UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin);
        EXPECT_TRUE(sameColour(b->body->textColor(), 0.4, 0.4, 0.4));
        EXPECT_TRUE(b->body->font()->isEqual(*UIFont::systemFontOfSize(13)));
        EXPECT_TRUE(b->body->backgroundColor()->isEqual(UIColor::clearColor()));
        EXPECT_EQ(b->body->numberOfLines(), 0);
    }
}

TEST_F(QNAboutUsVCTest, HeightsAndIdentifiersPerRow)
{
    showOn("iphone5");
    EXPECT_EQ(screen->numberOfRowsInSection(*table, 0), 2);
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(screen->heightForRowAtIndexPath(*table, {0, 0}), 95);
    EXPECT_EQ(screen->heightForRowAtIndexPath(*table, {0, 1}), 140);
    // Any row past the two gets height 0.
    EXPECT_EQ(screen->heightForRowAtIndexPath(*table, {0, 2}), 0);
    EXPECT_EQ(cell(0)->reuseIdentifier(), QStringLiteral("0-0"));
    EXPECT_EQ(cell(1)->reuseIdentifier(), QStringLiteral("0-1"));
    EXPECT_EQ(cell(0)->selectionStyle(), UITableViewCellSelectionStyleNone);
    EXPECT_EQ(cell(1)->selectionStyle(), UITableViewCellSelectionStyleNone);

    auto extra = screen->cellForRowAtIndexPath(*table, {0, 2});
    // Reuse identifiers are "section-row", so each row has its own identifier.
    EXPECT_EQ(extra->reuseIdentifier(), QStringLiteral("0-2"));
    EXPECT_TRUE(extra->contentView()->subviews().empty()) << "a row past the two is a bare cell";
}

TEST_F(QNAboutUsVCTest, ACellThatScrollsOutAndBackIsTheSameCell)
{
    showOn("iphone4");
    const auto first = cell(0);
    const auto firstBox = boxOf(*first).box;
    // An offset of 120 is more than row 0's height of 95, so row 0 leaves the visible area.
    table->setContentOffset(CGPointMake(0, 120));
    table->layoutIfNeeded();
    ASSERT_FALSE(cell(0)) << "row 0 left the visible area";
    table->setContentOffset(CGPointZero);
    table->layoutIfNeeded();
    // The same cell object comes back with the same box, so the screen did not add its parts
    // again.
    ASSERT_EQ(cell(0), first);
    EXPECT_EQ(boxOf(*first).box, firstBox) << "not rebuilt";
}

TEST_F(QNAboutUsVCTest, TappingARowShowsNoHighlight)
{
    showOn("iphone5");
    // y = 114 lies within row 0, which spans 64 to 159 on the screen.
    tap(CGPointMake(160, 64 + 50));
    EXPECT_FALSE(cell(0)->showsSelectionBackground());
    EXPECT_FALSE(cell(1)->showsSelectionBackground());
}

TEST_F(QNAboutUsVCTest, RenderedScreenMatchesItsReference)
{
    showOn("iphone5");
    const QImage image = render();
    // At scale 2, the 640 × 1136 image is 320 × 568 points.
    ASSERT_EQ(image.size(), QSize(640, 1136));
    // A copy goes to the temporary folder for inspection. Whether the save succeeded is not
    // checked.
    image.save(QDir::temp().filePath(QStringLiteral("sorvane-about-iphone5.png")));

    EXPECT_TRUE(pixelNear(image, 60, 50, 35, 184, 255)) << "bar blue (31/225)";
    EXPECT_TRUE(pixelNear(image, 200, 64 + 10 + 4, 232, 232, 232)) << "header strip";
    EXPECT_TRUE(pixelNear(image, 200, 64 + 10 + 30.5, 209, 209, 209)) << "divider";
    EXPECT_TRUE(pixelNear(image, 280, 64 + 10 + 70, 255, 255, 255)) << "box body";
    EXPECT_TRUE(pixelNear(image, 25.5, 64 + 10 + 60, 232, 232, 232)) << "box border";
    EXPECT_TRUE(pixelNear(image, 10, 64 + 50, 255, 255, 255)) << "outside the boxes";
    // Row 1 starts at 64 + 95 = 159, and its box ends 10 + 110 = 120 points into the row. An
    // offset of 125 therefore falls past the box, on white.
    EXPECT_TRUE(pixelNear(image, 160, 64 + 95 + 125, 255, 255, 255)) << "row 1 ends its box 20 points early";

    const QString reference = QStringLiteral(SORVANE_FIXTURES_DIR "/tabs/QNAboutUsVC-iphone5.png");
    // With the variable set to 1, the reference is overwritten by this rendering before comparing,
    // so that run compares the image with itself.
    if (qEnvironmentVariableIntValue("SORVANE_UPDATE_REFERENCES") == 1) {
        ASSERT_TRUE(image.save(reference));
    }
    const QImage expected(reference);
    ASSERT_FALSE(expected.isNull()) << "no reference image (SORVANE_UPDATE_REFERENCES=1 writes it)";
    // Below the status bar, without the logo: those are drawn by the host and the bundle, not by this screen.
    const QRect belowStatusBar(0, 40, 640, 1096);
    const ImageComparison c = ImageComparison::compare(image.copy(belowStatusBar), expected.copy(belowStatusBar), 24,
                                                       QRect(0, 0, 88, 88));
    // 640 × 1096 / 500 is 1402 in integer arithmetic, one five-hundredth of the compared pixels.
    EXPECT_TRUE(c.matches(640 * 1096 / 500)) << c.describe().toStdString();
}

TEST_F(QNAboutUsVCTest, RenderedOnTheSmallScreen)
{
    showOn("iphone4");
    const QImage image = render();
    ASSERT_EQ(image.size(), QSize(640, 960));
    image.save(QDir::temp().filePath(QStringLiteral("sorvane-about-iphone4.png")));
    EXPECT_TRUE(pixelNear(image, 60, 50, 35, 184, 255));
    EXPECT_TRUE(pixelNear(image, 200, 64 + 95 + 10 + 4, 232, 232, 232)) << "row 1's header strip";
    // The small screen is 480 points tall (960 / 2), and the content ends at 64 + 235 = 299. Point
    // 470 is therefore below it, on white.
    EXPECT_TRUE(pixelNear(image, 160, 470, 255, 255, 255)) << "below the content";
}

} // namespace
