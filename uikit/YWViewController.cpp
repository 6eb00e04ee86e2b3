/*
 * Implements the base screen's lifecycle hooks. Both init and viewDidLoad apply the version-based
 * layout mode, which covers creation paths that skip init. Appearing records the screen in the
 * delegate's pushRootVC slot. Disappearing clears the slot only when it still names this screen,
 * so an entry set by another screen stays in place. The status bar is hidden only while a screen
 * flagged full-screen is in view.
 */
#include "uikit/YWViewController.h"

#include "uikit/QNToast.h"
#include "uikit/YWPushRootHolder.h"

#include "platform/foundation/NSStringReaders.h"
#include "platform/graphics/UIColor.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

void YWViewController::init()
{
    UIViewController::init();
    foreverFullScreenFit();
}

void YWViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    foreverFullScreenFit();
    view()->setBackgroundColor(UIColor::whiteColor());
}

void YWViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    if (auto holder = YWPushRootHolder::shared())
        holder->setPushRootVC(self<YWViewController>());
    stateBarIsShow(true);
}

void YWViewController::viewWillDisappear(bool animated)
{
    stateBarIsShow(false);
    // pushRootVC may hold the last reference to this screen (a popped one).
    const auto keep = self<YWViewController>();
    if (auto holder = YWPushRootHolder::shared(); holder && holder->pushRootVC().get() == this)
        holder->setPushRootVC(nullptr);
    UIViewController::viewWillDisappear(animated);
}

void YWViewController::foreverFullScreenFit()
{
    // Only the leading number counts: a version string such as "6.1.3" reads as 6.1, which is
    // below 7.0.
    const float version = NSStringReaders::floatValue(UIDevice::currentDevice()->systemVersion());
    if (version < 7.0f)
        setWantsFullScreenLayout(true);
    else
        setAutomaticallyAdjustsScrollViewInsets(false);
}

void YWViewController::stateBarIsShow(bool flag)
{
    // A false flag always shows the bar, so a full-screen screen brings the status bar back when
    // it leaves.
    UIApplication::sharedApplication()->setStatusBarHidden(isFullScreenFat_ && flag, UIStatusBarAnimationNone);
}

void YWViewController::showCustomToastViews(const std::optional<PlistValue> &text)
{
    showCustomToastViews(text, kToastDuration);
}

void YWViewController::showCustomToastViews(const std::optional<PlistValue> &text, float duration)
{
    const QString shown = text && text->isString() ? text->toString() : defaultToastText();
    // The toast adds itself to the host; the host, its timer and its animations keep it until it removes itself.
    QNToast::create(view()->window(), shown, duration)->show();
}
