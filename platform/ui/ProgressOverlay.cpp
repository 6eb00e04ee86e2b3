/*
 * A progress overlay view: a rounded box centred in the overlay holds an indicator (an activity
 * wheel, a custom view or nothing), a label and a details label. show and hide move it through
 * four states: Hidden, Waiting (the grace time before it appears), Shown and Hiding (fading out).
 * One timer_ serves both the grace delay and the least showing time. hideGeneration_ stamps each
 * fade-out so that a stale completion cannot finish a later hide. Most setters store a value and
 * call setNeedsLayout, and layoutSubviews then sizes the box to fit its content.
 */
#include "platform/ui/ProgressOverlay.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/CABasicAnimation.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr double kWheelSize = 37; // points, the platform's large activity indicator
// Spokes step down 0.07 in alpha each, so spoke 11 is drawn at alpha 0.23.
constexpr int kWheelSpokes = 12;
// Zoom mode starts a showing overlay at 1.5 times its size and shrinks a hiding one to half.
constexpr double kZoomInScale = 1.5;
constexpr double kZoomOutScale = 0.5;

// The activity wheel: twelve white spokes fading round the circle, turning once a second.
std::shared_ptr<UIView> makeActivityWheel()
{
    auto wheel = UIView::create(CGRectMake(0, 0, kWheelSize, kWheelSize));
    wheel->setBackgroundColor(UIColor::clearColor());
    wheel->setUserInteractionEnabled(false);
    for (int i = 0; i < kWheelSpokes; ++i) {
        // Each spoke is 4 by 10 points; a corner radius of 2 rounds its short ends.
        auto spoke = UIView::create(CGRectMake(0, 0, 4, 10));
        spoke->setCenter(CGPointMake(kWheelSize / 2, kWheelSize / 2));
        spoke->layer()->setCornerRadius(2);
        spoke->setBackgroundColor(UIColor::colorWithWhite(1, 1.0 - 0.07 * i));
        // Out from the centre, then round it; spoke 0 points up and the others follow anticlockwise, so the
        // brightest spoke leads a clockwise turn.
        const double angle = -2 * M_PI * i / kWheelSpokes;
        // The translation is applied first, moving the spoke 12 up, so it spans 7 to 17 points
        // from the centre within the wheel's half size of 18.5. The rotation then turns it about
        // the wheel's centre, because the spoke is centred there.
        spoke->setTransform(
            CGAffineTransformConcat(CGAffineTransformMakeTranslation(0, -12), CGAffineTransformMakeRotation(angle)));
        wheel->addSubview(spoke);
    }
    auto turn = CABasicAnimation::animationWithKeyPath(QStringLiteral("transform.rotation.z"));
    turn->setFromValue(0.0);
    turn->setToValue(2 * M_PI);
    turn->setDuration(1.0);
    // HUGE_VALF is float infinity, so the wheel keeps turning until it is removed.
    turn->setRepeatCount(HUGE_VALF);
    wheel->layer()->addAnimation(turn, QStringLiteral("spin"));
    return wheel;
}

} // namespace

std::shared_ptr<ProgressOverlay> ProgressOverlay::createWithView(const std::shared_ptr<UIView> &view)
{
    // The overlay is only sized to the view's bounds, and the main screen's bounds stand in when
    // the view is null; the caller must add it as a subview.
    auto overlay = NSObject::make<ProgressOverlay>();
    overlay->initWithView(view);
    return overlay;
}

std::shared_ptr<ProgressOverlay> ProgressOverlay::create(CGRect frame)
{
    auto overlay = NSObject::make<ProgressOverlay>();
    overlay->initWithFrame(frame);
    return overlay;
}

