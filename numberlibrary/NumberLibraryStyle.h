#pragma once
// The colours the number-library screens share.

#include <memory>

class UIColor;

namespace NumberLibraryStyle {

// The titles of the city, prefix and segment buttons: red 31/225 (not 31/255), green 184/255, blue 1.0, the
// top bar's blue.
std::shared_ptr<UIColor> buttonBlue();
// The labels of the chosen city and prefix: (32/255, 184/255, 1.0).
std::shared_ptr<UIColor> chosenBlue();
// Captions, section titles and carrier labels: 103/255 grey.
std::shared_ptr<UIColor> captionGrey();
// Separators: 242/255 grey.
std::shared_ptr<UIColor> separatorGrey();

} // namespace NumberLibraryStyle
