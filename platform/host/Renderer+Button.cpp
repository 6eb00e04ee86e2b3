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
    const ImageTint tint = buttonImageTint(button, image, button.backgroundImageForState(UIControlStateNormal));
    const CGRect r = button.backgroundRectForBounds(bounds);
    drawImage(p, *image, QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height), tint.darken, tint.dim);
}

Renderer::Impl::ImageTint Renderer::Impl::buttonImageTint(const UIButton &button, const std::shared_ptr<UIImage> &shown,
                                                          const std::shared_ptr<UIImage> &normal)
{
    if (shown != normal)
        return {};
    return {button.isHighlighted() && button.adjustsImageWhenHighlighted(),
            !button.isEnabled() && button.adjustsImageWhenDisabled()};
}
