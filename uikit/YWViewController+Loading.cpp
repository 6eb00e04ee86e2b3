/*
 * Drives the screen's loading overlay. The shorter quenShowHUD overloads pass on to the
 * three-argument form. That form creates the overlay once, then shows or hides it together with
 * the network activity indicator. hudWasHidden tears the overlay down when it reports that it has
 * hidden.
 */
#include "uikit/YWViewController.h"

#include "platform/ui/UIApplication.h"

namespace {

const QString kLoadingText = QStringLiteral("加载中...");

} // namespace

void YWViewController::quenShowHUD(bool show, bool isNotMask, std::optional<QString> lableText)
{
    // The weak delegate pointer below is formed from this shared reference to the screen.
    const auto keep = self<YWViewController>();
    if (!HUD) {
        const auto view = this->view();
        HUD = YWLoadingOverlay::createWithView(view);
        HUD->setDelegate(std::weak_ptr<ProgressOverlayDelegate>(keep));
        HUD->setLabelText(lableText && !lableText->isEmpty() ? *lableText : kLoadingText);
        HUD->setIsNotMask(isNotMask);
        view->addSubview(HUD);
    }
    UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(show);
    if (show) {
        HUD->show(true);
    } else {
        HUD->hide(true);
        // The was-hidden callback may already have emptied HUD (an overlay that was not on view).
        if (HUD)
            HUD->setIsNotMask(false);
    }
}

void YWViewController::quenShowHUD(bool show, bool isNotMask) { quenShowHUD(show, isNotMask, kLoadingText); }

void YWViewController::quenShowHUD(bool show) { quenShowHUD(show, false); }

void YWViewController::hudWasHidden(ProgressOverlay &hud)
{
    // Keeps the overlay alive while it is detached and HUD is reset, because these steps may drop
    // its other references.
    const auto keep = hud.self<ProgressOverlay>();
    hud.removeFromSuperview();
    hud.setDelegate({});
    HUD.reset();
}
