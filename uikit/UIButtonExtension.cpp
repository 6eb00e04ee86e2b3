/*
 * Sets up buttons from image names: one fixed navigation button, and four helpers that pair the
 * image for the normal state with a suffixed variant. The variant is "_press" for the highlighted
 * state and "_selected" for the selected state, set as either the image or the background image.
 * Each helper sets the normal state first, then the second state, and touches no other state.
 */
#include "uikit/UIButtonExtension.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"

namespace UIButtonExtension {

// The title parameter is unnamed and never read; the 50 x 30 frame is fixed whatever the images'
// sizes.
std::shared_ptr<UIButton> buttonLeftNavigationItemWithTitle(const QString &)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, 50, 30));
    button->setBackgroundImage(UIImage::imageNamed(QStringLiteral("btn_top")), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed(QStringLiteral("btn_top_press")), UIControlStateHighlighted);
    return button;
}

void setImageForNormalAndHighlighted(UIButton &button, const QString &name)
{
    button.setImage(UIImage::imageNamed(name), UIControlStateNormal);
    // The suffix is appended to the whole name, so "ok.png" looks up "ok.png_press".
    button.setImage(UIImage::imageNamed(QStringLiteral("%1_press").arg(name)), UIControlStateHighlighted);
}

void setBackgroundImageForNormalAndHighlighted(UIButton &button, const QString &name)
{
    button.setBackgroundImage(UIImage::imageNamed(name), UIControlStateNormal);
    button.setBackgroundImage(UIImage::imageNamed(QStringLiteral("%1_press").arg(name)), UIControlStateHighlighted);
}

void setImageForNormalAndSelected(UIButton &button, const QString &name)
{
    button.setImage(UIImage::imageNamed(name), UIControlStateNormal);
    button.setImage(UIImage::imageNamed(QStringLiteral("%1_selected").arg(name)), UIControlStateSelected);
}

void setBackgroundImageForNormalAndSelected(UIButton &button, const QString &name)
{
    button.setBackgroundImage(UIImage::imageNamed(name), UIControlStateNormal);
    button.setBackgroundImage(UIImage::imageNamed(QStringLiteral("%1_selected").arg(name)), UIControlStateSelected);
}

} // namespace UIButtonExtension
