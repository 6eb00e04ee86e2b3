#include "platform/host/Renderer_p.h"

#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"

namespace {
const QColor kPressed(0, 0, 0, 22); // the grey a pressed alert button shows over the box
}

void Renderer::Impl::drawAlertDecorations(QPainter &p, const UIAlertView &alert)
{
    // The box, the title, the message, the hairlines and the buttons are the alert's own views; a pressed button
    // darkens its cell of the box.
    for (const auto &button : alert.buttons()) {
        if (!button->isHighlighted() || button->isHidden())
            continue;
        const CGRect f = button->frame();
        p.fillRect(QRectF(f.origin.x, f.origin.y, f.size.width, f.size.height), kPressed);
    }
}
