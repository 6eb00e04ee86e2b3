/*
 * Exercises the loading overlay that a screen shows and hides through quenShowHUD(show, isNotMask,
 * text). There is at most one overlay; it is held in HUD and has the screen as its delegate.
 * Showing creates it topmost over the view, or below the 64-point top bar when isNotMask is set,
 * and turns on the network activity indicator; a later show reuses the overlay unchanged. Hiding
 * turns the indicator off at once and fades the overlay; the end of the fade clears HUD and
 * detaches the overlay. The fixture puts a LoadingScreen inside a navigation container in a window
 * and drives time through the run loop.
 */
#include "uikit/YWViewController.h"

#include "FrameTestCase.h"

#include "uikit/YWLoadingOverlay.h"
#include "uikit/YWNavigationBarView.h"
#include "uikit/YWNavigationController.h"

#include "platform/graphics/UIColor.h"
#include "platform/host/ImageComparison.h"
#include "platform/host/Renderer.h"
#include "platform/ui/CABasicAnimation.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QDir>
#include <QImage>

namespace {

const QString kLoading = QStringLiteral("加载中...");

// A screen as the application builds one: its top bar and a line of content.
class LoadingScreen : public YWViewController {
public:
    NS_CLASS_NAME(LoadingScreen)
    void viewDidLoad() override
    {
        YWViewController::viewDidLoad();
        // The bar is 64 points tall, which is the offset an isNotMask overlay starts at.
        view()->addSubview(YWNavigationBarView::create(QStringLiteral("号码库")));
        auto content = UILabel::create(CGRectMake(20, 100, 280, 30));
        content->setText(QStringLiteral("正在准备号段"));
        view()->addSubview(content);
    }
};

class YWViewControllerLoadingTest : public FrameTestCase {
protected:
    void SetUp() override
    {
        FrameTestCase::SetUp();
        screen = UIViewController::create<LoadingScreen>();
        window = makeWindow();
        window->setRootViewController(
            UINavigationController::createWithRootViewController<YWNavigationController>(screen));
        window->layoutIfNeeded();
    }

    // One turn of the run loop: layout runs at its end.
    void turn() { loop().advance(0.01); }
    // Gives the overlay's box in the screen view's coordinates, so the box can be compared with
    // the view's centre whatever the overlay's own origin is.
    CGRect boxInView() const
    {
        const auto &box = screen->HUD->boxView();
        return box->convertRectToView(box->bounds(), screen->view().get());
    }
    // Collects every ProgressOverlay among the view's direct subviews, so that a second overlay
    // left beside HUD would be caught.
    std::vector<std::shared_ptr<ProgressOverlay>> overlaysInView() const
    {
        std::vector<std::shared_ptr<ProgressOverlay>> found;
        for (const auto &s : screen->view()->subviews())
            if (auto overlay = std::dynamic_pointer_cast<ProgressOverlay>(s))
                found.push_back(overlay);
        return found;
    }
    bool activityIndicatorOn() const { return app()->isNetworkActivityIndicatorVisible(); }

