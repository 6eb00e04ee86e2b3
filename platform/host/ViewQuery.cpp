#include "platform/host/ViewQuery.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

std::optional<QString> textOf(const UIView &view)
{
    if (const auto *label = dynamic_cast<const UILabel *>(&view))
        return label->text();
    if (const auto *button = dynamic_cast<const UIButton *>(&view))
        return button->currentTitle();
    if (const auto *field = dynamic_cast<const UITextField *>(&view)) {
        if (!field->text().isEmpty())
            return field->text();
        return field->placeholder();
    }
    return std::nullopt;
}

bool isEmptyRect(CGRect r) { return !(r.size.width > 0 && r.size.height > 0) || !std::isfinite(r.origin.x); }

// Depth-first in drawing order; `clip` is the screen area the ancestors leave visible.
void collect(const std::shared_ptr<UIView> &view, CGRect clip, std::vector<ShownText> &out)
{
    if (view->isHidden() || view->presentationAlpha() < UIView::kInvisibleAlpha)
        return;
    const CGRect own = ViewQuery::screenRect(*view, view->bounds());
    const CGRect visible = CGRectIntersection(own, clip);
    if (const auto text = textOf(*view); text && !ViewQuery::normalized(*text).isEmpty() && !isEmptyRect(visible))
        out.push_back({view, *text, visible});
    // A tab bar shows its items' titles in their slots.
    if (const auto *bar = dynamic_cast<const UITabBar *>(view.get())) {
        const auto &items = bar->items();
        for (long i = 0; i < long(items.size()); ++i) {
            const auto &title = items[size_t(i)]->title();
            const CGRect slot = CGRectIntersection(ViewQuery::screenRect(*bar, bar->rectForItemAtIndex(i)), clip);
            if (title && !ViewQuery::normalized(*title).isEmpty() && !isEmptyRect(slot))
                out.push_back({view, *title, slot});
        }
    }
    // A button's title label repeats the button's title.
    const auto *button = dynamic_cast<const UIButton *>(view.get());
    const CGRect inner = view->clipsToBounds() ? visible : clip;
    if (isEmptyRect(inner))
        return;
    for (const auto &sub : view->subviews()) {
        if (button && sub == std::static_pointer_cast<UIView>(button->titleLabel()))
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
    const CGRect inWindow = asWindow ? rect : view.convertRectToView(rect, nullptr);
    if (!window)
        return inWindow;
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
    for (auto view = hitView(screenPoint); view; view = view->superview())
        if (auto scrollView = std::dynamic_pointer_cast<UIScrollView>(view))
            return scrollView;
    return nullptr;
}

const ShownText *ViewQuery::tapTarget(const std::vector<ShownText> &candidates)
{
    for (const ShownText &shown : candidates) {
        const CGPoint centre{CGRectGetMidX(shown.visible), CGRectGetMidY(shown.visible)};
        const auto hit = hitView(centre);
        if (hit && (hit->isDescendantOfView(shown.view.get()) || shown.view->isDescendantOfView(hit.get())))
            return &shown;
    }
    return nullptr;
}
