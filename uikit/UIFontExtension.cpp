/*
 * Looks up Helvetica fonts by name at the size in points; each function returns whatever
 * fontWithName gives.
 */
#include "uikit/UIFontExtension.h"

#include "platform/graphics/UIFont.h"

namespace UIFontExtension {

std::shared_ptr<UIFont> fontWithSize(double size) { return UIFont::fontWithName(QStringLiteral("Helvetica"), size); }

std::shared_ptr<UIFont> fontBoldWithSize(double size)
{
    return UIFont::fontWithName(QStringLiteral("Helvetica-Bold"), size);
}

} // namespace UIFontExtension
