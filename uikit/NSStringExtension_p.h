#pragma once
// Internal API of NSStringExtension, for tests.

#include <memory>

class UILabel;

namespace NSStringExtension {

// The label shared by every text measurement; nothing before the first measurement.
std::shared_ptr<UILabel> measuringLabel();

} // namespace NSStringExtension
