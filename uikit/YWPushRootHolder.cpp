/*
 * Reaches the pushRootVC slot by dynamically casting the application delegate.
 */
#include "uikit/YWPushRootHolder.h"

#include "platform/ui/UIApplication.h"

std::shared_ptr<YWPushRootHolder> YWPushRootHolder::shared()
{
    return std::dynamic_pointer_cast<YWPushRootHolder>(UIApplication::sharedApplication()->delegate());
}
