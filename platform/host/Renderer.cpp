/*
 * Draws the view tree with QPainter. renderScreen paints every window of the shared application
 * and then the status bar into a reused buffer at the main screen's scale, while renderView paints
 * one view as a root into a new image. drawView walks the tree: it skips hidden, nearly
 * transparent or clipped-out views, chains each view's transform onto the painter's, and then
 * draws the view either directly at multiplied opacity or into an offscreen layer that is drawn
 * once at the view's alpha. drawViewContents keeps a fixed order: background, the kind's content,
 * subviews, what the kind draws over them, then the border. The animating flag is reset at the
 * start of each render and set by any visited non-hidden view whose layer has animations.
 */
#include "platform/host/Renderer.h"
#include "platform/host/Renderer_p.h"

#include "platform/graphics/GuiApplication.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIImage.h"
#include "platform/host/ViewKinds.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <QPainterPath>

#include <cmath>

namespace {

// A view this faint is not drawn (about half a step of 8-bit alpha); hit testing uses UIView::kInvisibleAlpha.
constexpr double kUndrawnAlpha = 0.002;
// Set on every painter, including group layers, so layered and direct draws smooth edges, text and
// scaled images alike.
constexpr QPainter::RenderHints kHints =
    QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;

QRectF qRect(CGRect r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }

// Maps the view's own coordinates to its superview's, from the presentation values.
QTransform localTransform(const UIView &view)
{
    const CGRect bounds = view.presentationBounds();
    const CGPoint c = view.presentationCenter();
    const CGAffineTransform t = view.presentationTransform();
    // Composed from the right: first the bounds centre moves to the origin, then the presentation
    // transform applies, then the result moves to the centre in the superview. For example, bounds
    // (0, 0, 100, 50) with centre (60, 40) and no transform map the point (0, 0) to (-50, -25) +
    // (60, 40) = (10, 15), the frame's origin.
    QTransform m = QTransform::fromTranslate(-(bounds.origin.x + bounds.size.width / 2),
                                             -(bounds.origin.y + bounds.size.height / 2));
    if (!CGAffineTransformIsIdentity(t))
        m *= QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty);
    m *= QTransform::fromTranslate(c.x, c.y);
    return m;
}

// The pixels the view and its visible subviews may touch, given the view's transform to pixels.
QRectF subtreeDeviceRect(const UIView &view, const QTransform &toDevice)
{
    // A clipping view confines its whole subtree to its own bounds, so its rectangle is the
    // answer.
    QRectF r = toDevice.mapRect(qRect(view.presentationBounds()));
    if (view.clipsToBounds())
        return r;
    // Hidden subviews are left out, but faint ones still widen the rectangle. Each subview chains
    // its own local transform onto its parent's mapping to pixels.
    for (const auto &sub : view.subviews())
        if (!sub->isHidden())
            r |= subtreeDeviceRect(*sub, localTransform(*sub) * toDevice);
    return r;
}

} // namespace

// A null colour gives transparent, so callers need no null check.
QColor qColorOf(const UIColor *color) { return color ? color->qColor() : QColor(Qt::transparent); }

Renderer::Renderer() : d(std::make_unique<Impl>())
{
    ensureGuiApplication();
    // The status bar clock defaults to wall time; setClock can replace it with a fixed time.
    d->clock = [] { return QTime::currentTime(); };
}

Renderer::~Renderer() = default;

void Renderer::setClock(std::function<QTime()> clock) { d->clock = std::move(clock); }
void Renderer::setCarrierName(const QString &carrier) { d->carrier = carrier; }
bool Renderer::isAnimating() const { return d->animating; }

const QImage &Renderer::renderScreen()
{
    const auto screen = UIScreen::mainScreen();
    const double scale = screen->scale();
    const CGRect bounds = screen->bounds();
    // Points times scale, rounded: 320 × 568 at scale 2 gives 640 × 1136 pixels.
    const QSize size(int(std::lround(bounds.size.width * scale)), int(std::lround(bounds.size.height * scale)));
    // The buffer is reused while the size holds and reallocated only when the screen size or scale
    // changes.
    if (d->screen.size() != size)
        d->screen = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // Black underneath, so areas no window covers are black and the previous frame does not show
    // through.
    d->screen.fill(Qt::black);
    // Reset here so isAnimating reports only this render.
    d->animating = false;

    QPainter painter(&d->screen);
    painter.setRenderHints(kHints);
    // From here the painter works in points; deviceClip below stays in pixels.
    painter.scale(scale, scale);
    Impl::Pass pass{&painter, QRectF(QPointF(0, 0), QSizeF(size))};
    const auto app = UIApplication::sharedApplication();
    // Windows paint in the application's order, each later one over the earlier ones.
    for (const auto &window : app->windows())
        d->drawWindowTree(pass, *window);
    // Drawn last so it lies over every window; its width is in points.
    if (!app->isStatusBarHidden())
        d->drawStatusBar(painter, bounds.size.width);
    return d->screen;
}

