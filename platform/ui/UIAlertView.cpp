/*
 * Builds, lays out and shows alerts through one process-wide queue. show either presents the alert
 * at once or appends it to the queue. present gives the alert its own alert-level window, centred
 * on the main screen. dismiss takes the alert off screen or out of the queue and runs the delegate
 * callbacks with the dismissing counter raised. It then presents the next waiting alert, but only
 * when no alert is shown and no callbacks are under way. Buttons are rebuilt from the title list
 * whenever it changes, and layoutSubviews sets the alert's height from its texts and buttons.
 */
#include "UIAlertView.h"

#include "platform/foundation/ProcessReset_p.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <algorithm>
#include <deque>

namespace {

constexpr double kMargin = 16;      // left and right of the texts, points
constexpr double kTextTop = 19;     // points
constexpr double kTextGap = 4;      // between title and message, points
constexpr double kTextBottom = 20;  // between the texts and the buttons, points
constexpr double kHairline = 0.5;   // points

// An alert is never both shown and waiting, because show returns early for either; waiting is
// first in, first out.
struct AlertQueue {
    std::shared_ptr<UIAlertView> shown;
    std::deque<std::shared_ptr<UIAlertView>> waiting;
    int dismissing = 0; // delegate callbacks of a dismissal under way: new alerts wait until they are done
};

AlertQueue &alertQueue()
{
    static AlertQueue q;
    return q;
}

std::shared_ptr<UIColor> buttonBlue() { return UIColor::colorWithRed(0, 122 / 255.0, 1, 1); }

} // namespace

std::shared_ptr<UIAlertView> UIAlertView::create(const std::optional<QString> &title, const std::optional<QString> &message,
                                                 std::weak_ptr<UIAlertViewDelegate> delegate,
                                                 const std::optional<QString> &cancelButtonTitle,
                                                 const std::vector<QString> &otherButtonTitles)
{
    auto alert = NSObject::make<UIAlertView>();
    alert->initWithTitle(title, message, std::move(delegate), cancelButtonTitle, otherButtonTitles);
    return alert;
}

void UIAlertView::initWithTitle(const std::optional<QString> &title, const std::optional<QString> &message,
                                std::weak_ptr<UIAlertViewDelegate> delegate,
                                const std::optional<QString> &cancelButtonTitle,
                                const std::vector<QString> &otherButtonTitles)
{
    // The height starts at 0; layoutSubviews grows the frame to fit the texts and buttons.
    initWithFrame(CGRectMake(0, 0, kWidth, 0));
    setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
    layer()->setCornerRadius(7);
    setClipsToBounds(true);
    delegate_ = std::move(delegate);

    titleLabel_ = UILabel::create();
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    addSubview(titleLabel_);
    messageLabel_ = UILabel::create();
    messageLabel_->setFont(UIFont::systemFontOfSize(13));
    messageLabel_->setTextAlignment(NSTextAlignmentCenter);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setBackgroundColor(UIColor::clearColor());
    addSubview(messageLabel_);
    // These setters write into the labels, so they must run after the labels exist.
    setTitle(title);
    setMessage(message);

    // A cancel button takes index 0; without one cancelButtonIndex_ stays -1 and the other buttons
    // start at 0.
    if (cancelButtonTitle) {
        buttonTitles_.push_back(*cancelButtonTitle);
        cancelButtonIndex_ = 0;
    }
    for (const QString &other : otherButtonTitles)
        buttonTitles_.push_back(other);
    rebuildButtons();
}

void UIAlertView::setTitle(const std::optional<QString> &title)
{
    title_ = title;
    titleLabel_->setText(title);
    setNeedsLayout();
}

void UIAlertView::setMessage(const std::optional<QString> &message)
{
    message_ = message;
    messageLabel_->setText(message);
    setNeedsLayout();
}

long UIAlertView::addButtonWithTitle(const QString &title)
{
    buttonTitles_.push_back(title);
    rebuildButtons();
    // The new button is last, e.g. a cancel button plus two others, then one added, gives index 3.
    return long(buttonTitles_.size()) - 1;
}

std::optional<QString> UIAlertView::buttonTitleAtIndex(long index) const
{
    if (index < 0 || index >= long(buttonTitles_.size()))
        return std::nullopt;
    return buttonTitles_[index];
}

long UIAlertView::firstOtherButtonIndex() const
{
    // With cancel at 0 this gives 1, with only a cancel button -1, and with no cancel button 0 (or
    // -1 when there are no buttons).
    for (long i = 0; i < long(buttonTitles_.size()); ++i)
        if (i != cancelButtonIndex_)
            return i;
    return -1;
}

