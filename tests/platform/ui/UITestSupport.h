#pragma once
// Shared set-up for the view tests: the virtual clock and touches made the way the hosts make them
// (TouchSynthesizer). The application, the screen and the run loop are put back between
// tests by the test programs' main.

#include "platform/foundation/NSRunLoop.h"
#include "platform/host/TouchSynthesizer.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITouch.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <memory>

class UITestCase : public ::testing::Test {
protected:
    void SetUp() override { NSRunLoop::mainRunLoop().useVirtualClock(true); }

    static NSRunLoop &loop() { return NSRunLoop::mainRunLoop(); }
    static const std::shared_ptr<UIApplication> &app() { return UIApplication::sharedApplication(); }

    // A shown key window over the whole screen.
    static std::shared_ptr<UIWindow> makeWindow()
    {
        auto window = UIWindow::create(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        return window;
    }

    // Touches as the hosts make them.
    static std::shared_ptr<UITouch> press(CGPoint point) { return TouchSynthesizer::press(point); }
    static void move(const std::shared_ptr<UITouch> &touch, CGPoint point) { TouchSynthesizer::move(touch, point); }
    static void release(const std::shared_ptr<UITouch> &touch) { TouchSynthesizer::release(touch); }
    static void release(const std::shared_ptr<UITouch> &touch, CGPoint point) { TouchSynthesizer::release(touch, point); }
    static void tap(CGPoint point) { release(press(point)); }
};
