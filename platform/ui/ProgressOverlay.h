#pragma once
// The progress overlay: a clear view laid over another view (so it takes that view's touches) with a rounded
// translucent box in its middle holding an indicator, a label and a details label, stacked from the top. The
// indicator is the platform's activity wheel, a view supplied by the caller, or none, by mode. The overlay is
// invisible (alpha 0) until shown; show and hide fade it; once hidden it tells its delegate.
//
// Geometry in points, times in seconds on the main run loop's clock. Main thread only.

#include "platform/ui/UIView.h"

#include <QString>

#include <memory>
#include <optional>

class NSTimer;
class ProgressOverlay;
class UIColor;
class UIFont;
class UILabel;

// The overlay's delegate (held weakly).
class ProgressOverlayDelegate {
public:
    virtual ~ProgressOverlayDelegate() = default;
    // Once the overlay has been hidden (after its fade), or at once for a hide while it was not on view.
    virtual void hudWasHidden(ProgressOverlay &hud) {}
};

enum class ProgressOverlayMode {
    Indeterminate, // the platform's activity wheel
    CustomView,    // customView()
    Text,          // labels only
};

enum class ProgressOverlayAnimation {
    Fade, // alpha
    Zoom, // alpha, with the box growing in and shrinking out
};

class ProgressOverlay : public UIView {
public:
    NS_CLASS_NAME(ProgressOverlay)

    static constexpr double kFadeDuration = 0.3;   // seconds
    static constexpr double kPadding = 4;          // points between the stacked items
    static constexpr double kBoxCornerRadius = 10; // points

    // initWithView: over the view's bounds (the main screen's bounds without a view). Settings: fade, the
    // activity wheel, no texts, box opacity 0.8 in the overlay's own dark colour, label bold system 16, details
    // bold system 12, offset (0, -20), no dimming, margin 20, no grace or least showing time, not removed from
    // its superview when hidden, no least box size, not square, flexible margins, clear and invisible. The
    // overlay is not added to the view.
    static std::shared_ptr<ProgressOverlay> createWithView(const std::shared_ptr<UIView> &view);
    // initWithFrame: the same settings over the frame.
    static std::shared_ptr<ProgressOverlay> create(CGRect frame = CGRectZero);
    void initWithFrame(CGRect frame) override;
    virtual void initWithView(const std::shared_ptr<UIView> &view);

protected:
    friend class NSObject; // NSObject::make
    ProgressOverlay() = default;

public:
    ~ProgressOverlay() override;

    // Showing and hiding. show fades in (after graceTime, when set); hide fades out (not before minShowTime has
    // passed since the overlay appeared, when set), then removes the overlay from its superview when
    // removeFromSuperViewOnHide is set and tells the delegate. A hide while the overlay is not on view (never
    // shown, or still waiting for its grace time) ends at once. A show during the fade-out cancels the hide.
    void show(bool animated);
    void hide(bool animated);
    // On view: shown and not hidden since (also during the fade-in).
    bool isShowing() const { return state_ == State::Shown; }

