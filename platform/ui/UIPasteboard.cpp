/*
 * One shared pasteboard, made on its first request and kept for the process.
 */
#include "platform/ui/UIPasteboard.h"

std::shared_ptr<UIPasteboard> UIPasteboard::generalPasteboard()
{
    static const std::shared_ptr<UIPasteboard> pasteboard = NSObject::make<UIPasteboard>();
    return pasteboard;
}
