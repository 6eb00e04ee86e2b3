/*
 * Reads what the screen shows by walking every window's view tree, and finds where a touch would
 * land. collect visits views in drawing order, skipping hidden or nearly transparent subtrees and
 * cutting each text's rect by the clip its ancestors leave. shownTexts reverses that list so the
 * frontmost comes first; find filters it by normalized text and tapTarget picks from it with hit
 * testing. hitView and scrollViewAt go through the application's window lookup and the window's
 * hitTest.
 */
#include "platform/host/ViewQuery.h"

#include "platform/host/ViewKinds.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// Zero, negative or NaN sizes fail the > 0 tests and count as empty; a non-finite x also makes the
// rect empty.
bool isEmptyRect(CGRect r) { return !(r.size.width > 0 && r.size.height > 0) || !std::isfinite(r.origin.x); }

// Depth-first in drawing order; `clip` is the screen area the ancestors leave visible.
void collect(const std::shared_ptr<UIView> &view, CGRect clip, std::vector<ShownText> &out)
{
    // A hidden or nearly transparent view hides its whole subtree, so the walk returns before its
    // subviews.
    if (view->isHidden() || view->presentationAlpha() < UIView::kInvisibleAlpha)
        return;
    const CGRect own = ViewQuery::screenRect(*view, view->bounds());
    const CGRect visible = CGRectIntersection(own, clip);
    const ViewKind &kind = ViewKind::of(*view);
    if (kind.texts)
        for (ViewKind::Text &shown : kind.texts(*view)) {
            // Each text's rect is converted and clipped on its own; a text clipped away entirely,
            // or one made only of control characters and white space, is dropped.
            const CGRect part = CGRectIntersection(ViewQuery::screenRect(*view, shown.rect), clip);
            if (!ViewQuery::normalized(shown.text).isEmpty() && !isEmptyRect(part))
                out.push_back({view, std::move(shown.text), part});
        }
    const UIView *repeatsText = kind.textSubview ? kind.textSubview(*view) : nullptr;
    // Only a view that clips to bounds narrows what its subviews may show; otherwise they inherit
    // the ancestors' clip, even where they stick out of this view.
    const CGRect inner = view->clipsToBounds() ? visible : clip;
    // Nothing can show under an empty clip, so the subtree is skipped.
    if (isEmptyRect(inner))
        return;
    for (const auto &sub : view->subviews()) {
        if (sub.get() == repeatsText)
            continue;
        collect(sub, inner, out);
    }
}

} // namespace

QString ViewQuery::normalized(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control)
            out += c;
    return out.trimmed();
}

CGRect ViewQuery::screenRect(const UIView &view, CGRect rect)
{
    const auto *asWindow = dynamic_cast<const UIWindow *>(&view);
    const std::shared_ptr<UIWindow> owner = asWindow ? nullptr : view.window();
    const UIWindow *window = asWindow ? asWindow : owner.get();
    // A window's rect is already in window coordinates; any other view is converted up to its
    // window (nullptr target), and a view with no window gets only that conversion.
    const CGRect inWindow = asWindow ? rect : view.convertRectToView(rect, nullptr);
    if (!window)
        return inWindow;
    // Two opposite corners are converted and the rect rebuilt from them; standardising keeps the
    // width and height non-negative if the mapping flips an axis.
    const CGPoint a = window->convertPointToWindow(inWindow.origin, nullptr);
    const CGPoint b = window->convertPointToWindow(
        {inWindow.origin.x + inWindow.size.width, inWindow.origin.y + inWindow.size.height}, nullptr);
    return CGRectStandardize({{a.x, a.y}, {b.x - a.x, b.y - a.y}});
}

std::vector<ShownText> ViewQuery::shownTexts()
{
    std::vector<ShownText> all;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    for (const auto &window : UIApplication::sharedApplication()->windows())
        collect(window, screen, all);
    // Windows and subviews were visited back to front, so reversing puts the frontmost text first.
    std::reverse(all.begin(), all.end());
    return all;
}

std::vector<ShownText> ViewQuery::find(const QString &text)
{
    const QString wanted = normalized(text);
    std::vector<ShownText> found;
    for (ShownText &shown : shownTexts())
        if (normalized(shown.text) == wanted)
            found.push_back(std::move(shown));
    return found;
}

std::shared_ptr<UIView> ViewQuery::hitView(CGPoint screenPoint)
{
    const auto window = UIApplication::sharedApplication()->windowForScreenPoint(screenPoint);
    if (!window)
        return nullptr;
    return window->hitTest(window->convertPointFromWindow(screenPoint, nullptr), nullptr);
}

std::shared_ptr<UIScrollView> ViewQuery::scrollViewAt(CGPoint screenPoint)
{
    // Walks up from the hit view through the superviews, so the first scroll view met is the
    // innermost.
    for (auto view = hitView(screenPoint); view; view = view->superview())
        if (auto scrollView = std::dynamic_pointer_cast<UIScrollView>(view))
            return scrollView;
    return nullptr;
}

const ShownText *ViewQuery::tapTarget(const std::vector<ShownText> &candidates)
{
    // Candidates are tried in order and the first reachable wins; a hit on a subview of the text's
    // view, or on one of its ancestors such as an enclosing button, also counts.
    for (const ShownText &shown : candidates) {
        const CGPoint centre{CGRectGetMidX(shown.visible), CGRectGetMidY(shown.visible)};
        const auto hit = hitView(centre);
        if (hit && (hit->isDescendantOfView(shown.view.get()) || shown.view->isDescendantOfView(hit.get())))
            return &shown;
    }
    return nullptr;
}
