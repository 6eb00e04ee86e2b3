/*
 * Builds the single shared device on first call and registers a screen reset that restores its
 * system version and name to their starting values.
 */
#include "platform/ui/UIDevice.h"

#include "platform/foundation/ProcessReset_p.h"

std::shared_ptr<UIDevice> UIDevice::currentDevice()
{
    static const std::shared_ptr<UIDevice> device = [] {
        ProcessReset::add(ProcessReset::Screen, [] {
            currentDevice()->setSystemVersion(QStringLiteral("7.1"));
            currentDevice()->setName(QStringLiteral("iPhone"));
        });
        return NSObject::make<UIDevice>();
    }();
    return device;
}
