/*
 * Fills the table of view kinds and finds a view's kind from its dynamic class. Each entry pairs a
 * dynamic_cast test with function pointers: drawing steps that forward to Renderer::Impl members,
 * and readers for shown texts and dump attributes that cast the view to the entry's class.
 * kindOfClass walks the table in order and takes the first match, so a subclass entry must come
 * before its base. ViewKind::of caches the answer per type_info, so the walk runs once per class
 * on each thread.
 */
#include "platform/host/ViewKinds.h"

#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextField.h"

#include <typeinfo>
#include <unordered_map>

namespace {

using Impl = Renderer::Impl;

// True for a V or any subclass of it; each instantiation is a plain function, so it fits the
// table's matches pointer.
template <class V>
bool is(const UIView &view)
{
    return dynamic_cast<const V *>(&view) != nullptr;
}

// The class a drawing step of Renderer::Impl draws, and whether it takes the bounds.
template <class>
struct DrawStep;
// Matches a step that takes the bounds and passes them on unchanged.
template <class V>
struct DrawStep<void (Impl::*)(QPainter &, const V &, CGRect)> {
    using View = V;
    static void call(void (Impl::*step)(QPainter &, const V &, CGRect), Impl &r, QPainter &p, const V &v, CGRect b)
    {
        (r.*step)(p, v, b);
    }
};
// Matches a step without bounds: the bounds are accepted and dropped, so both shapes of step fit
// the one Draw signature.
template <class V>
struct DrawStep<void (Impl::*)(QPainter &, const V &)> {
    using View = V;
    static void call(void (Impl::*step)(QPainter &, const V &), Impl &r, QPainter &p, const V &v, CGRect)
    {
        (r.*step)(p, v);
    }
};

// The steps one after the other, each given the view as the class it draws (the kind's match guarantees it).
template <auto... steps>
void draw(Impl &r, QPainter &p, const UIView &view, CGRect bounds)
{
    (DrawStep<decltype(steps)>::call(
         steps, r, p, static_cast<const typename DrawStep<decltype(steps)>::View &>(view), bounds),
     ...);
}

// A label with an unset text shows nothing; otherwise the text fills the label's whole bounds.
std::vector<ViewKind::Text> labelTexts(const UIView &view)
{
    const auto &text = static_cast<const UILabel &>(view).text();
    if (!text)
        return {};
    return {{*text, view.bounds()}};
}

std::vector<ViewKind::Attribute> labelAttributes(const UIView &view)
{
    const auto &text = static_cast<const UILabel &>(view).text();
    if (!text)
        return {};
    return {{"text", *text}};
}

std::vector<ViewKind::Text> buttonTexts(const UIView &view)
{
    // An unset current title gives no text, so an untitled button never matches tap or expect.
    const auto title = static_cast<const UIButton &>(view).currentTitle();
    if (!title)
        return {};
    return {{*title, view.bounds()}};
}

// The title label repeats currentTitle, so the shown-texts walk skips it and the button's title is
// not reported twice.
const UIView *buttonTextSubview(const UIView &view) { return static_cast<const UIButton &>(view).titleLabel().get(); }

std::vector<ViewKind::Attribute> buttonAttributes(const UIView &view)
{
    const auto title = static_cast<const UIButton &>(view).currentTitle();
    if (!title)
        return {};
    return {{"title", *title}};
}

// A highlighted or disabled button darkens or dims its image view's image as it does its background image.
Impl::ImageTint buttonImageViewTint(const UIView &view, const UIImageView &imageView,
                                    const std::shared_ptr<UIImage> &shown)
{
    const auto &button = static_cast<const UIButton &>(view);
    // Only the button's own image view gets a tint; any other image view inside the button gets
    // the empty tint.
    if (button.imageView().get() != &imageView)
        return {};
    return Impl::buttonImageTint(button, shown, button.imageForState(UIControlStateNormal));
}

// A field shows its text, or else its placeholder.
std::vector<ViewKind::Text> fieldTexts(const UIView &view)
{
    const auto &field = static_cast<const UITextField &>(view);
    // An empty text falls through to the placeholder, so an empty field with placeholder "Name"
    // matches "Name".
    if (!field.text().isEmpty())
        return {{field.text(), view.bounds()}};
    if (field.placeholder())
        return {{*field.placeholder(), view.bounds()}};
    return {};
}

std::vector<ViewKind::Attribute> fieldAttributes(const UIView &view)
{
    const auto &field = static_cast<const UITextField &>(view);
    // The text attribute is written even when empty and the placeholder only when set: an empty
    // field with placeholder "Name" dumps text="" placeholder="Name".
    std::vector<ViewKind::Attribute> out{{"text", field.text()}};
    if (field.placeholder())
        out.push_back({"placeholder", *field.placeholder()});
    return out;
}

// A tab bar shows its items' titles, each in its item's slot.
std::vector<ViewKind::Text> tabBarTexts(const UIView &view)
{
    const auto &bar = static_cast<const UITabBar &>(view);
    std::vector<ViewKind::Text> out;
    const auto &items = bar.items();
    // Untitled items are skipped, but i still counts them, so each title gets its own item's rect.
    for (long i = 0; i < long(items.size()); ++i)
        if (const auto &title = items[size_t(i)]->title())
            out.push_back({*title, bar.rectForItemAtIndex(i)});
    return out;
}

std::vector<ViewKind::Attribute> tabBarAttributes(const UIView &view)
{
    QStringList titles;
    for (const auto &item : static_cast<const UITabBar &>(view).items())
        titles << item->title().value_or(QString());
    return {{"items", titles}};
}

// Subclasses before their bases.
const ViewKind kKinds[] = {
    {.modelClass = "UILabel",
     .matches = is<UILabel>,
     .drawContent = draw<&Impl::drawLabel>,
     .texts = labelTexts,
     .dumpAttributes = labelAttributes},
    {.modelClass = "UIButton",
     .matches = is<UIButton>,
     .drawContent = draw<&Impl::drawButton>,
     .texts = buttonTexts,
     .textSubview = buttonTextSubview,
     .dumpAttributes = buttonAttributes,
     .subviewImageTint = buttonImageViewTint},
    {.modelClass = "UIImageView", .matches = is<UIImageView>, .drawContent = draw<&Impl::drawImageView>},
    {.modelClass = "UITextField",
     .matches = is<UITextField>,
     .drawContent = draw<&Impl::drawTextField>,
     .texts = fieldTexts,
     .dumpAttributes = fieldAttributes},
    {.modelClass = "UITableViewCell", .matches = is<UITableViewCell>, .drawContent = draw<&Impl::drawCell>},
    {.modelClass = "UITabBar",
     .matches = is<UITabBar>,
     .drawContent = draw<&Impl::drawTabBar>,
     .texts = tabBarTexts,
     .dumpAttributes = tabBarAttributes},
    {.modelClass = "UIAlertView", .matches = is<UIAlertView>, .drawContent = draw<&Impl::drawAlertDecorations>},
    {.modelClass = "UITableView",
     .matches = is<UITableView>,
     .drawOverSubviews = draw<&Impl::drawTableSeparators, &Impl::drawScrollIndicators>},
    {.modelClass = "UIScrollView", .matches = is<UIScrollView>, .drawOverSubviews = draw<&Impl::drawScrollIndicators>},
};

// A default-constructed entry: model class UIView and every function pointer null. It is only
// returned as the fallback, so callers must test each pointer before calling it.
const ViewKind kPlainView;

const ViewKind &kindOfClass(const UIView &view)
{
    // First match in table order wins: UITableView comes before UIScrollView, so a table view gets
    // separators as well as indicators.
    for (const ViewKind &kind : kKinds)
        if (kind.matches(view))
            return kind;
    return kPlainView;
}

} // namespace

const ViewKind &ViewKind::of(const UIView &view)
{
    // The renderer asks for every view of every frame: one lookup by class instead of a chain of casts.
    thread_local std::unordered_map<const std::type_info *, const ViewKind *> byClass;
    // typeid of a reference to a polymorphic view names its dynamic class, so all views of one
    // class share a cache entry.
    const std::type_info *type = &typeid(view);
    auto it = byClass.find(type);
    if (it == byClass.end())
        it = byClass.emplace(type, &kindOfClass(view)).first;
    return *it->second;
}
