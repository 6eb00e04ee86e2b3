#include "platform/host/Renderer_p.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"

void Renderer::Impl::drawButton(QPainter &p, const UIButton &button, CGRect bounds)
{
    // The background image is stretched over the background rectangle; the image and the title are the button's
    // image view and title label, drawn as its subviews.
    const auto image = button.currentBackgroundImage();
    if (!image)
        return;
    const bool ownOfState = image != button.backgroundImageForState(UIControlStateNormal);
    const bool darken = button.isHighlighted() && button.adjustsImageWhenHighlighted() && !ownOfState;
    const bool dim = !button.isEnabled() && button.adjustsImageWhenDisabled() && !ownOfState;
    const CGRect r = button.backgroundRectForBounds(bounds);
    drawImage(p, *image, QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height), darken, dim);
}
