/*
 * Checks the home screen controller through HomeScreenTestCase: the tests show it on a named
 * device model, then read its labels, fields, files and view tree. The fixture finds the top bar
 * among the root view's subviews, renders the screen with a fixed clock after advancing the run
 * loop, and lists every view breadth-first. The tests cover the files and zero counts of a first
 * launch, the views and colours the load step sets, the top bar, refreshes and import notices,
 * keyboard dismissal, a layout that fits between the bars on four screens, and rendered images
 * compared with references.
 */
#include "HomeScreenTestCase.h"

#include "home/ImportSucessNotification.h"
#include "uikit/YWNavigationBarView.h"

#include "platform/graphics/NSString+Drawing.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/host/ImageComparison.h"
#include "platform/host/Renderer.h"
#include "platform/ui/UITextField.h"

#include <QDir>
#include <QImage>

namespace {

// Adds view lookups and rendering to HomeScreenTestCase; the tests reach the controller through
// its screen member and the counts through the sizeLabel, totalLabel and countLabel helpers.
class ZUHomePageViewControllerTest : public HomeScreenTestCase {
protected:
    // Searches only the root view's direct subviews and returns the first that casts to
    // YWNavigationBarView, or null when there is none; a bar nested deeper would not be found.
    std::shared_ptr<YWNavigationBarView> bar() const
    {
        for (const auto &view : screen->view()->subviews()) {
            if (auto found = std::dynamic_pointer_cast<YWNavigationBarView>(view))
                return found;
        }
        return nullptr;
    }
    // The screen after `seconds` of run-loop time.
    static QImage render(double seconds)
    {
        // The clock is pinned to 9:41 and the carrier name to one word, so the status bar draws
        // the same pixels on every run, which the reference comparison relies on.
        Renderer renderer;
        renderer.setClock([] { return QTime(9, 41); });
        renderer.setCarrierName(QStringLiteral("Carrier"));
        // Advancing the main run loop first lets timed animations reach their state at that time;
        // render(0.6) after an import shows the toast once it has faded in.
        loop().advance(seconds);
        // copy() gives the returned image pixels of its own, apart from the renderer, which is
        // destroyed on return.
        return renderer.renderScreen().copy();
    }
    static std::vector<std::shared_ptr<UIView>> allViews(const std::shared_ptr<UIView> &root)
    {
        std::vector<std::shared_ptr<UIView>> views{root};
        // Breadth-first: views grows while it is walked, so an index is used, as push_back could
        // invalidate a range-for's iterators; the root comes first, then its children level by
        // level.
        for (size_t i = 0; i < views.size(); ++i) {
            for (const auto &sub : views[i]->subviews())
                views.push_back(sub);
        }
        return views;
    }
};

::testing::AssertionResult grey04(const std::shared_ptr<UIColor> &color)
{
    double r = -1, g = -1, b = -1, a = -1;
    // Fails when there is no colour or when getRed cannot give RGB components.
    if (!color || !color->getRed(&r, &g, &b, &a))
        return ::testing::AssertionFailure() << "no RGB colour";
    // Each channel must be 0.4 within 1e-9, as 102/255 is, and alpha exactly 1; the failure
    // message prints the components found.
    if (std::abs(r - 0.4) < 1e-9 && std::abs(g - 0.4) < 1e-9 && std::abs(b - 0.4) < 1e-9 && a == 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r << ", " << g << ", " << b << ", " << a << ")";
}

TEST_F(ZUHomePageViewControllerTest, FirstLaunchCreatesTheFilesAndShowsZeroes)
{
    seedPeople(3);
    showOn("iphone5");

    // The load step writes the default home input and import total files; the first refresh writes
    // an empty sandbox list and an empty number snapshot, as no spreadsheet is present, while the
    // three seeded people show in the count label.
    EXPECT_EQ(DocumentFiles::readDictionary(DocumentFiles::homeInputPath()), DocumentFiles::defaultHomeInput());
    EXPECT_EQ(DocumentFiles::readDictionary(DocumentFiles::totleImportPath()), DocumentFiles::defaultTotleImport());
    EXPECT_EQ(SandboxList::load(), StringDictionary()) << "the first refresh writes the empty list";
    EXPECT_EQ(NSPropertyListSerialization::stringDictionaryWithContentsOfFile(DocumentFiles::contextNumberPath()),
              StringDictionary());

    EXPECT_EQ(sizeLabel(), "0");
    EXPECT_EQ(totalLabel(), "0");
    EXPECT_EQ(countLabel(), "3");
    // The count field starts empty, takes input from a number pad and has a placeholder.
    EXPECT_EQ(screen->thisTimeImportTextField()->text(), QString());
    EXPECT_EQ(screen->thisTimeImportTextField()->keyboardType(), UIKeyboardTypeNumberPad);
    EXPECT_TRUE(screen->thisTimeImportTextField()->placeholder().has_value());
}

TEST_F(ZUHomePageViewControllerTest, LoadStepConnectsTheLayoutAndSetsItsColours)
{
    for (const char *model : {"iphone5", "iphone4"}) {
        showOn(model);
        ASSERT_TRUE(screen->grandImportLabel() && screen->totalLabel() && screen->CurrentAddresBookNum());
        ASSERT_TRUE(screen->thisTimeImportTextField());
        ASSERT_TRUE(screen->addNewConnectInfoBtn() && screen->clearAddressbookBtn() && screen->clearSandboxBtn());
        ASSERT_TRUE(screen->leftButton());
        // The left button exists but is hidden.
        EXPECT_TRUE(screen->leftButton()->isHidden());
        for (const auto &caption : {screen->totle1(), screen->totle2(), screen->totle3(), screen->totle4(),
                                    screen->totle5(), screen->totle6(), screen->totle7()}) {
            ASSERT_TRUE(caption) << model;
            // Each of the seven captions must be 0.4 grey; the message names the caption by its
            // text.
            EXPECT_TRUE(grey04(caption->textColor())) << model << " " << caption->text()->toStdString();
        }
        EXPECT_TRUE(screen->view()->backgroundColor()->isEqual(UIColor::whiteColor()));
        EXPECT_EQ(screen->nameArray().size(), 430);
        // The three buttons' titles for the normal state are fixed strings, and the import button
        // must have a background image.
        EXPECT_EQ(screen->addNewConnectInfoBtn()->titleForState(UIControlStateNormal), QStringLiteral("导入通讯录"));
        EXPECT_EQ(screen->clearAddressbookBtn()->titleForState(UIControlStateNormal), QStringLiteral("清空通讯录"));
        EXPECT_EQ(screen->clearSandboxBtn()->titleForState(UIControlStateNormal), QStringLiteral("清空沙盘"));
        EXPECT_TRUE(screen->addNewConnectInfoBtn()->backgroundImageForState(UIControlStateNormal)) << model;
    }
}

TEST_F(ZUHomePageViewControllerTest, TopBarHasTheTitleTheLogoAndTheRefreshButton)
{
    for (const char *model : {"iphone5", "iphone6plus"}) {
        showOn(model);
        const auto topBar = bar();
        ASSERT_TRUE(topBar);
        // The bar must be the last subview, so it is drawn above every view of the layout.
        EXPECT_EQ(screen->view()->subviews().back(), topBar) << "above the layout's views";
        EXPECT_EQ(topBar->titleLabel()->text(), ZUHomePageViewController::productTitle());
        // size() counts the title's UTF-16 units, so the product title is nine of them.
        EXPECT_EQ(topBar->titleLabel()->text()->size(), 9);
        ASSERT_TRUE(topBar->leftButton() && topBar->rightButton());
        EXPECT_FALSE(topBar->leftButton()->isEnabled());
        EXPECT_EQ(topBar->leftButton()->backgroundImageForState(UIControlStateNormal),
                  UIImage::imageNamed(QStringLiteral("0app")));
        EXPECT_EQ(topBar->rightButton()->titleForState(UIControlStateNormal), QStringLiteral("  刷 新"));
        const double w = UIScreen::mainScreen()->bounds().size.width;
        // The refresh button sits 8 points in from the right edge, below the 20-point status bar:
        // on iphone5, 320 wide, x is 320 - 68 = 252 and its right edge 312.
        EXPECT_EQ(topBar->rightButton()->frame(), CGRectMake(w - 68, 20, 60, 44)) << model;
    }
}

TEST_F(ZUHomePageViewControllerTest, RefreshButtonMergesAChangedSpreadsheet)
{
    showOn("iphone5");
    // The spreadsheet is copied after showOn, so the refresh at load saw none and only the tap can
    // merge it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(SORVANE_FIXTURES_DIR "/home/rows.xls"), DocumentFiles::numberXlsPath()));
    tapTitled(QStringLiteral("刷 新"));
    // settle() lets the tap's queued work finish before the labels are read; rows.xls yields four
    // rows.
    settle();
    EXPECT_EQ(sizeLabel(), "4");
    EXPECT_EQ(sandboxSize(), 4);
}

TEST_F(ZUHomePageViewControllerTest, RemembersTheLastCountText)
{
    NSFileManager::defaultManager()->createDirectoryAtPath(DocumentFiles::contextFolderPath(), true);
    // A stored count text of "30" in the home input file is what the field should show after load.
    ASSERT_TRUE(DocumentFiles::writeDictionary(PlistDictionary{{DocumentFiles::homeInputKey(), PlistValue("30")}},
                                               DocumentFiles::homeInputPath()));
    showOn("iphone4");
    EXPECT_EQ(screen->thisTimeImportTextField()->text(), QStringLiteral("30"));
    EXPECT_FALSE(exists(DocumentFiles::totleImportPath()))
        << "the Context folder stood, so the load step made no import total; the refresh holds one in memory";
    // The import total in memory still holds the defaults, though no file was written.
    EXPECT_EQ(screen->totleImportDic(), DocumentFiles::defaultTotleImport());
}

TEST_F(ZUHomePageViewControllerTest, ImportSucessUpdatesTheCountsInsideThePost)
{
    showOn("iphone5");
    writeSandbox(numbers(10000));
    // No settle follows: the labels and allDataDic must already reflect the 10000 numbers when
    // post() returns, so the observer runs inside the post.
    ImportSucessNotification::post();
    EXPECT_EQ(sizeLabel(), "10000");
    EXPECT_EQ(SandboxList::size(screen->allDataDic()), 10000);
}

TEST_F(ZUHomePageViewControllerTest, RefusedAccessKeepsThePeopleCountAndUpdatesTheOthers)
{
    seedPeople(2);
    showOn("iphone5");
    ASSERT_EQ(countLabel(), "2");
    // Access is refused after the first load, so the reload cannot read the book: the people count
    // keeps its 2 while the sandbox size follows the list file to 5.
    setAccess(kABAuthorizationStatusDenied);
    writeSandbox(numbers(5));
    screen->reloadShowData();
    settle();
    EXPECT_EQ(sizeLabel(), "5");
    EXPECT_EQ(countLabel(), "2");
}

TEST_F(ZUHomePageViewControllerTest, TouchOutsideTheControlsHidesTheKeyboard)
{
    showOn("iphone5");
    const auto field = screen->thisTimeImportTextField();
    const CGRect r = ViewQuery::screenRect(*field, field->bounds());
    // A tap 10 points inside the field's left edge, at half its height, makes it first responder.
    tap(CGPointMake(r.origin.x + 10, r.origin.y + r.size.height / 2));
    ASSERT_TRUE(field->isFirstResponder());
    // A tap 8 points below the field at x 300, away from the controls, must resign it.
    tap(CGPointMake(300, r.origin.y + r.size.height + 8));
    EXPECT_FALSE(field->isFirstResponder());
}

// Every view of the layout lies between the top bar and the bottom tab bar, inside the screen's width; every
// caption, count and title fits its view; no two views of the content overlap.
TEST_F(ZUHomePageViewControllerTest, LayoutFitsBetweenTheBarsOnEveryScreen)
{
    for (const char *model : {"iphone4", "iphone5", "iphone6", "iphone6plus"}) {
        showOn(model);
        // Long texts are set first, so the fit checks cover wide counts.
        screen->totalLabel()->setText(QStringLiteral("1000000"));
        screen->grandImportLabel()->setText(QStringLiteral("99999999"));
        const CGRect bounds = UIScreen::mainScreen()->bounds();
        // 49 points at the bottom are the tab bar's, and the 64 at the top are the status bar plus
        // the 44-point top bar.
        const double bottom = bounds.size.height - 49;
        std::vector<std::pair<CGRect, QString>> leaves;
        for (const auto &view : allViews(screen->view())) {
            if (view == screen->view() || view->isHidden())
                continue;
            // The top bar is the kit's; a control's own parts are measured with the control.
            bool skip = false;
            // A view inside any control is skipped: the control is measured as one leaf.
            for (auto up = view->superview(); up; up = up->superview()) {
                skip = skip || std::dynamic_pointer_cast<UIControl>(up) != nullptr;
            }
            // This loop starts at the view itself, so the bar and everything in it are skipped.
            for (auto up = view; up; up = up->superview())
                skip = skip || std::dynamic_pointer_cast<YWNavigationBarView>(up) != nullptr;
            if (skip)
                continue;
            // Frames are compared in screen coordinates, as the views sit in different superviews.
            const CGRect r = ViewQuery::screenRect(*view, view->bounds());
            EXPECT_GE(r.origin.y, 64) << model;
            EXPECT_LE(r.origin.y + r.size.height, bottom) << model << " " << view->className().toStdString();
            EXPECT_GE(r.origin.x, 0) << model;
            EXPECT_LE(r.origin.x + r.size.width, bounds.size.width) << model;
            if (auto label = std::dynamic_pointer_cast<UILabel>(view)) {
                const CGSize size = NSStringDrawing::sizeWithFont(label->text().value_or(QString()), *label->font());
                EXPECT_LE(size.width, r.size.width) << model << " " << label->text()->toStdString();
                EXPECT_LE(size.height, r.size.height + 1) << model << " " << label->text()->toStdString();
                leaves.emplace_back(r, *label->text());
            } else if (auto button = std::dynamic_pointer_cast<UIButton>(view)) {
                const CGSize size =
                    NSStringDrawing::sizeWithFont(*button->currentTitle(), *button->titleLabel()->font());
                EXPECT_LE(size.width, r.size.width) << model;
                leaves.emplace_back(r, *button->currentTitle());
            } else if (std::dynamic_pointer_cast<UITextField>(view)) {
                leaves.emplace_back(r, QStringLiteral("field"));
            }
        }
        // Fourteen leaves: the seven captions, the three count labels, the text field and the
        // three buttons; a hidden or extra view changes the count.
        EXPECT_EQ(leaves.size(), 7u + 3u + 1u + 3u) << model;
        for (size_t i = 0; i < leaves.size(); ++i) {
            for (size_t j = i + 1; j < leaves.size(); ++j) {
                // Each pair is checked once; 14 leaves give 91 pairs, each reported by the texts
                // of both.
                EXPECT_FALSE(CGRectIntersectsRect(leaves[i].first, leaves[j].first))
                    << model << ": " << leaves[i].second.toStdString() << " / " << leaves[j].second.toStdString();
            }
        }
    }
}

// Renders the screen before and after an import of 30 numbers (its toast showing); one image of each screen is
// compared with its reference (SORVANE_UPDATE_REFERENCES=1 writes it). All four are left in the temporary folder
// for a look.
TEST_F(ZUHomePageViewControllerTest, RenderedScreensMatchTheirReferences)
{
    struct Case {
        const char *model;
        QSize pixels;
        const char *referenceOf; // the image kept as a reference
    } cases[] = {{"iphone5", {640, 1136}, "before"}, {"iphone4", {640, 960}, "after"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        // The state is reset so the second model starts from the same files as the first.
        startFresh();
        writeSandbox(numbers(100));
        showOn(c.model);
        QImage before = render(1.0);
        ASSERT_EQ(before.size(), c.pixels);

        typeCount(QStringLiteral("30"));
        // The random draws are scripted so the import's choices repeat on each run.
        Random::scriptDraws(std::vector<std::uint32_t>(60, 7));
        // The import check is called directly with the import button; 30 of the 100 sandbox
        // numbers go, leaving 70.
        screen->checkimportNumbersBeforeImportAddressBook(*screen->addNewConnectInfoBtn());
        settle();
        ASSERT_EQ(sizeLabel(), "70");
        QImage after = render(0.6); // the toast has faded in

        for (auto [image, when] : {std::pair{&before, "before"}, std::pair{&after, "after"}}) {
            const QString name = QStringLiteral("ZUHomePageViewController-%1-%2.png").arg(c.model, when);
            // Both images are saved to the temporary folder whether or not they are compared.
            image->save(QDir::temp().filePath(QStringLiteral("sorvane-") + name));
            if (QLatin1String(when) != QLatin1String(c.referenceOf))
                continue;
            const QString reference = QStringLiteral(SORVANE_FIXTURES_DIR "/home/") + name;
            // With the variable set to 1 the reference is rewritten first, so the comparison that
            // follows passes against itself.
            if (qEnvironmentVariableIntValue("SORVANE_UPDATE_REFERENCES") == 1) {
                ASSERT_TRUE(image->save(reference));
            }
            const QImage expected(reference);
            ASSERT_FALSE(expected.isNull()) << "no reference image (SORVANE_UPDATE_REFERENCES=1 writes it)";
            // Below the status bar, without the logo: those are the host's and the bundle's.
            const QRect belowStatusBar(0, 40, c.pixels.width(), c.pixels.height() - 40);
            const ImageComparison diff = ImageComparison::compare(image->copy(belowStatusBar),
                                                                  expected.copy(belowStatusBar), 24, QRect(0, 0, 88, 88));
            // Up to one pixel in 500 may differ: 640 × 1136 / 500 = 1454 on iphone5 and 640 × 960
            // / 500 = 1228 on iphone4, after integer division.
            EXPECT_TRUE(diff.matches(c.pixels.width() * c.pixels.height() / 500)) << when << ": "
                                                                                   << diff.describe().toStdString();
        }
    }
}

} // namespace