void ProgressOverlay::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    labelFont_ = UIFont::boldSystemFontOfSize(16);
    detailsLabelFont_ = UIFont::boldSystemFontOfSize(12);
    // Flexible margins on every side keep the overlay's own size while the superview resizes;
    // layoutSubviews also places it again.
    setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                        UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    setOpaque(false);
    // The overlay starts fully transparent without animating, and show() raises the alpha.
    UIView::performWithoutAnimation([this] {
        setBackgroundColor(UIColor::clearColor());
        setAlpha(0);
    });

    // The box starts with no frame; layoutSubviews gives it its size and position.
    box_ = UIView::create();
    box_->layer()->setCornerRadius(kBoxCornerRadius);
    box_->setUserInteractionEnabled(false);
    addSubview(box_);
    // updateBoxColor writes to box_, so it must run after box_ exists.
    updateBoxColor();

    label_ = UILabel::create();
    label_->setAdjustsFontSizeToFitWidth(false);
    label_->setTextAlignment(NSTextAlignmentCenter);
    label_->setOpaque(false);
    label_->setBackgroundColor(UIColor::clearColor());
    label_->setTextColor(UIColor::lightGrayColor());
    label_->setFont(labelFont_);
    box_->addSubview(label_);

    detailsLabel_ = UILabel::create();
    detailsLabel_->setAdjustsFontSizeToFitWidth(false);
    detailsLabel_->setTextAlignment(NSTextAlignmentCenter);
    detailsLabel_->setOpaque(false);
    detailsLabel_->setBackgroundColor(UIColor::clearColor());
    detailsLabel_->setTextColor(UIColor::whiteColor());
    detailsLabel_->setNumberOfLines(0);
    detailsLabel_->setFont(detailsLabelFont_);
    box_->addSubview(detailsLabel_);

    // Installs the indicator for the current mode into box_, which is why it comes after the box
    // is created.
    updateIndicator();
    // A window would also turn the overlay to the interface orientation; the platform's screens are portrait
    // only, so the identity transform stands.
}

void ProgressOverlay::initWithView(const std::shared_ptr<UIView> &view)
{
    initWithFrame(view ? view->bounds() : UIScreen::mainScreen()->bounds());
}

ProgressOverlay::~ProgressOverlay()
{
    if (timer_)
        timer_->invalidate();
}

// MARK: Showing and hiding

void ProgressOverlay::show(bool animated)
{
    // keep is captured by the grace timer's closure, so the overlay outlives the wait.
    const auto keep = self<ProgressOverlay>();
    switch (state_) {
    case State::Shown:
        cancelTimer(); // a hide still waiting for the least showing time
        return;
    case State::Waiting:
        // Already waiting: the running grace timer will show the overlay.
        return;
    case State::Hiding:
        // A fade-out in progress turns straight back into showing, with no grace time.
        showNow(animated);
        return;
    case State::Hidden:
        break;
    }
    if (graceTime_ > 0) {
        state_ = State::Waiting;
        // Timers hold their target until they run; common modes: the overlay appears while a scroll view is
        // dragged too.
        timer_ = NSTimer::timerWithTimeInterval(graceTime_, false, [keep, animated](NSTimer &) {
            // The firing timer clears timer_ first, so showNow's cancelTimer does not invalidate
            // the timer that is running.
            keep->timer_.reset();
            // A hide during the wait sets the state back to Hidden, and this check then skips the
            // show.
            if (keep->state_ == State::Waiting)
                keep->showNow(animated);
        });
        NSRunLoop::mainRunLoop().addTimer(timer_, NSRunLoopMode::Common);
        return;
    }
    showNow(animated);
}

void ProgressOverlay::showNow(bool animated)
{
    cancelTimer();
    ++hideGeneration_; // a fade-out still running no longer finishes the hide
    state_ = State::Shown;
    // Recorded for hide(), which measures the least showing time from here.
    shownAt_ = NSRunLoop::mainRunLoop().now();
    setNeedsLayout();
    if (!animated) {
        UIView::performWithoutAnimation([this] {
            setAlpha(1);
            setTransform(CGAffineTransformIdentity);
        });
        return;
    }
    const bool zoom = animationType_ == ProgressOverlayAnimation::Zoom;
    // Only a fully transparent overlay starts zoomed in. One caught mid-fade keeps its current
    // scale, and BeginFromCurrentState animates on from there.
    if (zoom && alpha() == 0)
        UIView::performWithoutAnimation(
            [this] { setTransform(CGAffineTransformMakeScale(kZoomInScale, kZoomInScale)); });
    UIView::animateWithDuration(kFadeDuration, 0,
                                UIViewAnimationOptionCurveEaseInOut | UIViewAnimationOptionBeginFromCurrentState,
                                [this, zoom] {
                                    setAlpha(1);
                                    if (zoom)
                                        setTransform(CGAffineTransformIdentity);
                                },
                                nullptr);
}

