/*
 * Builds touches and delivers each phase as a one-touch event through the shared application,
 * stamping each with the main run loop's current time so timings follow the virtual clock. A
 * caller keeps the touch that press returns and passes that same object to move and release, which
 * update its point, time and phase in place before each send.
 */
#include "platform/host/TouchSynthesizer.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UITouch.h"

namespace {

void send(const std::shared_ptr<UITouch> &touch)
{
    UIApplication::sharedApplication()->sendEvent(UIEvent::create(touch));
}

} // namespace

std::shared_ptr<UITouch> TouchSynthesizer::press(CGPoint screenPoint)
{
    auto touch = UITouch::create(screenPoint, NSRunLoop::mainRunLoop().now());
    touch->setPhase(UITouchPhaseBegan);
    send(touch);
    return touch;
}

void TouchSynthesizer::move(const std::shared_ptr<UITouch> &touch, CGPoint screenPoint)
{
    touch->moveTo(screenPoint, NSRunLoop::mainRunLoop().now());
    touch->setPhase(UITouchPhaseMoved);
    send(touch);
}

void TouchSynthesizer::release(const std::shared_ptr<UITouch> &touch)
{
    touch->setTimestamp(NSRunLoop::mainRunLoop().now());
    touch->setPhase(UITouchPhaseEnded);
    send(touch);
}

void TouchSynthesizer::release(const std::shared_ptr<UITouch> &touch, CGPoint screenPoint)
{
    // The point moves first so the Ended event carries the final position; release then stamps the
    // time and phase and sends.
    touch->moveTo(screenPoint, NSRunLoop::mainRunLoop().now());
    release(touch);
}
