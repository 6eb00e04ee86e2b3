#pragma once
// Shared set-up for the view tests: the virtual clock and touches made the way the hosts make them (UITouch +
// UIEvent through UIApplication::sendEvent). The application, the screen and the run loop are put back between
// tests by the test programs' main.

#include "platform/foundation/NSRunLoop.h"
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

    // A finger put down at a screen point.
    static std::shared_ptr<UITouch> press(CGPoint point)
    {
        auto touch = UITouch::create(point, loop().now());
        touch->setPhase(UITouchPhaseBegan);
        app()->sendEvent(UIEvent::create(touch));
        return touch;
    }
    static void move(const std::shared_ptr<UITouch> &touch, CGPoint point)
    {
        touch->moveTo(point, loop().now());
        touch->setPhase(UITouchPhaseMoved);
        app()->sendEvent(UIEvent::create(touch));
    }
    static void release(const std::shared_ptr<UITouch> &touch)
    {
        touch->setTimestamp(loop().now());
        touch->setPhase(UITouchPhaseEnded);
        app()->sendEvent(UIEvent::create(touch));
    }
    static void release(const std::shared_ptr<UITouch> &touch, CGPoint point)
    {
        touch->moveTo(point, loop().now());
        release(touch);
    }
    static void tap(CGPoint point) { release(press(point)); }
};
