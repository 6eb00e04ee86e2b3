#pragma once
// The alert view: a title, a message and buttons, shown above everything in a window of its own at the alert
// level, one alert at a time: an alert shown while another is on screen (or waiting) waits its turn, first come
// first shown. The buttons are UIButtons inside the alert view, so taps reach them through sendEvent like any
// other touch.
//
// A tap on a button dismisses the alert at once (it leaves the screen and visibleAlerts()), then the delegate
// hears clickedButtonAtIndex, willDismissWithButtonIndex and didDismissWithButtonIndex with the button's index;
// then the next waiting alert is shown. Showing and dismissing are not animated.
//
// Button indexes: the cancel button, when there is one, is 0; the other buttons follow in the order given. With
// two buttons they lie side by side (cancel on the left); otherwise they are stacked, the cancel button last.

#include "platform/ui/UIView.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class UIAlertView;
class UIButton;
class UILabel;
class UIWindow;

// Delegate of an alert (held weakly).
class UIAlertViewDelegate {
public:
    virtual ~UIAlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(UIAlertView &alertView, long buttonIndex) {}
    virtual void willDismissWithButtonIndex(UIAlertView &alertView, long buttonIndex) {}
    virtual void didDismissWithButtonIndex(UIAlertView &alertView, long buttonIndex) {}
};

class UIAlertView : public UIView {
public:
    NS_CLASS_NAME(UIAlertView)

    static constexpr double kWidth = 270;        // points
    static constexpr double kButtonHeight = 44;  // points

    // initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:
    static std::shared_ptr<UIAlertView> create(const std::optional<QString> &title,
                                               const std::optional<QString> &message,
                                               std::weak_ptr<UIAlertViewDelegate> delegate,
                                               const std::optional<QString> &cancelButtonTitle,
                                               const std::vector<QString> &otherButtonTitles);
    virtual void initWithTitle(const std::optional<QString> &title, const std::optional<QString> &message,
                               std::weak_ptr<UIAlertViewDelegate> delegate,
                               const std::optional<QString> &cancelButtonTitle,
                               const std::vector<QString> &otherButtonTitles);

    const std::optional<QString> &title() const { return title_; }
    void setTitle(const std::optional<QString> &title);
    const std::optional<QString> &message() const { return message_; }
    void setMessage(const std::optional<QString> &message);
    std::shared_ptr<UIAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Adds a button at the end; gives its index.
    long addButtonWithTitle(const QString &title);
    long numberOfButtons() const { return long(buttonTitles_.size()); }
    // Nothing for an index outside the buttons.
    std::optional<QString> buttonTitleAtIndex(long index) const;
    // -1 when the alert has no cancel button.
    long cancelButtonIndex() const { return cancelButtonIndex_; }
    // The index of the first button that is not the cancel button, -1 when none.
    long firstOtherButtonIndex() const;

    // Shows the alert, or queues it behind the one on screen. Showing an alert that is on screen or waiting
    // does nothing.
    void show();
    // Dismisses in code: the delegate hears willDismiss and didDismiss (not clickedButtonAtIndex). An alert still
    // waiting leaves the queue.
    void dismissWithClickedButtonIndex(long buttonIndex, bool animated);
    bool isVisible() const { return visible_; }

    // The views the renderer and the hosts see: the labels and the buttons, index order.
    const std::shared_ptr<UILabel> &titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel> &messageLabel() const { return messageLabel_; }
    const std::vector<std::shared_ptr<UIButton>> &buttons() const { return buttons_; }
    // The window the alert is shown in (null while not shown).
    std::shared_ptr<UIWindow> alertWindow() const { return window_; }

    // The alert on screen (none or one) and the alerts waiting, in showing order.
    static std::vector<std::shared_ptr<UIAlertView>> visibleAlerts();
    static std::vector<std::shared_ptr<UIAlertView>> pendingAlerts();

    void layoutSubviews() override;

protected:
    friend class NSObject; // NSObject::make
    UIAlertView() = default;

private:
    // Between tests (ProcessReset): hides and forgets every alert, telling no delegate.
    static void reset();
    void buttonTapped(long index);
    void rebuildButtons();
    void present();
    void dismiss(long buttonIndex, bool clicked);

    std::optional<QString> title_;
    std::optional<QString> message_;
    std::weak_ptr<UIAlertViewDelegate> delegate_;
    std::vector<QString> buttonTitles_;
    long cancelButtonIndex_ = -1;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> messageLabel_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::vector<std::shared_ptr<UIView>> separators_;
    std::shared_ptr<UIWindow> window_;
    bool visible_ = false;
};
