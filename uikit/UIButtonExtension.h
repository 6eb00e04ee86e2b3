#pragma once
// UIButton(Extension): a fixed navigation button and image pairs for two button states from one image name.
// Images are looked up by name among the application's images; a name without an image leaves the state
// without one.

#include <QString>

#include <memory>

class UIButton;

namespace UIButtonExtension {

// +buttonLeftNavigationItemWithTitle: a custom button at (0, 0, 50, 30) with the background images "btn_top"
// (normal) and "btn_top_press" (highlighted). The title is not used: the button has none.
std::shared_ptr<UIButton> buttonLeftNavigationItemWithTitle(const QString &title);

// The image named `name` for the normal state and "<name>_press" for the highlighted state.
void setImageForNormalAndHighlighted(UIButton &button, const QString &name);
void setBackgroundImageForNormalAndHighlighted(UIButton &button, const QString &name);
// The image named `name` for the normal state and "<name>_selected" for the selected state.
void setImageForNormalAndSelected(UIButton &button, const QString &name);
void setBackgroundImageForNormalAndSelected(UIButton &button, const QString &name);

} // namespace UIButtonExtension