void ProgressOverlay::hide(bool animated)
{
    const auto keep = self<ProgressOverlay>(); // the delegate may drop the last reference
    switch (state_) {
    case State::Hidden:
        // Even when already hidden, the call resets alpha and transform, may remove the view and
        // calls the delegate again.
        finishHiding();
        return;
    case State::Waiting:
        // Hidden before the grace time ran out: the overlay never appeared, but the delegate still
        // receives hudWasHidden.
        cancelTimer();
        state_ = State::Hidden;
        finishHiding();
        return;
    case State::Hiding:
        // An animated hide during a fade lets that fade finish. An immediate hide bumps the
        // generation, so the running fade's completion does nothing, then finishes the hide at
        // once.
        if (!animated) {
            ++hideGeneration_;
            finishHiding();
        }
        return;
    case State::Shown:
        break;
    }
    const double shownFor = NSRunLoop::mainRunLoop().now() - shownAt_;
    // Example: with minShowTime_ of 1.0 and 0.3 s shown, the hide waits 0.7 s and then runs only
    // if the overlay is still Shown.
    if (minShowTime_ > 0 && shownFor < minShowTime_) {
        // This replaces any earlier delayed hide, so the latest call's animated flag is the one
        // used.
        cancelTimer();
        timer_ = NSTimer::timerWithTimeInterval(minShowTime_ - shownFor, false, [keep, animated](NSTimer &) {
            keep->timer_.reset();
            if (keep->state_ == State::Shown)
                keep->hideNow(animated);
        });
        NSRunLoop::mainRunLoop().addTimer(timer_, NSRunLoopMode::Common);
        return;
    }
    hideNow(animated);
}

void ProgressOverlay::hideNow(bool animated)
{
    cancelTimer();
    state_ = State::Hiding;
    // Stamps this fade. showNow and any later immediate hide increment hideGeneration_, so this
    // fade's completion then sees a mismatch and leaves the overlay alone.
    const unsigned long generation = ++hideGeneration_;
    if (!animated) {
        finishHiding();
        return;
    }
    const bool zoom = animationType_ == ProgressOverlayAnimation::Zoom;
    // The completion may run after every other reference is gone; keep holds the overlay until it
    // does.
    const auto keep = self<ProgressOverlay>();
    UIView::animateWithDuration(
        kFadeDuration, 0, UIViewAnimationOptionCurveEaseInOut | UIViewAnimationOptionBeginFromCurrentState,
        [this, zoom] {
            setAlpha(0);
            if (zoom)
                setTransform(CGAffineTransformMakeScale(kZoomOutScale, kZoomOutScale));
        },
        [keep, generation](bool) {
            if (keep->state_ == State::Hiding && keep->hideGeneration_ == generation)
                keep->finishHiding();
        });
}

void ProgressOverlay::finishHiding()
{
    // Removal from the superview or the delegate may drop the last reference; keep holds the
    // overlay until this returns.
    const auto keep = self<ProgressOverlay>();
    state_ = State::Hidden;
    // Resets the look, including the 0.5 scale left by a zoom-out, so the next show starts from a
    // plain state.
    UIView::performWithoutAnimation([this] {
        setAlpha(0);
        setTransform(CGAffineTransformIdentity);
    });
    if (removeFromSuperViewOnHide_)
        removeFromSuperview();
    // delegate_ is weak; the call is skipped once the delegate is gone.
    if (auto delegate = delegate_.lock())
        delegate->hudWasHidden(*this);
}

