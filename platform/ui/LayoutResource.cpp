/*
 * Builds views from a parsed layout. Each node's class is made by name through the class registry,
 * its properties are applied through typed setters, and its children are built and added beneath
 * it. Property errors are thrown as a Fault carrying a line, and instantiate catches them in one
 * place and returns them as a located message. Outlets and actions are collected while building,
 * checked against the owner's connections, and connected only when every check has passed. load
 * finds the file in a bundle, reads it as UTF-8, parses it and instantiates it.
 */
#include "LayoutResource.h"

#include "platform/foundation/NSBundle.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"

#include <QFile>

#include <functional>

namespace {

// A Fault carries the layout line and a message already prefixed with the key; instantiate adds
// the source name.
struct Fault {
    int line;
    QString message;
};

[[noreturn]] void fail(const LayoutProperty &p, const QString &message)
{
    throw Fault{p.line, QStringLiteral("%1: %2").arg(p.key, message)};
}

template <class Table>
auto lookUp(const LayoutProperty &p, const Table &table, const QString &kind) -> decltype(table.begin()->second)
{
    // A table value is exactly one token; quoted and bare tokens are looked up alike.
    if (p.values.size() != 1)
        fail(p, QStringLiteral("expected one %1").arg(kind));
    auto it = table.find(p.values[0].text);
    if (it == table.end()) {
        // The list of accepted names comes out in the map's sorted key order.
        QStringList names;
        for (const auto &entry : table)
            names << entry.first;
        fail(p, QStringLiteral("\"%1\" is no %2 (one of: %3)").arg(p.values[0].text, kind, names.join(u", ")));
    }
    return it->second;
}

double number(const LayoutProperty &p, const LayoutToken &t)
{
    bool ok = false;
    // A quoted token is never a number because ok stays false, so 3 is accepted and "3" in quotes
    // is refused; so is 3px.
    double value = t.quoted ? 0 : t.text.toDouble(&ok);
    if (!ok)
        fail(p, QStringLiteral("\"%1\" is not a number").arg(t.text));
    return value;
}

std::vector<double> numbers(const LayoutProperty &p, size_t count)
{
    // The count must match exactly: "frame = 1 2 3" fails with "expected 4 numbers".
    if (p.values.size() != count)
        fail(p, QStringLiteral("expected %1 numbers").arg(count));
    std::vector<double> result;
    for (const auto &t : p.values)
        result.push_back(number(p, t));
    return result;
}

bool boolean(const LayoutProperty &p)
{
    // Only these four spellings are accepted; yes or 1 fails with the list of them.
    static const std::map<QString, bool> table{{QStringLiteral("YES"), true}, {QStringLiteral("NO"), false},
                                               {QStringLiteral("true"), true}, {QStringLiteral("false"), false}};
    return lookUp(p, table, QStringLiteral("boolean"));
}

QString text(const LayoutProperty &p)
{
    // A text is one token, so an unquoted phrase with spaces becomes several words and is refused
    // here.
    if (p.values.size() != 1)
        fail(p, QStringLiteral("expected one text; put a text with spaces in double quotes"));
    return p.values[0].text;
}

std::shared_ptr<UIColor> colour(const LayoutProperty &p)
{
    static const std::map<QString, std::function<std::shared_ptr<UIColor>()>> named{
        {QStringLiteral("clear"), UIColor::clearColor},     {QStringLiteral("white"), UIColor::whiteColor},
        {QStringLiteral("black"), UIColor::blackColor},     {QStringLiteral("lightGray"), UIColor::lightGrayColor},
        {QStringLiteral("darkGray"), UIColor::darkGrayColor}, {QStringLiteral("gray"), UIColor::grayColor},
        {QStringLiteral("red"), UIColor::redColor},         {QStringLiteral("green"), UIColor::greenColor},
        {QStringLiteral("blue"), UIColor::blueColor},       {QStringLiteral("cyan"), UIColor::cyanColor},
        {QStringLiteral("yellow"), UIColor::yellowColor},   {QStringLiteral("magenta"), UIColor::magentaColor},
        {QStringLiteral("orange"), UIColor::orangeColor},   {QStringLiteral("purple"), UIColor::purpleColor},
        {QStringLiteral("brown"), UIColor::brownColor},
    };
    // The forms are tried in order: #hex, a colour name, two numbers (white and alpha), then three
    // or four numbers (red, green, blue and an optional alpha); anything else fails.
    if (p.values.size() == 1 && p.values[0].text.startsWith(u'#')) {
        const QString hex = p.values[0].text.mid(1);
        bool ok = false;
        const uint value = hex.toUInt(&ok, 16);
        // Only 6 or 8 hex digits pass, so a three-digit #fff is refused for its length.
        if (!ok || (hex.size() != 6 && hex.size() != 8))
            fail(p, QStringLiteral("\"%1\" is not #RRGGBB or #RRGGBBAA").arg(p.values[0].text));
        // Six digits get an opaque alpha byte appended: #ff8000 becomes 0xff8000ff, which gives
        // red 1, green 128/255 ≈ 0.502, blue 0 and alpha 1.
        const uint rgba = hex.size() == 6 ? (value << 8 | 0xff) : value;
        return UIColor::colorWithRed(((rgba >> 24) & 0xff) / 255.0, ((rgba >> 16) & 0xff) / 255.0,
                                     ((rgba >> 8) & 0xff) / 255.0, (rgba & 0xff) / 255.0);
    }
    // Names match only bare tokens, so a quoted "red" falls through to the final failure.
    if (p.values.size() == 1 && !p.values[0].quoted && named.count(p.values[0].text))
        return named.at(p.values[0].text)();
    // Two numbers are a white level and an alpha: "0.5 1" is a mid grey at full alpha.
    if (p.values.size() == 2) {
        auto v = numbers(p, 2);
        return UIColor::colorWithWhite(v[0], v[1]);
    }
    if (p.values.size() == 3 || p.values.size() == 4) {
        auto v = numbers(p, p.values.size());
        // Three numbers default the alpha to 1: "1 0 0" is opaque red.
        return UIColor::colorWithRed(v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0);
    }
    fail(p, QStringLiteral("expected a colour name, \"R G B [A]\", \"W A\" or #RRGGBB[AA]"));
}

std::shared_ptr<UIFont> font(const LayoutProperty &p)
{
    if (p.values.size() != 2)
        fail(p, QStringLiteral("expected \"system SIZE\", \"bold SIZE\" or a font name and a size"));
    // The size is read before the face, so a bad size is reported even when the font name is
    // unknown too.
    const double size = number(p, p.values[1]);
    const LayoutToken &face = p.values[0];
    // "system" and "bold" are keywords only when bare; in quotes they are looked up as font names.
    if (!face.quoted && face.text == u"system")
        return UIFont::systemFontOfSize(size);
    if (!face.quoted && face.text == u"bold")
        return UIFont::boldSystemFontOfSize(size);
    // An unknown font name fails instead of falling back to a system font.
    auto f = UIFont::fontWithName(face.text, size);
    if (!f)
        fail(p, QStringLiteral("no font is called \"%1\"").arg(face.text));
    return f;
}

UIEdgeInsets insets(const LayoutProperty &p)
{
    auto v = numbers(p, 4);
    // The four numbers go to UIEdgeInsetsMake in its order: top, left, bottom, right.
    return UIEdgeInsetsMake(v[0], v[1], v[2], v[3]);
}

std::shared_ptr<UIImage> image(const LayoutProperty &p)
{
    // A name with no image leaves the image unset, as imageNamed: gives nil.
    return UIImage::imageNamed(text(p));
}

NSTextAlignment alignment(const LayoutProperty &p)
{
    static const std::map<QString, NSTextAlignment> table{
        {QStringLiteral("left"), NSTextAlignmentLeft},         {QStringLiteral("center"), NSTextAlignmentCenter},
        {QStringLiteral("right"), NSTextAlignmentRight},       {QStringLiteral("justified"), NSTextAlignmentJustified},
        {QStringLiteral("natural"), NSTextAlignmentNatural},
    };
    return lookUp(p, table, QStringLiteral("alignment"));
}

UIViewAutoresizing autoresizing(const LayoutProperty &p)
{
    static const std::map<QString, UIViewAutoresizing> table{
        {QStringLiteral("none"), UIViewAutoresizingNone},
        {QStringLiteral("flexibleLeftMargin"), UIViewAutoresizingFlexibleLeftMargin},
        {QStringLiteral("flexibleWidth"), UIViewAutoresizingFlexibleWidth},
        {QStringLiteral("flexibleRightMargin"), UIViewAutoresizingFlexibleRightMargin},
        {QStringLiteral("flexibleTopMargin"), UIViewAutoresizingFlexibleTopMargin},
        {QStringLiteral("flexibleHeight"), UIViewAutoresizingFlexibleHeight},
        {QStringLiteral("flexibleBottomMargin"), UIViewAutoresizingFlexibleBottomMargin},
    };
    UIViewAutoresizing mask = UIViewAutoresizingNone;
    // Each token is looked up on its own as a one-token property with the same key and line, and
    // the flags are ORed: "flexibleWidth flexibleHeight" sets both, and "none" adds nothing.
    for (const auto &t : p.values) {
        LayoutProperty one{p.key, {t}, p.line};
        mask |= lookUp(one, table, QStringLiteral("autoresizing flag"));
    }
    return mask;
}

UIControlState controlState(const LayoutProperty &p, const QString &suffix)
{
    static const std::map<QString, UIControlState> table{
        {QStringLiteral("normal"), UIControlStateNormal},
        {QStringLiteral("highlighted"), UIControlStateHighlighted},
        {QStringLiteral("selected"), UIControlStateSelected},
        {QStringLiteral("disabled"), UIControlStateDisabled},
    };
    // The suffix names a single state; combined states cannot be spelled.
    auto it = table.find(suffix);
    if (it == table.end())
        fail(p, QStringLiteral("\"%1\" is no control state (normal, highlighted, selected, disabled)").arg(suffix));
    return it->second;
}

UIControlEvents controlEvent(const LayoutProperty &p, const QString &suffix)
{
    static const std::map<QString, UIControlEvents> table{
        {QStringLiteral("touchUpInside"), UIControlEventTouchUpInside},
        {QStringLiteral("touchDown"), UIControlEventTouchDown},
        {QStringLiteral("touchUpOutside"), UIControlEventTouchUpOutside},
        {QStringLiteral("valueChanged"), UIControlEventValueChanged},
        {QStringLiteral("editingChanged"), UIControlEventEditingChanged},
        {QStringLiteral("editingDidEnd"), UIControlEventEditingDidEnd},
    };
    auto it = table.find(suffix);
    if (it == table.end())
        fail(p, QStringLiteral("\"%1\" is no control event").arg(suffix));
    return it->second;
}

// Recorded while building and connected only after every name has been checked against the owner's
// connections.
struct PendingOutlet {
    QString name;
    std::shared_ptr<UIView> view;
    int line;
};
// events holds the event named by the key's suffix, or touchUpInside when the key has none.
struct PendingAction {
    QString name;
    std::shared_ptr<UIControl> control;
    UIControlEvents events;
    int line;
};

class Builder {
public:
    std::vector<PendingOutlet> outlets;
    std::vector<PendingAction> actions;

