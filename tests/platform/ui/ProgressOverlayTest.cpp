/*
 * Tests the progress overlay's defaults on creation, and the layout pass that stretches it over
 * the superview and sizes and centres its box around the indicator and labels. It also covers the
 * content each mode shows and the show and hide timing. That timing includes the fade or zoom, the
 * grace time, the least show time and the single delegate callback. Each test starts from a fresh
 * 320 by 568 host, an overlay made over it but not added, and a recording delegate. Time moves
 * only through the test loop, so fades and delays are checked at set instants.
 */
#include "UITestSupport.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

#include <vector>

namespace {

// Records the loop time of every hidden callback and then runs `onHidden`, which by default does
// nothing, so a test can act from inside the callback.
class RecordingDelegate : public ProgressOverlayDelegate {
public:
    void hudWasHidden(ProgressOverlay &hud) override
    {
        calls.push_back(NSRunLoop::mainRunLoop().now());
        onHidden(hud);
    }
    std::vector<double> calls; // run loop times of the callbacks
    std::function<void(ProgressOverlay &)> onHidden = [](ProgressOverlay &) {};
};

class ProgressOverlayTest : public UITestCase {
protected:
    void SetUp() override
    {
        UITestCase::SetUp();
        host = UIView::create(CGRectMake(0, 0, 320, 568));
        // The overlay takes the host's bounds but is not added to it; each test adds it when it
        // needs one.
        overlay = ProgressOverlay::createWithView(host);
        delegate = std::make_shared<RecordingDelegate>();
        // The overlay holds this delegate weakly, so the fixture's pointer is what keeps it alive.
        overlay->setDelegate(delegate);
    }

    // A caller's 58-point indicator, shown in the CustomView mode.
    void useCustomIndicator()
    {
        // The 58-point custom view becomes the indicator only while the mode is CustomView.
        overlay->setCustomView(UIView::create(CGRectMake(0, 0, 58, 58)));
        overlay->setMode(ProgressOverlayMode::CustomView);
    }

    static CGPoint centerOf(CGRect r) { return {CGRectGetMidX(r), CGRectGetMidY(r)}; }
    // The box's frame in the host's coordinates.
    CGRect boxInHost() const { return overlay->boxView()->convertRectToView(overlay->boxView()->bounds(), host.get()); }