void UIAlertView::rebuildButtons()
{
    // Old buttons and lines leave the view tree before the lists are cleared, so none stays on
    // screen.
    for (const auto &b : buttons_)
        b->removeFromSuperview();
    for (const auto &s : separators_)
        s->removeFromSuperview();
    buttons_.clear();
    separators_.clear();
    for (long i = 0; i < long(buttonTitles_.size()); ++i) {
        auto button = UIButton::create();
        button->setTitle(buttonTitles_[i], UIControlStateNormal);
        button->setTitleColor(buttonBlue(), UIControlStateNormal);
        button->setTitleColor(buttonBlue()->colorWithAlphaComponent(0.4), UIControlStateHighlighted);
        button->titleLabel()->setFont(i == cancelButtonIndex_ ? UIFont::boldSystemFontOfSize(17)
                                                              : UIFont::systemFontOfSize(17));
        // Each button's action captures its own index by value, and the cast skips a target that
        // is not an alert.
        button->addTarget(self<NSObject>(), QStringLiteral("buttonTapped"),
                          [i](NSObject *target, UIControl &, UIEvent *) {
                              if (auto alert = dynamic_cast<UIAlertView *>(target))
                                  alert->buttonTapped(i);
                          },
                          UIControlEventTouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
        // There is one separator per button at the same index, which layoutSubviews relies on when
        // it indexes separators_[i].
        auto line = UIView::create();
        line->setBackgroundColor(UIColor::colorWithWhite(0.8, 1));
        line->setUserInteractionEnabled(false);
        addSubview(line);
        separators_.push_back(line);
    }
    setNeedsLayout();
}

void UIAlertView::layoutSubviews()
{
    const double textWidth = kWidth - 2 * kMargin;
    double y = kTextTop;
    const bool hasTitle = title_ && !title_->isEmpty();
    const bool hasMessage = message_ && !message_->isEmpty();
    if (hasTitle) {
        // A height of 1e6 leaves the label effectively unbounded; ceil rounds up to whole points.
        const double h = std::ceil(titleLabel_->sizeThatFits(CGSizeMake(textWidth, 1e6)).height);
        titleLabel_->setFrame(CGRectMake(kMargin, y, textWidth, h));
        y += h;
    } else {
        // A zero-height frame takes no space, and no gap is added for the missing text.
        titleLabel_->setFrame(CGRectMake(kMargin, y, textWidth, 0));
    }
    if (hasMessage) {
        if (hasTitle)
            y += kTextGap;
        const double h = std::ceil(messageLabel_->sizeThatFits(CGSizeMake(textWidth, 1e6)).height);
        messageLabel_->setFrame(CGRectMake(kMargin, y, textWidth, h));
        y += h;
    } else {
        messageLabel_->setFrame(CGRectMake(kMargin, y, textWidth, 0));
    }
    // Example: a title 20 high and a message 16 high give y = 19 + 20 + 4 + 16 + 20 = 79, and two
    // buttons then make the height 79 + 44 = 123.
    y += kTextBottom;

    const long count = long(buttons_.size());
    // Only exactly two buttons sit side by side: separators_[0] is the line above both and
    // separators_[1] the vertical line between them.
    if (count == 2) {
        // Side by side, the cancel button (or the first) on the left.
        const long left = cancelButtonIndex_ == 1 ? 1 : 0;
        buttons_[left]->setFrame(CGRectMake(0, y, kWidth / 2, kButtonHeight));
        buttons_[1 - left]->setFrame(CGRectMake(kWidth / 2, y, kWidth / 2, kButtonHeight));
        separators_[0]->setFrame(CGRectMake(0, y, kWidth, kHairline));
        separators_[1]->setFrame(CGRectMake(kWidth / 2, y, kHairline, kButtonHeight));
        y += kButtonHeight;
    } else {
        // Stacked, the other buttons in order and the cancel button last.
        std::vector<long> order;
        for (long i = 0; i < count; ++i)
            if (i != cancelButtonIndex_)
                order.push_back(i);
        // This is bounds-checked because the index is -1 without a cancel button.
        if (cancelButtonIndex_ >= 0 && cancelButtonIndex_ < count)
            order.push_back(cancelButtonIndex_);
        for (long i : order) {
            buttons_[i]->setFrame(CGRectMake(0, y, kWidth, kButtonHeight));
            separators_[i]->setFrame(CGRectMake(0, y, kWidth, kHairline));
            y += kButtonHeight;
        }
    }
    // The frame is resized only when the height differs, so setting the frame does not lead to
    // endless relayout. While the alert is in its window the old centre is put back, since the new
    // size moves it.
    if (bounds().size.height != y) {
        CGRect frame = this->frame();
        const CGPoint centre = center();
        frame.size = CGSizeMake(kWidth, y);
        setFrame(frame);
        if (window_)
            setCenter(centre);
    }
}

void UIAlertView::show()
{
    // Hiding an alert's window goes through the application, so alerts go before the application's windows.
    static const bool resetRegistered = ProcessReset::add(ProcessReset::Alerts, &UIAlertView::reset);
    (void)resetRegistered;
    AlertQueue &q = alertQueue();
    const auto strongSelf = self<UIAlertView>();
    // A duplicate show, while on screen or already queued, does nothing.
    if (visible_ || std::find(q.waiting.begin(), q.waiting.end(), strongSelf) != q.waiting.end())
        return;
    // The alert queues behind a shown alert, behind earlier waiting ones (to keep the order), or
    // while delegate callbacks run.
    if (q.shown || !q.waiting.empty() || q.dismissing > 0) {
        q.waiting.push_back(strongSelf);
        return;
    }
    present();
}

void UIAlertView::present()
{
    AlertQueue &q = alertQueue();
    const auto strongSelf = self<UIAlertView>();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    window_ = UIWindow::create(screen);
    window_->setWindowLevel(UIWindowLevelAlert);
    window_->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    // Layout runs first so the height is final before centring; otherwise the centre would be
    // taken from height 0.
    layoutIfNeeded();
    setCenter(CGPointMake(screen.size.width / 2, screen.size.height / 2));
    window_->addSubview(strongSelf);
    visible_ = true;
    // q.shown keeps the alert alive while it is on screen.
    q.shown = strongSelf;
    window_->setHidden(false);
}

void UIAlertView::buttonTapped(long index)
{
    // A tap that arrives after the alert has been dismissed is ignored.
    if (visible_)
        dismiss(index, true);
}

void UIAlertView::dismissWithClickedButtonIndex(long buttonIndex, bool)
{
    // clicked is false, so the delegate does not hear clickedButtonAtIndex; the animated flag is
    // not used.
    dismiss(buttonIndex, false);
}

void UIAlertView::dismiss(long buttonIndex, bool clicked)
{
    AlertQueue &q = alertQueue();
    const auto strongSelf = self<UIAlertView>();
    if (visible_) {
        visible_ = false;
        if (q.shown == strongSelf)
            q.shown.reset();
        // window_ is emptied before hiding, while the local copy keeps the window alive until
        // setHidden has run.
        auto window = std::move(window_);
        removeFromSuperview();
        window->setHidden(true);
    } else {
        auto it = std::find(q.waiting.begin(), q.waiting.end(), strongSelf);
        // An alert that is neither shown nor waiting is left alone and no delegate is told.
        if (it == q.waiting.end())
            return;
        q.waiting.erase(it);
    }
    // While the counter is above 0, a show from inside a callback queues instead of presenting,
    // and strongSelf keeps this alert alive through the callbacks.
    ++q.dismissing;
    if (auto d = delegate()) {
        if (clicked)
            d->clickedButtonAtIndex(*this, buttonIndex);
        d->willDismissWithButtonIndex(*this, buttonIndex);
        d->didDismissWithButtonIndex(*this, buttonIndex);
    }
    --q.dismissing;
    // After nested dismissals, only the call that brings the counter back to 0 presents the next
    // alert, taken from the front of the queue.
    if (!q.shown && q.dismissing == 0 && !q.waiting.empty()) {
        auto next = q.waiting.front();
        q.waiting.pop_front();
        next->present();
    }
}

std::vector<std::shared_ptr<UIAlertView>> UIAlertView::visibleAlerts()
{
    const AlertQueue &q = alertQueue();
    if (q.shown)
        return {q.shown};
    return {};
}

std::vector<std::shared_ptr<UIAlertView>> UIAlertView::pendingAlerts()
{
    const AlertQueue &q = alertQueue();
    return {q.waiting.begin(), q.waiting.end()};
}

void UIAlertView::reset()
{
    AlertQueue &q = alertQueue();
    q.waiting.clear();
    // Moving out of q.shown leaves it empty, so a later show presents at once.
    if (auto shown = std::move(q.shown)) {
        shown->visible_ = false;
        auto window = std::move(shown->window_);
        shown->removeFromSuperview();
        if (window)
            window->setHidden(true);
    }
    // The counter is zeroed so that shows after the reset are not queued.
    q.dismissing = 0;
}