    std::shared_ptr<LoadingScreen> screen;
    std::shared_ptr<UIWindow> window;
};

TEST_F(YWViewControllerLoadingTest, ShowMakesAnOverlayOverTheWholeView)
{
    EXPECT_FALSE(screen->HUD);
    screen->quenShowHUD(true);
    const auto hud = screen->HUD;
    ASSERT_TRUE(hud);
    EXPECT_EQ(screen->view()->subviews().back(), hud) << "topmost";
    EXPECT_EQ(hud->delegate(), std::static_pointer_cast<ProgressOverlayDelegate>(screen));
    EXPECT_EQ(hud->label()->text(), kLoading);
    EXPECT_FALSE(hud->isNotMask());
    EXPECT_TRUE(hud->isShowing());
    EXPECT_EQ(hud->alpha(), 1);
    EXPECT_TRUE(activityIndicatorOn());
    // The overlay's frame is checked only after a loop turn, since layout runs at the end of the
    // turn.
    turn();
    EXPECT_EQ(hud->frame(), screen->view()->bounds());

    const CGRect view = screen->view()->bounds();
    // The box is centred horizontally and sits 20 points above the view's vertical centre.
    EXPECT_DOUBLE_EQ(CGRectGetMidX(boxInView()), CGRectGetMidX(view));
    EXPECT_DOUBLE_EQ(CGRectGetMidY(boxInView()), CGRectGetMidY(view) - 20);

    const auto turning = hud->imgView();
    ASSERT_TRUE(turning && turning->image()) << "the bundle's loading images";
    ASSERT_TRUE(turning->layer()->animationForKey(QStringLiteral("red")));
    // Together with the 0.01 s of turn() this is 0.25 s after the show; atan2(b, a) of the
    // presented transform reads the rotation angle.
    loop().advance(0.24);
    const CGAffineTransform t = turning->presentationTransform();
    EXPECT_NEAR(std::atan2(t.b, t.a), M_PI / 2, 1e-6) << "a quarter turn in a quarter second";
}

TEST_F(YWViewControllerLoadingTest, IsNotMaskLeavesTheTopBarUncovered)
{
    screen->quenShowHUD(true);
    turn();
    const CGRect boxWithout = boxInView();
    screen->quenShowHUD(false);
    // A full second lets the fade end and empties HUD, so the next show builds a fresh isNotMask
    // overlay.
    loop().advance(1);
    ASSERT_FALSE(screen->HUD);

    screen->quenShowHUD(true, true);
    ASSERT_TRUE(screen->HUD);
    EXPECT_TRUE(screen->HUD->isNotMask());
    turn();
    const CGRect view = screen->view()->bounds();
    // The frame starts at y 64 but keeps the view's full height.
    EXPECT_EQ(screen->HUD->frame(), CGRectMake(0, 64, view.size.width, view.size.height));
    // The box moves down by the same 64 points as the overlay.
    EXPECT_DOUBLE_EQ(boxInView().origin.y, boxWithout.origin.y + 64);

    // A tap on the top bar is not the overlay's; one below it is.
    EXPECT_NE(window->hitTest(CGPointMake(160, 40), nullptr), screen->HUD);
    EXPECT_EQ(window->hitTest(CGPointMake(160, 300), nullptr), screen->HUD);
}

TEST_F(YWViewControllerLoadingTest, AnExistingOverlayKeepsItsTextAndIsNotMask)
{
    screen->quenShowHUD(true, false, QStringLiteral("读取中"));
    const auto hud = screen->HUD;
    // A second show with other text and isNotMask set finds HUD present and changes neither the
    // text nor the flag.
    screen->quenShowHUD(true, true, QStringLiteral("另一段"));
    EXPECT_EQ(screen->HUD, hud);
    EXPECT_EQ(hud->label()->text(), QStringLiteral("读取中"));
    EXPECT_FALSE(hud->isNotMask());
    EXPECT_EQ(overlaysInView().size(), 1u);
}

TEST_F(YWViewControllerLoadingTest, MissingOrEmptyTextGivesTheLoadingText)
{
    // An empty string and an absent string both fall back to kLoading; each pass hides the overlay
    // and waits out the fade, so the next show creates a fresh overlay.
    for (const std::optional<QString> &text : {std::optional<QString>(QString()), std::optional<QString>()}) {
        screen->quenShowHUD(true, false, text);
        ASSERT_TRUE(screen->HUD);
        EXPECT_EQ(screen->HUD->label()->text(), kLoading);
        screen->quenShowHUD(false);
        loop().advance(1);
    }
    // The isNotMask path uses the same fallback text.
    screen->quenShowHUD(true, true);
    EXPECT_EQ(screen->HUD->label()->text(), kLoading);
}

TEST_F(YWViewControllerLoadingTest, HideFadesThenTheCallbackRemovesTheOverlay)
{
    screen->quenShowHUD(true, true);
    loop().advance(1);
    const auto hud = screen->HUD;
    screen->quenShowHUD(false);
    EXPECT_FALSE(activityIndicatorOn());
    EXPECT_EQ(screen->HUD, hud) << "still fading";
    EXPECT_FALSE(hud->isNotMask()) << "cleared on the overlay that HUD holds";
    EXPECT_EQ(hud->superview(), screen->view());
    // After kFadeDuration the fade's end reaches the screen as delegate, which clears HUD, removes
    // the overlay and drops the delegate link.
    loop().advance(ProgressOverlay::kFadeDuration);
    EXPECT_FALSE(screen->HUD);
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_EQ(hud->delegate(), nullptr);
    EXPECT_TRUE(overlaysInView().empty());

    // A show after the removal builds a new overlay carrying the new text.
    screen->quenShowHUD(true, false, QStringLiteral("导入中"));
    ASSERT_TRUE(screen->HUD);
    EXPECT_NE(screen->HUD, hud);
    EXPECT_EQ(screen->HUD->label()->text(), QStringLiteral("导入中"));
    EXPECT_TRUE(activityIndicatorOn());
}

TEST_F(YWViewControllerLoadingTest, HideWithoutAnOverlayMakesOneAndRemovesItAtOnce)
{
    // The indicator is turned on first, so the test can see quenShowHUD(false) turn it off even
    // when no overlay exists.
    app()->setNetworkActivityIndicatorVisible(true);
    screen->quenShowHUD(false, true);
    EXPECT_FALSE(screen->HUD);
    EXPECT_TRUE(overlaysInView().empty());
    EXPECT_FALSE(activityIndicatorOn());
}

TEST_F(YWViewControllerLoadingTest, ShowDuringTheFadeOutKeepsTheOverlay)
{
    screen->quenShowHUD(true);
    loop().advance(1);
    const auto hud = screen->HUD;
    screen->quenShowHUD(false);
    loop().advance(ProgressOverlay::kFadeDuration / 2);
    // Halfway through the fade, HUD is still set, so this show reuses that overlay; a second later
    // it is attached and fully opaque again.
    screen->quenShowHUD(true);
    loop().advance(1);
    EXPECT_EQ(screen->HUD, hud);
    EXPECT_EQ(hud->superview(), screen->view());
    EXPECT_EQ(hud->presentationAlpha(), 1);
    EXPECT_TRUE(activityIndicatorOn());
}

TEST_F(YWViewControllerLoadingTest, AScreenWithAnOverlayIsFreedWithIt)
{
    std::weak_ptr<LoadingScreen> weakScreen = screen;
    screen->quenShowHUD(true);
    std::weak_ptr<YWLoadingOverlay> weakHud = screen->HUD;
    // Once the screen is detached from the window and the test's last reference is dropped,
    // nothing may own either object; the overlay's delegate link must not keep the screen alive.
    window->setRootViewController(nullptr);
    screen.reset();
    loop().advance(1);
    EXPECT_TRUE(weakScreen.expired());
    EXPECT_TRUE(weakHud.expired());

    // A new screen at work afterwards is unaffected.
    auto other = UIViewController::create<LoadingScreen>();
    // This screen is never placed in a window, yet showing, hiding and waiting still leave HUD
    // empty.
    other->quenShowHUD(true);
    other->quenShowHUD(false);
    loop().advance(1);
    EXPECT_FALSE(other->HUD);
}

// The screen with the overlay shown, rendered as the phone shows it; compared with tests/fixtures/uikit. With
// SORVANE_UPDATE_REFERENCES=1 the reference is written instead (review it before committing).
TEST_F(YWViewControllerLoadingTest, RenderedScreenWithTheOverlay)
{
    screen->quenShowHUD(true);
    loop().advance(1.125); // the ring an eighth of a turn on from its start
    Renderer renderer;
    renderer.setClock([] { return QTime(9, 41); });
    renderer.setCarrierName(QStringLiteral("Carrier"));
    const QImage image = renderer.renderScreen().copy();
    // 640 by 1136 pixels is the 320 by 568 point screen at scale 2, which is why every point
    // coordinate is doubled below.
    ASSERT_EQ(image.size(), QSize(640, 1136));

    // The box: dark and translucent over the white view, 20 points above the centre.
    const QColor boxEdge = image.pixelColor(2 * 160, 2 * (264 - 45));
    EXPECT_LT(boxEdge.lightness(), 80) << boxEdge.name().toStdString();
    EXPECT_GT(boxEdge.lightness(), 30) << "translucent, not black";
    EXPECT_EQ(image.pixelColor(2 * 20, 2 * 500), QColor(Qt::white)) << "no dimming outside the box";

    const QString path = QStringLiteral(SORVANE_FIXTURES_DIR "/uikit/YWViewController-loading.png");
    if (qEnvironmentVariableIntValue("SORVANE_UPDATE_REFERENCES") == 1) {
        QDir().mkpath(QStringLiteral(SORVANE_FIXTURES_DIR "/uikit"));
        ASSERT_TRUE(image.save(path));
        return;
    }
    const QImage expected(path);
    ASSERT_FALSE(expected.isNull()) << "no reference image " << path.toStdString();
    // matches is given width * height / 500, here 727040 / 500 = 1454 after integer division. On a
    // mismatch the rendering goes to the temp directory and the reference is left as it is.
    const ImageComparison c = ImageComparison::compare(image, expected, 24);
    if (!c.matches(image.width() * image.height() / 500)) {
        const QString actual = QDir::temp().filePath(QStringLiteral("sorvane-actual-YWViewController-loading.png"));
        image.save(actual);
        ADD_FAILURE() << c.describe().toStdString() << "; the rendering is saved as " << actual.toStdString();
    }
}

} // namespace
