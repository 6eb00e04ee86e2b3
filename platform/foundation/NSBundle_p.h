#pragma once
// The tests' hook into the main bundle.

#include "platform/foundation/NSBundle.h"

namespace NSBundlePrivate {

// Points the main bundle at `path`; nullopt returns it to the executable's folder. The main bundle stays the same
// object, so references to it see the new folder. The test programs return it between tests (ProcessReset).
void setMainBundlePath(const std::optional<QString> &path);

} // namespace NSBundlePrivate
