#pragma once
// Shared set-up for the view tests: the virtual clock, a clean application and screen, and touches made the way
// the hosts make them (UITouch + UIEvent through UIApplication::sendEvent).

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
    void SetUp() override
    {
        NSRunLoop::mainRunLoop().useVirtualClock(true);
        NSRunLoop::mainRunLoop().resetForTesting();
        UIApplication::sharedApplication()->resetForTesting();
        UIScreen::mainScreen()->setModel(QStringLiteral("iphone5"));
        UIView::setAnimationsEnabled(true);
    }
    void TearDown() override
    {
        UIApplication::sharedApplication()->resetForTesting();
        NSRunLoop::mainRunLoop().resetForTesting();
    }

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
