#pragma once
// Set-up shared by the tests of the application frame: the virtual clock, a clean application whose delegate is
// an AppDelegate, the main screen and system version of a model phone, the built bundle for images, and taps
// sent the way the hosts send them.

#include "app/AppDelegate.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITouch.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <memory>

class FrameTestCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSBundle::setMainBundlePathForTesting(QStringLiteral(SORVANE_BUNDLE_DIR));
        NSRunLoop::mainRunLoop().useVirtualClock(true);
        NSRunLoop::mainRunLoop().resetForTesting();
        app()->resetForTesting();
        UIScreen::mainScreen()->setModel(QStringLiteral("iphone5"));
        UIDevice::currentDevice()->setSystemVersion(QStringLiteral("7.1"));
        UIView::setAnimationsEnabled(true);
        delegate = AppDelegate::create();
        app()->setDelegate(delegate);
    }
    void TearDown() override
    {
        app()->resetForTesting();
        NSRunLoop::mainRunLoop().resetForTesting();
        UIScreen::mainScreen()->setModel(QStringLiteral("iphone5"));
        UIDevice::currentDevice()->setSystemVersion(QStringLiteral("7.1"));
        NSBundle::setMainBundlePathForTesting(std::nullopt);
    }

    static NSRunLoop &loop() { return NSRunLoop::mainRunLoop(); }
    static const std::shared_ptr<UIApplication> &app() { return UIApplication::sharedApplication(); }

    // A shown key window over the whole screen; the caller keeps it (the application holds windows weakly).
    static std::shared_ptr<UIWindow> makeWindow()
    {
        auto window = UIWindow::create(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        return window;
    }

    // A tap at a screen point: down and up at the same spot.
    static void tap(CGPoint point)
    {
        auto touch = UITouch::create(point, loop().now());
        touch->setPhase(UITouchPhaseBegan);
        app()->sendEvent(UIEvent::create(touch));
        touch->setTimestamp(loop().now());
        touch->setPhase(UITouchPhaseEnded);
        app()->sendEvent(UIEvent::create(touch));
    }

    std::shared_ptr<AppDelegate> delegate;
};
