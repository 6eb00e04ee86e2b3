#include "uikit/YWViewController.h"

#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/UIApplication.h"

#include <map>

namespace {

const QString kLoadingText = QStringLiteral("加载中...");

// The overlay holds its delegate weakly. The screen is not a ProgressOverlayDelegate itself, so each screen gets
// one forwarder for its life, kept here and dropped once its screen has gone; it holds the screen weakly.
class ScreenOverlayDelegate : public ProgressOverlayDelegate {
public:
    explicit ScreenOverlayDelegate(std::weak_ptr<YWViewController> screen) : screen_(std::move(screen)) {}
    void hudWasHidden(ProgressOverlay &hud) override
    {
        if (auto screen = screen_.lock())
            screen->hudWasHidden(hud);
    }
    bool isOrphaned() const { return screen_.expired(); }

private:
    std::weak_ptr<YWViewController> screen_;
};

std::weak_ptr<ProgressOverlayDelegate> overlayDelegateFor(YWViewController &screen)
{
    static std::map<const YWViewController *, std::shared_ptr<ScreenOverlayDelegate>> forwarders;
    std::erase_if(forwarders, [](const auto &entry) { return entry.second->isOrphaned(); });
    auto &forwarder = forwarders[&screen];
    if (!forwarder)
        forwarder = std::make_shared<ScreenOverlayDelegate>(screen.self<YWViewController>());
    return forwarder;
}

} // namespace

void YWViewController::quenShowHUD(bool show, bool isNotMask, std::optional<QString> lableText)
{
    const auto keep = self<YWViewController>();
    if (!HUD) {
        const auto view = this->view();
        HUD = ProgressOverlay::createWithView(view);
        HUD->setDelegate(overlayDelegateFor(*this));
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
    const auto keep = hud.self<ProgressOverlay>();
    hud.removeFromSuperview();
    hud.setDelegate({});
    HUD.reset();
}
