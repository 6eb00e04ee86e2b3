#pragma once
// The navigation container of the application: the platform's navigation bar is hidden from the container's
// creation on (every screen draws its own top bar). Every way of making it — create<YWNavigationController>(),
// createWithRootViewController<YWNavigationController>(root), createWithNibName — runs initWithNibName.

#include "platform/ui/UINavigationController.h"

class YWNavigationController : public UINavigationController {
public:
    NS_CLASS_NAME(YWNavigationController)

    // The platform's designated initializer, then the bar hidden without animation.
    void initWithNibName(const std::optional<QString> &nibName, const NSBundle *bundle) override;

protected:
    friend class NSObject; // NSObject::make
    YWNavigationController() = default;
};
