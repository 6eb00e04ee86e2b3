#pragma once
// UIFont(Extension): the regular and bold Helvetica of a size (drawn with the platform's pinned system family).

#include <memory>

class UIFont;

namespace UIFontExtension {

// +fontWithSize: "Helvetica" of the size in points.
std::shared_ptr<UIFont> fontWithSize(double size);
// +fontBoldWithSize: "Helvetica-Bold" of the size in points.
std::shared_ptr<UIFont> fontBoldWithSize(double size);

} // namespace UIFontExtension
