#pragma once
// Set-up shared by the tests of the application frame: the platform's (UITestCase: the virtual clock, a clean
// application, an iphone5 screen, shown windows, touches sent the way the hosts send them) with an AppDelegate
// as the application's delegate, system version 7.1 and the built bundle for images. The caller keeps the windows
// it makes (the application holds them weakly).

#include "app/AppDelegate.h"

#include "platform/ui/UITestSupport.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"
#include "platform/ui/UIDevice.h"

#include <memory>

class FrameTestCase : public UITestCase {
protected:
    void SetUp() override
    {
        UITestCase::SetUp();
        NSBundlePrivate::setMainBundlePath(QStringLiteral(SORVANE_BUNDLE_DIR));
        delegate = AppDelegate::create();
        app()->setDelegate(delegate);
    }

    std::shared_ptr<AppDelegate> delegate;
};