    std::shared_ptr<UIView> host;
    std::shared_ptr<ProgressOverlay> overlay;
    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(ProgressOverlayTest, CreationOverAViewTakesItsBoundsAndTheSettings)
{
    EXPECT_EQ(overlay->frame(), host->bounds());
    EXPECT_EQ(overlay->superview(), nullptr) << "creation does not add the overlay";
    EXPECT_EQ(overlay->alpha(), 0);
    EXPECT_FALSE(overlay->isOpaque());
    EXPECT_TRUE(overlay->backgroundColor()->isEqual(UIColor::clearColor()));
    EXPECT_EQ(overlay->autoresizingMask(),
              UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                  UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    EXPECT_EQ(overlay->animationType(), ProgressOverlayAnimation::Fade);
    EXPECT_EQ(overlay->opacity(), 0.8);
    EXPECT_EQ(overlay->color(), nullptr);
    EXPECT_EQ(overlay->xOffset(), 0);
    // The default offset of -20 lifts the box above centre: on a 568-point host its middle is at
    // 284 - 20 = 264.
    EXPECT_EQ(overlay->yOffset(), -20);
    EXPECT_EQ(overlay->margin(), 20);
    EXPECT_EQ(overlay->minSize(), CGSizeZero);
    EXPECT_FALSE(overlay->isSquare());
    EXPECT_FALSE(overlay->dimBackground());
    EXPECT_EQ(overlay->graceTime(), 0);
    EXPECT_EQ(overlay->minShowTime(), 0);
    EXPECT_FALSE(overlay->removeFromSuperViewOnHide());
    EXPECT_FALSE(overlay->labelText());
    EXPECT_FALSE(overlay->detailsLabelText());
    EXPECT_EQ(overlay->mode(), ProgressOverlayMode::Indeterminate);
    EXPECT_EQ(overlay->customView(), nullptr);
    ASSERT_TRUE(overlay->indicator());
    EXPECT_EQ(overlay->indicator()->superview(), overlay->boxView()) << "the activity wheel";

    EXPECT_TRUE(overlay->labelFont()->isEqual(*UIFont::boldSystemFontOfSize(16)));
    EXPECT_TRUE(overlay->detailsLabelFont()->isEqual(*UIFont::boldSystemFontOfSize(12)));
    const auto &label = overlay->label();
    EXPECT_EQ(label->textAlignment(), NSTextAlignmentCenter);
    EXPECT_TRUE(label->textColor()->isEqual(UIColor::lightGrayColor()));
    EXPECT_TRUE(label->backgroundColor()->isEqual(UIColor::clearColor()));
    EXPECT_FALSE(label->adjustsFontSizeToFitWidth());
    EXPECT_TRUE(label->font()->isEqual(*overlay->labelFont()));
    const auto &details = overlay->detailsLabel();
    EXPECT_EQ(details->textAlignment(), NSTextAlignmentCenter);
    EXPECT_TRUE(details->textColor()->isEqual(UIColor::whiteColor()));
    EXPECT_EQ(details->numberOfLines(), 0);
    EXPECT_TRUE(details->font()->isEqual(*overlay->detailsLabelFont()));

    // Without a view, the overlay takes the main screen's bounds.
    EXPECT_EQ(ProgressOverlay::createWithView(nullptr)->frame(), UIScreen::mainScreen()->bounds());
}

TEST_F(ProgressOverlayTest, LayoutCoversTheSuperviewAndCentresTheBoxShiftedByTheOffset)
{
    useCustomIndicator();
    EXPECT_EQ(overlay->indicator(), overlay->customView());
    overlay->setLabelText(QStringLiteral("加载中..."));
    host->addSubview(overlay);
    overlay->setFrame(CGRectMake(5, 5, 10, 10)); // the layout pass puts it back
    host->layoutIfNeeded();

    EXPECT_EQ(overlay->frame(), host->bounds());
    const CGRect box = boxInHost();
    // Half the host's width is 160, and half its height less the default lift is 264.
    EXPECT_DOUBLE_EQ(CGRectGetMidX(box), 160);
    EXPECT_DOUBLE_EQ(CGRectGetMidY(box), 284 - 20);

    // Indicator above the label, each centred across the box, inside the margin.
    const CGRect indicator = overlay->indicator()->frame();
    const CGRect label = overlay->label()->frame();
    EXPECT_EQ(indicator.size, CGSizeMake(58, 58));
    // The indicator starts one margin (20) below the box's top.
    EXPECT_EQ(indicator.origin.y, 20);
    EXPECT_EQ(label.origin.y, CGRectGetMaxY(indicator) + ProgressOverlay::kPadding);
    EXPECT_GT(label.size.width, 0);
    EXPECT_GT(label.size.height, 0);
    EXPECT_DOUBLE_EQ(CGRectGetMidX(indicator), box.size.width / 2);
    EXPECT_DOUBLE_EQ(CGRectGetMidX(label), box.size.width / 2);
    // The box is one margin tall above and below, plus the indicator, the padding and the label
    // between them.
    EXPECT_DOUBLE_EQ(box.size.height, 20 + 58 + ProgressOverlay::kPadding + label.size.height + 20);
    // The box is as wide as its widest content plus two margins.
    EXPECT_DOUBLE_EQ(box.size.width, std::max(58.0, label.size.width) + 40);
    EXPECT_EQ(overlay->boxView()->layer()->cornerRadius(), ProgressOverlay::kBoxCornerRadius);
    // With no colour set, the box is black at the overlay's default opacity of 0.8.
    EXPECT_TRUE(overlay->boxView()->backgroundColor()->isEqual(UIColor::colorWithWhite(0, 0.8)));

    overlay->setXOffset(30);
    overlay->setYOffset(40);
    host->layoutIfNeeded();
    // The new offsets replace the old ones: 160 + 30 = 190 across, and 284 + 40 = 324 down.
    EXPECT_DOUBLE_EQ(CGRectGetMidX(boxInHost()), 190);
    EXPECT_DOUBLE_EQ(CGRectGetMidY(boxInHost()), 324);

    // A smaller superview moves the overlay by its flexible margins; its next layout pass covers the superview.
    host->setFrame(CGRectMake(0, 0, 320, 480));
    host->layoutIfNeeded();
    // The host lost 88 points of height, and the flexible top and bottom margins split it, so y
    // becomes -44 while the size is unchanged.
    EXPECT_EQ(overlay->frame(), CGRectMake(0, -44, 320, 568));
    overlay->setNeedsLayout();
    host->layoutIfNeeded();
    EXPECT_EQ(overlay->frame(), CGRectMake(0, 0, 320, 480));
    // The covering frame puts the centre at 480 / 2 = 240, plus the y offset of 40.
    EXPECT_DOUBLE_EQ(CGRectGetMidY(boxInHost()), 240 + 40);
}

TEST_F(ProgressOverlayTest, ContentByModeAndText)
{
    useCustomIndicator();
    host->addSubview(overlay);
    overlay->setLabelText(QStringLiteral("请稍候"));
    overlay->setDetailsLabelText(QStringLiteral("正在读取通讯录"));

    // Text mode has no indicator and takes the custom view off the box, so the label moves up to
    // the top margin.
    overlay->setMode(ProgressOverlayMode::Text);
    host->layoutIfNeeded();
    EXPECT_EQ(overlay->indicator(), nullptr);
    EXPECT_EQ(overlay->customView()->superview(), nullptr);
    const CGRect label = overlay->label()->frame();
    const CGRect details = overlay->detailsLabel()->frame();
    EXPECT_EQ(label.origin.y, 20);
    EXPECT_EQ(details.origin.y, CGRectGetMaxY(label) + ProgressOverlay::kPadding);
    EXPECT_DOUBLE_EQ(overlay->boxView()->bounds().size.height, CGRectGetMaxY(details) + 20);

    overlay->setMode(ProgressOverlayMode::Indeterminate);
    host->layoutIfNeeded();
    // Leaving Text mode for Indeterminate makes a new activity wheel, which is not the custom
    // view.
    const auto wheel = overlay->indicator();
    ASSERT_TRUE(wheel);
    EXPECT_NE(wheel, overlay->customView());
    EXPECT_EQ(wheel->superview(), overlay->boxView());
    EXPECT_TRUE(wheel->layer()->hasAnimations()) << "the activity wheel turns";
    EXPECT_EQ(overlay->label()->frame().origin.y, CGRectGetMaxY(wheel->frame()) + ProgressOverlay::kPadding);
    overlay->setMode(ProgressOverlayMode::Indeterminate);
    EXPECT_EQ(overlay->indicator(), wheel) << "the same mode keeps its wheel";

    // A text taken as a copy; "" shows no label.
    QString text = QStringLiteral("abc");
    overlay->setLabelText(text);
    text.append(u'd');
    EXPECT_EQ(overlay->label()->text(), QStringLiteral("abc"));
    // An empty label text shows no label, and no details text is set.
    overlay->setLabelText(QString());
    overlay->setDetailsLabelText(std::nullopt);
    host->layoutIfNeeded();
    // Only the wheel is left, at 37 points, inside two 20-point margins, which makes 77 by 77.
    EXPECT_EQ(overlay->boxView()->bounds().size, CGSizeMake(37 + 40, 37 + 40));

    // Least size and square.
    overlay->setMinSize(CGSizeMake(150, 100));
    host->layoutIfNeeded();
    // The least size enlarges the box, and the wheel stays centred, at half of the 100-point
    // height.
    EXPECT_EQ(overlay->boxView()->bounds().size, CGSizeMake(150, 100));
    EXPECT_DOUBLE_EQ(CGRectGetMidY(wheel->frame()), 50) << "the content is centred in a larger box";
    overlay->setSquare(true);
    host->layoutIfNeeded();
    // Square takes the larger side of 150 for both sides.
    EXPECT_EQ(overlay->boxView()->bounds().size, CGSizeMake(150, 150));

    overlay->setColor(UIColor::redColor());
    EXPECT_TRUE(overlay->boxView()->backgroundColor()->isEqual(UIColor::redColor()));
    overlay->setDimBackground(true);
    // Dimming the background gives the overlay a backdrop that is not fully transparent.
    EXPECT_GT(overlay->backgroundColor()->alpha(), 0);
}

TEST_F(ProgressOverlayTest, LongTextsStayWithinTheOverlay)
{
    host->addSubview(overlay);
    overlay->setLabelText(QString(200, u'长'));
    overlay->setDetailsLabelText(QString(4000, u'详'));
    host->layoutIfNeeded();
    const CGRect box = boxInHost();
    // Label widths stay within the overlay's width less four margins: 320 - 80 = 240.
    EXPECT_LE(overlay->label()->frame().size.width, 320 - 4 * 20);
    EXPECT_LE(overlay->detailsLabel()->frame().size.width, 320 - 4 * 20);
    EXPECT_LE(box.size.height, 568);
    // The main label stays on one line however long its text, while the details label wraps.
    EXPECT_EQ(overlay->label()->numberOfLines(), 1);
}

TEST_F(ProgressOverlayTest, ShowFadesInAndHideFadesOutThenTellsTheDelegateOnce)
{
    host->addSubview(overlay);
    overlay->show(true);
    EXPECT_TRUE(overlay->isShowing());
    // `show` sets the model alpha to 1 at once, while the presented alpha starts at 0 and fades
    // in.
    EXPECT_EQ(overlay->alpha(), 1) << "the model value changes at once";
    EXPECT_EQ(overlay->presentationAlpha(), 0);
    // Halfway through the fade, the presented alpha lies strictly between the two ends.
    loop().advance(ProgressOverlay::kFadeDuration / 2);
    EXPECT_GT(overlay->presentationAlpha(), 0.1);
    EXPECT_LT(overlay->presentationAlpha(), 0.9);
    loop().advance(ProgressOverlay::kFadeDuration);
    EXPECT_EQ(overlay->presentationAlpha(), 1);

    overlay->show(true);
    EXPECT_EQ(overlay->presentationAlpha(), 1) << "a second show changes nothing";

    loop().advance(5);
    const double hiddenAt = loop().now();
    overlay->hide(true);
    EXPECT_FALSE(overlay->isShowing());
    EXPECT_EQ(overlay->alpha(), 0);
    // The delegate hears nothing while the fade-out runs; it is told at the fade's end.
    EXPECT_TRUE(delegate->calls.empty()) << "told only after the fade";
    loop().advance(ProgressOverlay::kFadeDuration / 2);
    EXPECT_GT(overlay->presentationAlpha(), 0);
    EXPECT_TRUE(delegate->calls.empty());
    loop().advance(ProgressOverlay::kFadeDuration);
    ASSERT_EQ(delegate->calls.size(), 1u);
    // The single callback comes one fade duration after the hide.
    EXPECT_NEAR(delegate->calls[0], hiddenAt + ProgressOverlay::kFadeDuration, 1e-9);
    EXPECT_EQ(overlay->superview(), host) << "not removed unless asked";
    loop().advance(10);
    EXPECT_EQ(delegate->calls.size(), 1u);
}

TEST_F(ProgressOverlayTest, HideEndsAtOnceWhenNotOnViewOrNotAnimated)
{
    // An overlay that has no superview and was never shown reports its hide at once, even when
    // animated.
    overlay->hide(true);
    ASSERT_EQ(delegate->calls.size(), 1u) << "never shown: told at once";

    // Without animation, the presented alpha jumps straight to 1 and back to 0.
    overlay->show(false);
    EXPECT_EQ(overlay->presentationAlpha(), 1);
    overlay->hide(false);
    EXPECT_EQ(delegate->calls.size(), 2u);
    EXPECT_EQ(overlay->presentationAlpha(), 0);

    // A hide without animation during a fade-out ends it at once, and only once.
    overlay->show(false);
    overlay->hide(true);
    overlay->hide(false);
    EXPECT_EQ(delegate->calls.size(), 3u);
    // The fade-out started by the animated hide must not report a second time.
    loop().advance(1);
    EXPECT_EQ(delegate->calls.size(), 3u);
}

TEST_F(ProgressOverlayTest, ShowDuringTheFadeOutCancelsTheHide)
{
    host->addSubview(overlay);
    overlay->show(true);
    loop().advance(1);
    overlay->hide(true);
    loop().advance(ProgressOverlay::kFadeDuration / 2);
    // A show in the middle of the fade-out cancels the pending hide, so no callback comes and the
    // overlay ends fully shown.
    overlay->show(true);
    loop().advance(2);
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_TRUE(overlay->isShowing());
    EXPECT_EQ(overlay->presentationAlpha(), 1);

    // A later hide still works and reports once.
    overlay->hide(true);
    loop().advance(1);
    EXPECT_EQ(delegate->calls.size(), 1u);
}

TEST_F(ProgressOverlayTest, RemovedOnHideWhenAskedAndTheDelegateMayDropTheOverlay)
{
    host->addSubview(overlay);
    overlay->setRemoveFromSuperViewOnHide(true);
    std::weak_ptr<ProgressOverlay> weak = overlay;
    // The callback drops the test's last strong pointer, so the overlay must survive being
    // released inside its own callback. By then it has already left the host.
    delegate->onHidden = [&](ProgressOverlay &hud) {
        EXPECT_EQ(hud.superview(), nullptr) << "removed before the delegate is told";
        overlay.reset();
    };
    // Calls go through the weak pointer because the fixture's pointer is reset inside the
    // callback.
    weak.lock()->show(true);
    loop().advance(1);
    weak.lock()->hide(true);
    loop().advance(1);
    EXPECT_EQ(delegate->calls.size(), 1u);
    EXPECT_TRUE(host->subviews().empty());
    EXPECT_TRUE(weak.expired()) << "nothing else holds the overlay";
}

TEST_F(ProgressOverlayTest, DelegateIsHeldWeakly)
{
    // Only the fixture held the delegate, so resetting it destroys the delegate, and the overlay
    // reports none.
    std::weak_ptr<RecordingDelegate> weak = delegate;
    delegate.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(overlay->delegate(), nullptr);
    // A hide with no delegate left to tell must simply finish.
    overlay->hide(false); // nobody to tell
}

TEST_F(ProgressOverlayTest, GraceTimeDelaysTheShowAndAnEarlyHideNeverShows)
{
    host->addSubview(overlay);
    // With a grace time, `show` waits half a second before it touches alpha.
    overlay->setGraceTime(0.5);
    overlay->show(true);
    EXPECT_EQ(overlay->alpha(), 0);
    loop().advance(0.4);
    // A hide at 0.4 s comes before the overlay is on view, so it cancels the pending show and
    // reports at once. Alpha stays 0 after that.
    overlay->hide(true);
    EXPECT_EQ(delegate->calls.size(), 1u) << "not on view yet: at once";
    loop().advance(1);
    EXPECT_EQ(overlay->alpha(), 0);

    // The grace time counts from this second show, so alpha is still 0 at 0.49 s and 1 at 0.51 s.
    overlay->show(true);
    loop().advance(0.49);
    EXPECT_EQ(overlay->alpha(), 0);
    loop().advance(0.02);
    EXPECT_EQ(overlay->alpha(), 1);
    EXPECT_TRUE(overlay->isShowing());
}

TEST_F(ProgressOverlayTest, MinShowTimeKeepsTheOverlayUpThatLong)
{
    host->addSubview(overlay);
    overlay->setMinShowTime(1.0);
    overlay->show(false);
    loop().advance(0.2);
    // A hide at 0.2 s is held back until the overlay has been shown for the least show time of 1
    // s.
    overlay->hide(true);
    EXPECT_EQ(overlay->alpha(), 1);
    loop().advance(0.7);
    EXPECT_EQ(overlay->alpha(), 1);
    EXPECT_TRUE(delegate->calls.empty());
    loop().advance(0.2);
    EXPECT_EQ(overlay->alpha(), 0) << "the fade starts once the overlay has been up a second";
    loop().advance(ProgressOverlay::kFadeDuration);
    ASSERT_EQ(delegate->calls.size(), 1u);
    // The show happened at loop time 0, so the deferred fade begins at 1.0 and reports one fade
    // duration later.
    EXPECT_NEAR(delegate->calls[0], 1.0 + ProgressOverlay::kFadeDuration, 1e-9);
}

TEST_F(ProgressOverlayTest, ZoomGrowsInAndShrinksOut)
{
    overlay->setAnimationType(ProgressOverlayAnimation::Zoom);
    host->addSubview(overlay);
    overlay->show(true);
    // Zoom changes only the presented transform. It starts scaled above 1 on show and shrinks
    // below 1 on hide, and the model stays the identity.
    EXPECT_TRUE(CGAffineTransformIsIdentity(overlay->transform()));
    EXPECT_GT(overlay->presentationTransform().a, 1.0);
    loop().advance(1);
    overlay->hide(true);
    loop().advance(ProgressOverlay::kFadeDuration / 2);
    EXPECT_LT(overlay->presentationTransform().a, 1.0);
    loop().advance(1);
    EXPECT_EQ(delegate->calls.size(), 1u);
    EXPECT_TRUE(CGAffineTransformIsIdentity(overlay->transform()));
}

TEST_F(ProgressOverlayTest, ShownOverlayTakesTheTouchesOfTheViewBelow)
{
    // The overlay covers the window above the button, so taps at the button's centre reach the
    // overlay until it is hidden and removed.
    auto window = makeWindow();
    auto button = UIButton::create(CGRectMake(0, 300, 320, 100));
    int taps = 0;
    // The target is null, and the block counts the button's touch-up-inside events.
    button->addTarget(nullptr, {}, [&](NSObject *, UIControl &, UIEvent *) { ++taps; }, UIControlEventTouchUpInside);
    window->addSubview(button);
    auto cover = ProgressOverlay::createWithView(window);
    window->addSubview(cover);
    cover->show(false);
    window->layoutIfNeeded();

    tap(CGPointMake(160, 350));
    EXPECT_EQ(taps, 0);
    cover->setRemoveFromSuperViewOnHide(true);
    // Hiding with removal takes the overlay off the window, so the next tap reaches the button.
    cover->hide(false);
    tap(CGPointMake(160, 350));
    EXPECT_EQ(taps, 1);
}

} // namespace