void ProgressOverlay::cancelTimer()
{
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

// MARK: Content

void ProgressOverlay::setMode(ProgressOverlayMode mode)
{
    mode_ = mode;
    updateIndicator();
}

void ProgressOverlay::setCustomView(std::shared_ptr<UIView> view)
{
    customView_ = std::move(view);
    updateIndicator();
}

// Chooses the indicator for mode_: a wheel (reused when indicator_ already is one), customView_,
// or nothing for Text mode. The box's subview changes only when the chosen view differs from the
// current one.
void ProgressOverlay::updateIndicator()
{
    std::shared_ptr<UIView> wanted;
    switch (mode_) {
    case ProgressOverlayMode::Indeterminate:
        // indicatorIsWheel_ is the only record that indicator_ is a built wheel. A custom view
        // left in place is therefore replaced by a fresh wheel.
        wanted = indicatorIsWheel_ ? indicator_ : makeActivityWheel();
        break;
    case ProgressOverlayMode::CustomView:
        wanted = customView_;
        break;
    case ProgressOverlayMode::Text:
        break;
    }
    // From here on, indicator_ is a wheel exactly when the mode is Indeterminate.
    indicatorIsWheel_ = mode_ == ProgressOverlayMode::Indeterminate;
    // The same view is already in place, as with a repeated setMode(Indeterminate) or setting the
    // same custom view again.
    if (wanted == indicator_)
        return;
    if (indicator_)
        indicator_->removeFromSuperview();
    indicator_ = std::move(wanted);
    // The indicator is null in Text mode, or in CustomView mode when there is no customView_.
    if (indicator_)
        box_->addSubview(indicator_);
    setNeedsLayout();
}

void ProgressOverlay::setLabelText(const std::optional<QString> &text)
{
    labelText_ = text;
    label_->setText(text);
    setNeedsLayout();
}

void ProgressOverlay::setDetailsLabelText(const std::optional<QString> &text)
{
    detailsLabelText_ = text;
    detailsLabel_->setText(text);
    setNeedsLayout();
}

void ProgressOverlay::setLabelFont(std::shared_ptr<UIFont> font)
{
    labelFont_ = std::move(font);
    label_->setFont(labelFont_);
    setNeedsLayout();
}

void ProgressOverlay::setDetailsLabelFont(std::shared_ptr<UIFont> font)
{
    detailsLabelFont_ = std::move(font);
    detailsLabel_->setFont(detailsLabelFont_);
    setNeedsLayout();
}

void ProgressOverlay::setOpacity(double opacity)
{
    opacity_ = opacity;
    updateBoxColor();
}

void ProgressOverlay::setColor(std::shared_ptr<UIColor> color)
{
    color_ = std::move(color);
    updateBoxColor();
}

void ProgressOverlay::updateBoxColor()
{
    // An explicit color_ overrides opacity_; otherwise the box is black with opacity_ as its
    // alpha.
    box_->setBackgroundColor(color_ ? color_ : UIColor::colorWithWhite(0, opacity_));
}

void ProgressOverlay::setXOffset(double offset)
{
    xOffset_ = offset;
    setNeedsLayout();
}

void ProgressOverlay::setYOffset(double offset)
{
    yOffset_ = offset;
    setNeedsLayout();
}

void ProgressOverlay::setMargin(double margin)
{
    margin_ = margin;
    setNeedsLayout();
}

void ProgressOverlay::setMinSize(CGSize size)
{
    minSize_ = size;
    setNeedsLayout();
}

void ProgressOverlay::setSquare(bool square)
{
    square_ = square;
    setNeedsLayout();
}

void ProgressOverlay::setDimBackground(bool dim)
{
    dimBackground_ = dim;
    // The dimmed background is half-transparent black across the whole overlay behind the box.
    setBackgroundColor(dim ? UIColor::colorWithWhite(0, 0.5) : UIColor::clearColor());
}

// MARK: Layout

void ProgressOverlay::layoutSubviews()
{
    if (auto superview = this->superview()) {
        const CGRect placed = frameInSuperview(superview->bounds());
        // The frame is compared first so that an unchanged frame is not set again from inside
        // layout.
        if (frame() != placed)
            setFrame(placed);
    }

    // The box holds, from the top, the indicator, the label and the details label, each centred across it,
    // kPadding apart; texts are at most as wide as the overlay less four margins.
    const CGRect bounds = this->bounds();
    // Example: for an overlay 320 wide with margin 20, the indicator and texts are at most 240
    // wide.
    const double maxWidth = std::max(0.0, bounds.size.width - 4 * margin_);
    // The indicator keeps its own height; only its width is clamped.
    CGSize indicatorSize = indicator_ ? indicator_->bounds().size : CGSizeZero;
    indicatorSize.width = std::min(indicatorSize.width, maxWidth);

    const bool hasLabel = labelText_ && !labelText_->isEmpty();
    // A height of DBL_MAX leaves the height open, so the text wraps at maxWidth.
    CGSize labelSize = hasLabel ? label_->sizeThatFits(CGSizeMake(maxWidth, DBL_MAX)) : CGSizeZero;
    labelSize.width = std::min(labelSize.width, maxWidth);

    double contentHeight = indicatorSize.height + labelSize.height;
    // Padding goes only between two items that both take up height.
    if (indicatorSize.height > 0 && labelSize.height > 0)
        contentHeight += kPadding;
    const bool hasDetails = detailsLabelText_ && !detailsLabelText_->isEmpty();
    CGSize detailsSize = hasDetails ? detailsLabel_->sizeThatFits(CGSizeMake(maxWidth, DBL_MAX)) : CGSizeZero;
    detailsSize.width = std::min(detailsSize.width, maxWidth);
    // Details are clipped to the height left over: the overlay height less the content above, one
    // padding and four margins. With a height of 568, content of 60 and margin 20, that is 568 −
    // 60 − kPadding − 80.
    const double roomForDetails = std::max(0.0, bounds.size.height - contentHeight - kPadding - 4 * margin_);
    detailsSize.height = std::min(detailsSize.height, roomForDetails);
    const bool detailsFollow = detailsSize.height > 0 && contentHeight > 0;
    contentHeight += detailsSize.height + (detailsFollow ? kPadding : 0);
    const double contentWidth = std::max({indicatorSize.width, labelSize.width, detailsSize.width});

    // The box is the content plus one margin on each side, and never smaller than minSize_.
    CGSize box = CGSizeMake(std::max(contentWidth + 2 * margin_, minSize_.width),
                            std::max(contentHeight + 2 * margin_, minSize_.height));
    if (square_) {
        const double side = std::max(box.width, box.height);
        // Square mode widens or heightens a side to the longer one only when that still fits
        // within the overlay less two margins; otherwise that side stays as it was.
        if (side <= bounds.size.width - 2 * margin_)
            box.width = side;
        if (side <= bounds.size.height - 2 * margin_)
            box.height = side;
    }

    // The box is centred in the overlay and then shifted by xOffset_ and yOffset_.
    box_->setFrame(CGRectMake(bounds.origin.x + (bounds.size.width - box.width) / 2 + xOffset_,
                              bounds.origin.y + (bounds.size.height - box.height) / 2 + yOffset_, box.width,
                              box.height));

    // The content block is centred vertically in the box. place moves y on only past items that
    // have height, so an empty item sits at zero height where the next item begins.
    double y = (box.height - contentHeight) / 2;
    auto place = [&](const std::shared_ptr<UIView> &view, CGSize size) {
        view->setFrame(CGRectMake((box.width - size.width) / 2, y, size.width, size.height));
        if (size.height > 0)
            y += size.height + kPadding;
    };
    if (indicator_)
        place(indicator_, indicatorSize);
    // The labels are always placed, even when empty, so a cleared text leaves them at zero size
    // rather than at their old frames.
    place(label_, labelSize);
    place(detailsLabel_, detailsSize);
}