    std::shared_ptr<ProgressOverlayDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ProgressOverlayDelegate> delegate) { delegate_ = std::move(delegate); }

    ProgressOverlayMode mode() const { return mode_; }
    void setMode(ProgressOverlayMode mode);
    ProgressOverlayAnimation animationType() const { return animationType_; }
    void setAnimationType(ProgressOverlayAnimation type) { animationType_ = type; }
    // The indicator of the CustomView mode, laid out at its own bounds size.
    std::shared_ptr<UIView> customView() const { return customView_; }
    void setCustomView(std::shared_ptr<UIView> view);
    // The view that shows as the indicator now (null in the Text mode).
    std::shared_ptr<UIView> indicator() const { return indicator_; }

    // Texts are copied; nil and "" show no label.
    const std::optional<QString> &labelText() const { return labelText_; }
    void setLabelText(const std::optional<QString> &text);
    const std::optional<QString> &detailsLabelText() const { return detailsLabelText_; }
    void setDetailsLabelText(const std::optional<QString> &text);
    std::shared_ptr<UIFont> labelFont() const { return labelFont_; }
    void setLabelFont(std::shared_ptr<UIFont> font);
    std::shared_ptr<UIFont> detailsLabelFont() const { return detailsLabelFont_; }
    void setDetailsLabelFont(std::shared_ptr<UIFont> font);
    // One line, centred, light grey, never shrunk to fit.
    const std::shared_ptr<UILabel> &label() const { return label_; }
    // Centred, white, any number of lines.
    const std::shared_ptr<UILabel> &detailsLabel() const { return detailsLabel_; }

    // The box: black at `opacity` unless `color` is set (then that colour as it is).
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    std::shared_ptr<UIColor> color() const { return color_; }
    void setColor(std::shared_ptr<UIColor> color);
    const std::shared_ptr<UIView> &boxView() const { return box_; }
    // Shifts the box from the overlay's centre.
    double xOffset() const { return xOffset_; }
    void setXOffset(double offset);
    double yOffset() const { return yOffset_; }
    void setYOffset(double offset);
    // Space between the box's edge and its content.
    double margin() const { return margin_; }
    void setMargin(double margin);
    CGSize minSize() const { return minSize_; }
    void setMinSize(CGSize size);
    // Makes the box as high as wide (or as wide as high) when the overlay has room for it.
    bool isSquare() const { return square_; }
    void setSquare(bool square);
    // Darkens the whole overlay behind the box.
    bool dimBackground() const { return dimBackground_; }
    void setDimBackground(bool dim);

    double graceTime() const { return graceTime_; }
    void setGraceTime(double seconds) { graceTime_ = seconds; }
    double minShowTime() const { return minShowTime_; }
    void setMinShowTime(double seconds) { minShowTime_ = seconds; }
    bool removeFromSuperViewOnHide() const { return removeFromSuperViewOnHide_; }
    void setRemoveFromSuperViewOnHide(bool remove) { removeFromSuperViewOnHide_ = remove; }

    // Places the overlay in its superview (frameInSuperview) and the box with its items.
    void layoutSubviews() override;

protected:
    // The overlay's frame in a superview with these bounds: the bounds themselves.
    virtual CGRect frameInSuperview(CGRect superviewBounds) const { return superviewBounds; }

private:
    enum class State { Hidden, Waiting, Shown, Hiding };

    void updateIndicator();
    void updateBoxColor();
    void showNow(bool animated);
    void hideNow(bool animated);
    void finishHiding();
    void cancelTimer();

    State state_ = State::Hidden;
    unsigned long hideGeneration_ = 0; // tells a fade-out's completion whether a show came after it
    double shownAt_ = 0;
    std::shared_ptr<NSTimer> timer_; // grace time or least showing time

    std::weak_ptr<ProgressOverlayDelegate> delegate_;
    ProgressOverlayMode mode_ = ProgressOverlayMode::Indeterminate;
    ProgressOverlayAnimation animationType_ = ProgressOverlayAnimation::Fade;
    std::shared_ptr<UIView> customView_;
    std::shared_ptr<UIView> indicator_;
    bool indicatorIsWheel_ = false;
    std::optional<QString> labelText_;
    std::optional<QString> detailsLabelText_;
    std::shared_ptr<UIFont> labelFont_;
    std::shared_ptr<UIFont> detailsLabelFont_;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UILabel> detailsLabel_;
    std::shared_ptr<UIView> box_;
    double opacity_ = 0.8;
    std::shared_ptr<UIColor> color_;
    double xOffset_ = 0;
    double yOffset_ = -20;
    double margin_ = 20;
    CGSize minSize_ = CGSizeZero;
    bool square_ = false;
    bool dimBackground_ = false;
    double graceTime_ = 0;
    double minShowTime_ = 0;
    bool removeFromSuperViewOnHide_ = false;
};
