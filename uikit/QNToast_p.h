#pragma once
// The toast's sizing rule, apart from the text measurement it is fed with.

#include "platform/graphics/CGGeometry.h"

#include <functional>

namespace QNToastSizing {

inline constexpr double kFontSize = 15;        // points, system font
inline constexpr double kWrapWidth = 180;      // single lines from this width on wrap, at this width
inline constexpr double kMaxWrappedHeight = 100;
inline constexpr double kMargin = 10;          // on every side of the label

// The box (whole points) for a text whose single-line size is `singleLine`; `wrappedHeight` gives the text's
// height wrapped by characters at kWrapWidth and is asked for only when the single line is kWrapWidth or wider.
CGSize boxSize(CGSize singleLine, const std::function<double()> &wrappedHeight);

} // namespace QNToastSizing