    std::shared_ptr<UIView> build(const LayoutNode &node)
    {
        // A class registered for look-up only has no factory, so create() gives null and the cast
        // below fails with the same message as a class that is not a view.
        const NSClass *cls = NSClassFromString(node.className);
        if (!cls)
            throw Fault{node.line, QStringLiteral("no class is called \"%1\"").arg(node.className)};
        auto object = cls->create();
        auto view = std::dynamic_pointer_cast<UIView>(object);
        if (!view)
            throw Fault{node.line, QStringLiteral("\"%1\" is not a view class that can be made by name").arg(node.className)};
        // Properties are applied in file order, so a later line for the same key wins; children
        // are built and added only after their parent's properties.
        for (const auto &p : node.properties)
            apply(view, p);
        // Each subtree is built before it is added, so a fault anywhere in a child stops the whole
        // build.
        for (const auto &child : node.children)
            view->addSubview(build(child));
        return view;
    }

private:
    void apply(const std::shared_ptr<UIView> &view, const LayoutProperty &p)
    {
        // The key is split at its first dot: "title.normal" gives key "title" and suffix "normal",
        // and "frame" gives an empty suffix.
        const QString key = p.key.section(u'.', 0, 0);
        const QString suffix = p.key.contains(u'.') ? p.key.section(u'.', 1) : QString();
        // View keys are tried first, so no subclass handler can take keys such as "frame" or
        // "tag". Each handler returns false for a key it does not know, which passes the property
        // on to the next one.
        if (applyView(view, p, key, suffix))
            return;
        if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && applyLabel(*label, p, key, suffix))
            return;
        if (auto field = std::dynamic_pointer_cast<UITextField>(view); field && applyField(*field, p, key, suffix))
            return;
        if (auto button = std::dynamic_pointer_cast<UIButton>(view); button && applyButton(*button, p, key, suffix))
            return;
        // When a button is also a UIControl, "enabled", "selected", "highlighted" and "action"
        // pass through applyButton and reach this handler.
        if (auto control = std::dynamic_pointer_cast<UIControl>(view); control && applyControl(control, p, key, suffix))
            return;
        if (auto imageView = std::dynamic_pointer_cast<UIImageView>(view);
            imageView && applyImageView(*imageView, p, key, suffix))
            return;
        if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(view); scroll && applyScroll(*scroll, p, key, suffix))
            return;
        // A key no handler claims fails with the view's runtime class, for example "foo: not a key
        // of UILabel".
        fail(p, QStringLiteral("not a key of %1").arg(view->className()));
    }

    static void noSuffix(const LayoutProperty &p, const QString &suffix)
    {
        // Called only after a handler has claimed a key, so a wrong suffix is reported against a
        // known key and not as an unknown one.
        if (!suffix.isEmpty())
            fail(p, QStringLiteral("takes no \".%1\"").arg(suffix));
    }

    bool applyView(const std::shared_ptr<UIView> &view, const LayoutProperty &p, const QString &key,
                   const QString &suffix)
    {
        static const QStringList keys{
            "frame",     "autoresizingMask", "autoresizesSubviews", "backgroundColor", "alpha",
            "hidden",    "opaque",           "clipsToBounds",       "userInteractionEnabled",
            "exclusiveTouch", "tag",         "cornerRadius",        "borderWidth",     "borderColor", "outlet"};
        // Only the bare key is matched here; noSuffix then refuses forms such as "frame.x".
        if (!keys.contains(key))
            return false;
        noSuffix(p, suffix);
        if (key == u"frame") {
            // The four numbers are x, y, width and height.
            auto v = numbers(p, 4);
            view->setFrame(CGRectMake(v[0], v[1], v[2], v[3]));
        } else if (key == u"autoresizingMask") {
            view->setAutoresizingMask(autoresizing(p));
        } else if (key == u"autoresizesSubviews") {
            view->setAutoresizesSubviews(boolean(p));
        } else if (key == u"backgroundColor") {
            view->setBackgroundColor(colour(p));
        } else if (key == u"alpha") {
            view->setAlpha(numbers(p, 1)[0]);
        } else if (key == u"hidden") {
            view->setHidden(boolean(p));
        } else if (key == u"opaque") {
            view->setOpaque(boolean(p));
        } else if (key == u"clipsToBounds") {
            view->setClipsToBounds(boolean(p));
        } else if (key == u"userInteractionEnabled") {
            view->setUserInteractionEnabled(boolean(p));
        } else if (key == u"exclusiveTouch") {
            view->setExclusiveTouch(boolean(p));
        } else if (key == u"tag") {
            const double tag = numbers(p, 1)[0];
            // Whole numbers survive a round trip through long: 3 passes, while 3.5 becomes 3 and
            // fails.
            if (tag != double(long(tag)))
                fail(p, QStringLiteral("a tag is a whole number"));
            view->setTag(long(tag));
        } else if (key == u"cornerRadius") {
            // The corner radius and the border are set on the view's layer.
            view->layer()->setCornerRadius(numbers(p, 1)[0]);
        } else if (key == u"borderWidth") {
            view->layer()->setBorderWidth(numbers(p, 1)[0]);
        } else if (key == u"borderColor") {
            view->layer()->setBorderColor(colour(p));
        } else if (key == u"outlet") {
            // The outlet is only recorded here; connecting it waits until instantiate has checked
            // every name.
            outlets.push_back({text(p), view, p.line});
        }
        return true;
    }

    bool applyLabel(UILabel &label, const LayoutProperty &p, const QString &key, const QString &suffix)
    {
        static const std::map<QString, NSLineBreakMode> breaks{
            {QStringLiteral("wordWrapping"), NSLineBreakByWordWrapping},
            {QStringLiteral("charWrapping"), NSLineBreakByCharWrapping},
            {QStringLiteral("clipping"), NSLineBreakByClipping},
            {QStringLiteral("truncatingHead"), NSLineBreakByTruncatingHead},
            {QStringLiteral("truncatingTail"), NSLineBreakByTruncatingTail},
            {QStringLiteral("truncatingMiddle"), NSLineBreakByTruncatingMiddle},
        };
        // Each branch applies the value before noSuffix runs, so a suffixed key still reaches the
        // setter before it fails, and the build is then abandoned. numberOfLines truncates toward
        // zero, so 2.7 gives 2.
        if (key == u"text")
            label.setText(text(p));
        else if (key == u"font")
            label.setFont(font(p));
        else if (key == u"textColor")
            label.setTextColor(colour(p));
        else if (key == u"textAlignment")
            label.setTextAlignment(alignment(p));
        else if (key == u"numberOfLines")
            label.setNumberOfLines(long(numbers(p, 1)[0]));
        else if (key == u"lineBreakMode")
            label.setLineBreakMode(lookUp(p, breaks, QStringLiteral("line-break mode")));
        else if (key == u"shadowColor")
            label.setShadowColor(colour(p));
        else if (key == u"shadowOffset") {
            auto v = numbers(p, 2);
            label.setShadowOffset(CGSizeMake(v[0], v[1]));
        } else if (key == u"adjustsFontSizeToFitWidth")
            label.setAdjustsFontSizeToFitWidth(boolean(p));
        else
            return false;
        noSuffix(p, suffix);
        return true;
    }

    bool applyField(UITextField &field, const LayoutProperty &p, const QString &key, const QString &suffix)
    {
        static const std::map<QString, UITextBorderStyle> borders{
            {QStringLiteral("none"), UITextBorderStyleNone},
            {QStringLiteral("line"), UITextBorderStyleLine},
            {QStringLiteral("bezel"), UITextBorderStyleBezel},
            {QStringLiteral("roundedRect"), UITextBorderStyleRoundedRect},
        };
        static const std::map<QString, UIKeyboardType> keyboards{
            {QStringLiteral("default"), UIKeyboardTypeDefault},
            {QStringLiteral("asciiCapable"), UIKeyboardTypeASCIICapable},
            {QStringLiteral("numbersAndPunctuation"), UIKeyboardTypeNumbersAndPunctuation},
            {QStringLiteral("URL"), UIKeyboardTypeURL},
            {QStringLiteral("numberPad"), UIKeyboardTypeNumberPad},
            {QStringLiteral("phonePad"), UIKeyboardTypePhonePad},
            {QStringLiteral("namePhonePad"), UIKeyboardTypeNamePhonePad},
            {QStringLiteral("emailAddress"), UIKeyboardTypeEmailAddress},
            {QStringLiteral("decimalPad"), UIKeyboardTypeDecimalPad},
        };
        static const std::map<QString, UIReturnKeyType> returnKeys{
            {QStringLiteral("default"), UIReturnKeyDefault}, {QStringLiteral("go"), UIReturnKeyGo},
            {QStringLiteral("next"), UIReturnKeyNext},       {QStringLiteral("search"), UIReturnKeySearch},
            {QStringLiteral("send"), UIReturnKeySend},       {QStringLiteral("done"), UIReturnKeyDone},
        };
        static const std::map<QString, UITextFieldViewMode> modes{
            {QStringLiteral("never"), UITextFieldViewModeNever},
            {QStringLiteral("whileEditing"), UITextFieldViewModeWhileEditing},
            {QStringLiteral("unlessEditing"), UITextFieldViewModeUnlessEditing},
            {QStringLiteral("always"), UITextFieldViewModeAlways},
        };
        // Enumerated values go through lookUp, so an unknown name such as "keyboardType = qwerty"
        // fails with the list of accepted names.
        if (key == u"text")
            field.setText(text(p));
        else if (key == u"placeholder")
            field.setPlaceholder(text(p));
        else if (key == u"font")
            field.setFont(font(p));
        else if (key == u"textColor")
            field.setTextColor(colour(p));
        else if (key == u"textAlignment")
            field.setTextAlignment(alignment(p));
        else if (key == u"borderStyle")
            field.setBorderStyle(lookUp(p, borders, QStringLiteral("border style")));
        else if (key == u"keyboardType")
            field.setKeyboardType(lookUp(p, keyboards, QStringLiteral("keyboard type")));
        else if (key == u"returnKeyType")
            field.setReturnKeyType(lookUp(p, returnKeys, QStringLiteral("return key type")));
        else if (key == u"secureTextEntry")
            field.setSecureTextEntry(boolean(p));
        else if (key == u"clearButtonMode")
            field.setClearButtonMode(lookUp(p, modes, QStringLiteral("clear button mode")));
        else
            return false;
        noSuffix(p, suffix);
        return true;
    }

    bool applyButton(UIButton &button, const LayoutProperty &p, const QString &key, const QString &suffix)
    {
        static const QStringList perState{"title", "titleColor", "titleShadowColor", "image", "backgroundImage"};
        // Per-state keys must carry a state: "title.normal = Hello" sets the normal title, and a
        // bare "title" fails.
        if (perState.contains(key)) {
            if (suffix.isEmpty())
                fail(p, QStringLiteral("needs a state: %1.normal, .highlighted, .selected or .disabled").arg(key));
            // The state is checked before the value is read, so a bad suffix is reported first.
            const UIControlState state = controlState(p, suffix);
            if (key == u"title")
                button.setTitle(text(p), state);
            else if (key == u"titleColor")
                button.setTitleColor(colour(p), state);
            else if (key == u"titleShadowColor")
                button.setTitleShadowColor(colour(p), state);
            else if (key == u"image")
                button.setImage(image(p), state);
            else
                button.setBackgroundImage(image(p), state);
            return true;
        }
        // titleFont goes to the button's title label and has no per-state form.
        if (key == u"titleFont")
            button.titleLabel()->setFont(font(p));
        else if (key == u"titleEdgeInsets")
            button.setTitleEdgeInsets(insets(p));
        else if (key == u"imageEdgeInsets")
            button.setImageEdgeInsets(insets(p));
        else if (key == u"contentEdgeInsets")
            button.setContentEdgeInsets(insets(p));
        else if (key == u"adjustsImageWhenHighlighted")
            button.setAdjustsImageWhenHighlighted(boolean(p));
        else
            return false;
        noSuffix(p, suffix);
        return true;
    }

    bool applyControl(const std::shared_ptr<UIControl> &control, const LayoutProperty &p, const QString &key,
                      const QString &suffix)
    {
        // "action = save" fires on touchUpInside, and "action.valueChanged = save" fires on value
        // changes; the action is only recorded here.
        if (key == u"action") {
            const UIControlEvents events =
                suffix.isEmpty() ? UIControlEventTouchUpInside : controlEvent(p, suffix);
            actions.push_back({text(p), control, events, p.line});
            return true;
        }
        if (key == u"enabled")
            control->setEnabled(boolean(p));
        else if (key == u"selected")
            control->setSelected(boolean(p));
        else if (key == u"highlighted")
            control->setHighlighted(boolean(p));
        else
            return false;
        noSuffix(p, suffix);
        return true;
    }

    bool applyImageView(UIImageView &view, const LayoutProperty &p, const QString &key, const QString &suffix)
    {
        if (key == u"image")
            view.setImage(image(p));
        else if (key == u"highlightedImage")
            view.setHighlightedImage(image(p));
        else
            return false;
        noSuffix(p, suffix);
        return true;
    }

    bool applyScroll(UIScrollView &view, const LayoutProperty &p, const QString &key, const QString &suffix)
    {
        // The two numbers are width and height.
        if (key == u"contentSize") {
            auto v = numbers(p, 2);
            view.setContentSize(CGSizeMake(v[0], v[1]));
        } else if (key == u"showsVerticalScrollIndicator") {
            view.setShowsVerticalScrollIndicator(boolean(p));
        } else if (key == u"showsHorizontalScrollIndicator") {
            view.setShowsHorizontalScrollIndicator(boolean(p));
        } else if (key == u"bounces") {
            view.setBounces(boolean(p));
        } else if (key == u"scrollEnabled") {
            view.setScrollEnabled(boolean(p));
        } else {
            return false;
        }
        noSuffix(p, suffix);
        return true;
    }
};