QImage Renderer::renderView(UIView &view, double scale, QColor background)
{
    const CGRect bounds = view.presentationBounds();
    // Rounded up so a partial pixel is kept: a width of 100.25 at scale 2 gives 200.5, so 201
    // pixels.
    QImage image(QSize(int(std::ceil(bounds.size.width * scale)), int(std::ceil(bounds.size.height * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    d->animating = false;
    QPainter painter(&image);
    painter.setRenderHints(kHints);
    painter.scale(scale, scale);
    Impl::Pass pass{&painter, QRectF(QPointF(0, 0), QSizeF(image.size()))};
    // As root, alpha is taken as 1 and the transform only moves the bounds origin to the image
    // origin.
    d->drawView(pass, view, true);
    return image;
}

// Windows are not roots: their own frame, transform and alpha apply.
void Renderer::Impl::drawWindowTree(Pass &pass, UIView &root) { drawView(pass, root, false); }

void Renderer::Impl::drawView(Pass &pass, UIView &view, bool asRoot)
{
    // Checked before animations, so an animation inside a hidden subtree does not keep the host
    // rendering.
    if (view.isHidden())
        return;
    const double alpha = asRoot ? 1.0 : view.presentationAlpha();
    // Counted even when the view is then skipped as too faint, so a fade in from alpha 0 keeps
    // frames coming.
    if (view.layer()->hasAnimations())
        animating = true;
    // The subviews are skipped too.
    if (alpha <= kUndrawnAlpha)
        return;

    QPainter &p = *pass.painter;
    const CGRect bounds = view.presentationBounds();
    const QTransform saved = p.worldTransform();
    // saved maps the parent's coordinates to pixels, so toDevice maps this view's coordinates to
    // pixels.
    const QTransform toDevice =
        asRoot ? QTransform::fromTranslate(-bounds.origin.x, -bounds.origin.y) * saved : localTransform(view) * saved;

    // Only a view whose drawing stays inside its bounds can be culled by its own rectangle; a
    // non-clipping view with subviews may draw outside it.
    const bool contained = view.clipsToBounds() || view.subviews().empty();
    if (contained && !toDevice.mapRect(qRect(bounds)).intersects(pass.deviceClip))
        return;

    const ViewKind &kind = ViewKind::of(view);
    const bool hasBackground = view.presentationBackgroundColor() &&
                               view.presentationBackgroundColor()->alpha() > 0;
    // Multiplying opacity into each piece would make overlaps show through darker (background
    // under content, subviews over the parent), so such views go through a layer. A single painted
    // piece uses plain opacity. Example: a view at alpha 0.5 with a background and a border is
    // grouped; the same view with only a background is drawn directly. Alpha of 0.999 or more
    // counts as opaque.
    const bool group = alpha < 0.999 && (!view.subviews().empty() ||
                                         (hasBackground && (view.layer()->borderWidth() > 0 || kind.drawContent)));
    if (!group) {
        const double opacity = p.opacity();
        p.save();
        p.setWorldTransform(toDevice);
        // Opacity multiplies down the tree: a 0.5 view inside a 0.5 view draws at 0.25.
        p.setOpacity(opacity * alpha);
        // A copy, so a clip narrowed in drawViewContents applies to this subtree only.
        Pass inner{&p, pass.deviceClip};
        drawViewContents(inner, view, kind, bounds);
        p.restore();
        return;
    }

    // Group opacity: the subtree is drawn opaque into a layer, which is then drawn with the view's alpha.
    const QRect area = subtreeDeviceRect(view, toDevice).intersected(pass.deviceClip).toAlignedRect();
    // Nothing of the subtree is on screen.
    if (area.isEmpty())
        return;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // lp ends with this block, so the layer is finished before it is drawn below.
        QPainter lp(&layer);
        lp.setRenderHints(kHints);
        // Layer pixel (0, 0) is the area's top-left on screen, so every draw is shifted by minus
        // the area's origin.
        lp.setWorldTransform(toDevice * QTransform::fromTranslate(-area.x(), -area.y()));
        // The clip is moved into the layer's pixel coordinates in the same way.
        Pass inner{&lp, pass.deviceClip.intersected(QRectF(area)).translated(-area.topLeft())};
        drawViewContents(inner, view, kind, bounds);
    }
    p.save();
    // The layer is already in pixels, so it is placed with no transform.
    p.resetTransform();
    // The layer content was drawn at full opacity; the view's alpha and any inherited opacity
    // apply once here.
    p.setOpacity(p.opacity() * alpha);
    p.drawImage(area.topLeft(), layer);
    p.restore();
}

void Renderer::Impl::drawViewContents(Pass &pass, UIView &view, const ViewKind &kind, CGRect bounds)
{
    QPainter &p = *pass.painter;
    const double radius = view.layer()->cornerRadius();
    // The caller's pass stays as it was; only subviews see the narrowed clip.
    Pass inner = pass;
    if (view.clipsToBounds()) {
        // Intersected with the painter's current clip. drawView's save and restore, or the
        // discarded layer painter, undo it afterwards.
        if (radius > 0)
            p.setClipPath(roundedPath(qRect(bounds), radius), Qt::IntersectClip);
        else
            p.setClipRect(qRect(bounds), Qt::IntersectClip);
        // The same bounds in pixels narrow deviceClip, so drawView can cull subviews that fall
        // outside them.
        inner.deviceClip = pass.deviceClip.intersected(p.worldTransform().mapRect(qRect(bounds)));
    }
    drawBackground(p, view, bounds);
    if (kind.drawContent)
        kind.drawContent(*this, p, view, bounds);
    for (const auto &sub : view.subviews())
        drawView(inner, *sub, false);
    if (kind.drawOverSubviews)
        kind.drawOverSubviews(*this, p, view, bounds);
    drawBorder(p, view, bounds);
}

QPainterPath Renderer::Impl::roundedPath(const QRectF &rect, double radius)
{
    QPainterPath path;
    // The radius is capped at half the shorter side: a 100 × 40 rectangle with radius 30 gets 20,
    // a pill.
    const double r = std::min({radius, rect.width() / 2, rect.height() / 2});
    path.addRoundedRect(rect, r, r);
    return path;
}

void Renderer::Impl::fill(QPainter &p, const UIColor &color, const QRectF &rect, double radius)
{
    // A pattern tiles from the rectangle's top-left, scaled by 1 / image scale so that a 2× image
    // tiles at its size in points.
    if (color.patternImage()) {
        const UIImage &pattern = *color.patternImage();
        QBrush brush(pattern.uprightQImage());
        QTransform t = QTransform::fromScale(1 / pattern.scale(), 1 / pattern.scale());
        t *= QTransform::fromTranslate(rect.x(), rect.y());
        brush.setTransform(t);
        if (radius > 0)
            p.fillPath(roundedPath(rect, radius), brush);
        else
            p.fillRect(rect, brush);
        return;
    }
    const QColor c = color.qColor();
    // A fully transparent plain colour draws nothing; pattern colours are drawn whatever this
    // alpha is.
    if (c.alpha() == 0)
        return;
    if (radius > 0)
        p.fillPath(roundedPath(rect, radius), c);
    else
        p.fillRect(rect, c);
}

void Renderer::Impl::drawBackground(QPainter &p, const UIView &view, CGRect bounds)
{
    const auto color = view.presentationBackgroundColor();
    if (color)
        fill(p, *color, qRect(bounds), view.layer()->cornerRadius());
}

void Renderer::Impl::drawBorder(QPainter &p, const UIView &view, CGRect bounds)
{
    const CALayer &layer = *view.layer();
    const double width = layer.borderWidth();
    if (width <= 0)
        return;
    // A border with no colour is drawn black.
    const QColor color = layer.borderColor() ? layer.borderColor()->qColor() : QColor(Qt::black);
    if (color.alpha() == 0)
        return;
    // The border lies inside the bounds, following the corner radius.
    const QRectF outer = qRect(bounds);
    // The inner edge is inset by the border width on each side.
    const QRectF inner = outer.adjusted(width, width, -width, -width);
    const double r = std::min({layer.cornerRadius(), outer.width() / 2, outer.height() / 2});
    QPainterPath path = roundedPath(outer, r);
    // With odd-even filling the inner path cuts a hole, leaving a ring inside the bounds.
    path.setFillRule(Qt::OddEvenFill);
    // When the width reaches half the shorter side there is no hole, and the whole rounded
    // rectangle is filled.
    if (inner.width() > 0 && inner.height() > 0)
        path.addPath(roundedPath(inner, std::max(0.0, r - width)));
    p.fillPath(path, color);
}
