#pragma once
// Touches made the way a finger makes them: each phase stamped with the run loop's clock and delivered as an
// event through UIApplication::sendEvent. The window, the script runner and the tests make their touches here.

#include "platform/graphics/CGGeometry.h"

#include <memory>

class UITouch;

class TouchSynthesizer {
public:
    // A finger put down at a screen point (Began).
    static std::shared_ptr<UITouch> press(CGPoint screenPoint);
    // The finger moved to a screen point (Moved).
    static void move(const std::shared_ptr<UITouch> &touch, CGPoint screenPoint);
    // The finger lifted where it last was, or at a screen point (Ended).
    static void release(const std::shared_ptr<UITouch> &touch);
    static void release(const std::shared_ptr<UITouch> &touch, CGPoint screenPoint);
};
