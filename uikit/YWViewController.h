#pragma once
// The base screen of every content screen. It sets the layout mode by the system version (the view starts under
// the status bar, no automatic scroll-view insets), paints the view white, asks for the status bar when it comes
// into view and when it leaves, keeps AppDelegate::pushRootVC naming the base screen in view, and shows toasts.
//
// Creation: create<T>() runs init(), which reaches the screen's initWithNibName override through the platform's
// plain initializer and then sets the layout mode; createWithNibName<T>() runs only initWithNibName, so the
// layout mode is first set in viewDidLoad.

#include "uikit/YWLoadingOverlay.h"

#include "platform/foundation/PlistValue.h"
#include "platform/ui/UIViewController.h"

#include <QString>

#include <memory>
#include <optional>

class YWViewController : public UIViewController, public ProgressOverlayDelegate {
public:
    NS_CLASS_NAME(YWViewController)

    // The platform's plain initializer, then foreverFullScreenFit().
    void init() override;
    // The platform's step, foreverFullScreenFit(), then a white background (over any a layout resource gave).
    void viewDidLoad() override;
    // The platform's step; pushRootVC = this screen; stateBarIsShow(true).
    void viewWillAppear(bool animated) override;
    // stateBarIsShow(false); pushRootVC emptied when it is this very screen; the platform's step.
    void viewWillDisappear(bool animated) override;

    // Below system version 7.0 (its leading number, as a 32-bit float) full-screen layout on; from 7.0 on
    // automatic scroll-view insets off.
    virtual void foreverFullScreenFit();
    // Hides the status bar (no animation) when isFullScreenFat is set and flag is true; shows it otherwise.
    virtual void stateBarIsShow(bool flag);

    // A new toast in the window of the screen's view for 1.5 s (or `duration` seconds). The text is the argument
    // when it is a string ("" included); nil or any other kind of object gives defaultToastText(). A screen whose
    // view is in no window makes a toast without a host, which shows nothing.
    void showCustomToastViews(const std::optional<PlistValue> &text);
    void showCustomToastViews(const std::optional<PlistValue> &text, float duration);
    static constexpr float kToastDuration = 1.5f; // seconds
    static QString defaultToastText() { return QStringLiteral("网络不给力，请检查您的网络设置"); }

    bool isFullScreenFat() const { return isFullScreenFat_; }
    void setIsFullScreenFat(bool fat) { isFullScreenFat_ = fat; }

    // The loading overlay (YWViewController+Loading.cpp): the screen's current overlay, null when it has none.
    std::shared_ptr<YWLoadingOverlay> HUD;
    // Shows or hides the overlay, creating it over the view when there is none, with the screen as its delegate
    // (held weakly); a nil or empty text gives "加载中...". The text and isNotMask count only when a new overlay
    // is made.
    void quenShowHUD(bool show, bool isNotMask, std::optional<QString> lableText);
    void quenShowHUD(bool show, bool isNotMask);
    void quenShowHUD(bool show);
    // The overlay's was-hidden callback: removes it from its superview, clears its delegate, empties HUD.
    void hudWasHidden(ProgressOverlay &hud) override;

protected:
    friend class NSObject; // NSObject::make
    YWViewController() = default;

private:
    bool isFullScreenFat_ = false;
};