// Same format as the parser's messages: source name, line and message, with "layout" when the
// source has no name.
QString located(const QString &source, int line, const QString &message)
{
    return QStringLiteral("%1:%2: %3").arg(source.isEmpty() ? QStringLiteral("layout") : source).arg(line).arg(message);
}

} // namespace

LayoutResource::Result LayoutResource::instantiate(const LayoutDocument &document, const std::shared_ptr<NSObject> &owner,
                                                   const LayoutConnections &connections, const QString &sourceName)
{
    Result result;
    Builder builder;
    std::vector<std::shared_ptr<UIView>> views;
    // Every Fault from building or checking lands in the single catch below, which returns a
    // result with an error and no views.
    try {
        for (const auto &root : document.roots)
            views.push_back(builder.build(root));
        // Every name is checked before anything is connected, so a faulty resource leaves the owner untouched.
        for (const auto &o : builder.outlets)
            if (!connections.outlets.count(o.name))
                throw Fault{o.line, QStringLiteral("the owner has no outlet \"%1\"").arg(o.name)};
        for (const auto &a : builder.actions) {
            if (!connections.actions.count(a.name))
                throw Fault{a.line, QStringLiteral("the owner has no action \"%1\"").arg(a.name)};
            // An action's target is the owner, so a layout with actions needs one; outlets alone
            // do not.
            if (!owner)
                throw Fault{a.line, QStringLiteral("the action \"%1\" needs an owner").arg(a.name)};
        }
    } catch (const Fault &fault) {
        // The views built so far go away with the local vector, and nothing has been connected
        // yet.
        result.error = located(sourceName, fault.line, fault.message);
        return result;
    }
    // Outlets are connected in layout order; a name used twice calls its setter twice.
    for (const auto &o : builder.outlets)
        connections.outlets.at(o.name)(o.view);
    for (const auto &a : builder.actions) {
        // The action is copied into the handler, so the handler does not depend on the connections
        // object afterwards.
        auto action = connections.actions.at(a.name);
        // The target is registered under the owner and the action name, and the handler passes the
        // sending control on as a view.
        a.control->addTarget(owner, a.name,
                             [action](NSObject *, UIControl &sender, UIEvent *) { action(sender.self<UIView>()); },
                             a.events);
    }
    result.topLevelViews = std::move(views);
    return result;
}

std::optional<QString> LayoutResource::pathForResource(const QString &name, const NSBundle *bundle)
{
    // A null bundle means the main bundle.
    const NSBundle &b = bundle ? *bundle : NSBundle::mainBundle();
    return b.pathForResource(name, fileType());
}

LayoutResource::Result LayoutResource::load(const QString &name, const NSBundle *bundle,
                                            const std::shared_ptr<NSObject> &owner, const LayoutConnections &connections)
{
    Result result;
    // The name plus type is the source name in every message except a read failure, which reports
    // the full path.
    const QString fileName = name + u'.' + fileType();
    auto path = pathForResource(name, bundle);
    if (!path) {
        result.error = QStringLiteral("%1: no such layout resource in the bundle").arg(fileName);
        return result;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("%1: cannot be read: %2").arg(*path, file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    QString error;
    // The bytes are decoded as UTF-8; parse already locates its own errors, so they are passed on
    // unchanged.
    auto document = parse(QString::fromUtf8(bytes), fileName, &error);
    if (!document) {
        result.error = error;
        return result;
    }
    return instantiate(*document, owner, connections, fileName);
}
