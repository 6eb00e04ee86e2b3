#include "platform/host/Renderer_p.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIApplication.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

constexpr double kHeight = UIApplication::kStatusBarHeight; // points
constexpr double kMargin = 6;   // points from the screen edges
const QColor kInk(0, 0, 0);     // the default style: dark content over the application

// Baseline that centres a line of the font in the bar.
double baselineFor(const UIFont &font) { return (kHeight - (font.ascender() - font.descender())) / 2 + font.ascender(); }

} // namespace

void Renderer::Impl::drawStatusBar(QPainter &p, double width)
{
    const auto app = UIApplication::sharedApplication();
    const auto font = UIFont::systemFontOfSize(12);
    const auto bold = UIFont::boldSystemFontOfSize(12);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);

    // Signal strength: five dots.
    double x = kMargin;
    for (int i = 0; i < 5; ++i) {
        p.drawEllipse(QRectF(x, (kHeight - 5.5) / 2, 5.5, 5.5));
        x += 6.5;
    }
    x += 3;

    // Carrier.
    p.setFont(font->qFont());
    p.setPen(kInk);
    p.drawText(QPointF(x, baselineFor(*font)), carrier);
    x += QFontMetricsF(font->qFont()).horizontalAdvance(carrier) + 5;

    // Network activity: a spinner of eight spokes turning twelve steps a second on the run loop's clock.
    if (app->isNetworkActivityIndicatorVisible()) {
        animating = true;
        const int step = int(std::floor(NSRunLoop::mainRunLoop().now() * 12)) % 8;
        const QPointF c(x + 5, kHeight / 2);
        for (int i = 0; i < 8; ++i) {
            const double angle = i * std::numbers::pi / 4;
            QColor spoke = kInk;
            spoke.setAlphaF(0.25 + 0.75 * double((i - step + 8) % 8) / 7);
            p.setPen(QPen(spoke, 1.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(std::cos(angle) * 2.2, std::sin(angle) * 2.2),
                       c + QPointF(std::cos(angle) * 4.6, std::sin(angle) * 4.6));
        }
    }

    // Time, centred.
    const QString time = clock ? clock().toString(QStringLiteral("HH:mm")) : QString();
    p.setFont(bold->qFont());
    p.setPen(kInk);
    const double timeWidth = QFontMetricsF(bold->qFont()).horizontalAdvance(time);
    p.drawText(QPointF((width - timeWidth) / 2, baselineFor(*bold)), time);

    // Battery, full: outline, cap and fill, with its percentage to the left.
    const QRectF body(width - kMargin - 2 - 22, (kHeight - 10) / 2, 22, 10);
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(body.right() + 0.5, body.top() + 3, 1.5, 4), 0.75, 0.75);
    p.drawRect(body.adjusted(2, 2, -2, -2));
    const QString percent = QStringLiteral("100%");
    p.setFont(font->qFont());
    p.setPen(kInk);
    const double percentWidth = QFontMetricsF(font->qFont()).horizontalAdvance(percent);
    p.drawText(QPointF(body.left() - 3 - percentWidth, baselineFor(*font)), percent);
    p.restore();
}
