/*
 * Every colour is opaque (alpha 1.0) and built from component fractions of 255 or 225. Equal
 * components give the greys.
 */
#include "numberlibrary/NumberLibraryStyle.h"

#include "platform/graphics/UIColor.h"

namespace NumberLibraryStyle {

std::shared_ptr<UIColor> buttonBlue()
{
    return UIColor::colorWithRed(31.0 / 225.0, 184.0 / 255.0, 1.0, 1.0);
}

std::shared_ptr<UIColor> chosenBlue()
{
    return UIColor::colorWithRed(32.0 / 255.0, 184.0 / 255.0, 1.0, 1.0);
}

std::shared_ptr<UIColor> captionGrey()
{
    return UIColor::colorWithRed(103.0 / 255.0, 103.0 / 255.0, 103.0 / 255.0, 1.0);
}

std::shared_ptr<UIColor> separatorGrey()
{
    return UIColor::colorWithRed(242.0 / 255.0, 242.0 / 255.0, 242.0 / 255.0, 1.0);
}

} // namespace NumberLibraryStyle
