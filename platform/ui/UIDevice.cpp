#include "platform/ui/UIDevice.h"

std::shared_ptr<UIDevice> UIDevice::currentDevice()
{
    static const std::shared_ptr<UIDevice> device = NSObject::make<UIDevice>();
    return device;
}
