#pragma once
// Layout resources: a screen's view tree described in a small indented text file (NAME.layout in the bundle),
// built into views with frames, colours, fonts, texts, images and control settings, with named outlets and
// button actions connected to the owner through the owner's table of names (what a nib file does).
//
// The format, one item a line; indentation (spaces) nests items; a line whose first non-space character is '#'
// is a comment:
//
//     # The home screen.
//     UIView                               a view: a registered class name alone on its line
//       frame = 0 0 320 568                properties of the view: key = value, indented below it
//       autoresizingMask = flexibleWidth flexibleHeight
//       backgroundColor = white
//       UILabel                            a subview: indented below its superview, in drawing order
//         frame = 20 100 120 21
//         text = "已导入总数:"
//         font = system 15
//         textColor = 0.4 0.4 0.4 1
//         outlet = totle1
//       UIButton
//         frame = 20 300 280 44
//         backgroundImage.normal = add_1.png
//         title.normal = "导入"
//         action = checkimportNumbersBeforeImportAddressBook:
//
// Values are words and numbers separated by spaces or commas, or texts in double quotes with the escapes
// \" \\ \n \t \r \0 and \uXXXX (UTF-16 units). The keys, by class (a key applies to the class named and its
// subclasses):
//
//   UIView       frame (x y w h), autoresizingMask (none | flexibleLeftMargin flexibleWidth flexibleRightMargin
//                flexibleTopMargin flexibleHeight flexibleBottomMargin), autoresizesSubviews, backgroundColor,
//                alpha, hidden, opaque, clipsToBounds, userInteractionEnabled, exclusiveTouch, tag,
//                cornerRadius, borderWidth, borderColor, outlet
//   UILabel      text, font, textColor, textAlignment, numberOfLines, lineBreakMode, shadowColor,
//                shadowOffset (w h), adjustsFontSizeToFitWidth
//   UITextField  text, placeholder, font, textColor, textAlignment, borderStyle (none | line | bezel |
//                roundedRect), keyboardType (default | asciiCapable | numbersAndPunctuation | URL | numberPad |
//                phonePad | namePhonePad | emailAddress | decimalPad), returnKeyType, secureTextEntry,
//                clearButtonMode, enabled
//   UIControl    enabled, selected, highlighted, action[.EVENT] (EVENT: touchUpInside, the default,
//                touchDown, touchUpOutside, valueChanged, editingChanged, editingDidEnd)
//   UIButton     title.STATE, titleColor.STATE, titleShadowColor.STATE, image.STATE, backgroundImage.STATE
//                (STATE: normal, highlighted, selected, disabled), titleFont, titleEdgeInsets,
//                imageEdgeInsets, contentEdgeInsets (top left bottom right), adjustsImageWhenHighlighted
//   UIImageView  image, highlightedImage
//   UIScrollView contentSize (w h), showsVerticalScrollIndicator, showsHorizontalScrollIndicator, bounces,
//                scrollEnabled
//
// Colours: clear, white, black, lightGray, darkGray, gray, red, green, blue, cyan, yellow, magenta, orange,
// purple, brown; "R G B" or "R G B A" with components from 0 to 1; "W A" (a white level and alpha); #RRGGBB or
// #RRGGBBAA. Fonts: "system SIZE", "bold SIZE", or a font name and a size ("Helvetica-Bold" 15). Booleans:
// YES/NO, true/false. Alignment: left, center, right, justified, natural. Images: the name that UIImage
// imageNamed: takes; a name with no image leaves the state without one.
//
// Outlets and actions are looked up by name in the owner's table; a name the table lacks is an error of the
// resource, as is an unknown class, key or value. Errors name the resource and the line.

#include "platform/foundation/NSObject.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class NSBundle;
class UIView;

struct LayoutToken {
    QString text;
    bool quoted = false;
};

struct LayoutProperty {
    QString key;
    std::vector<LayoutToken> values;
    int line = 0;
};

struct LayoutNode {
    QString className;
    int line = 0;
    std::vector<LayoutProperty> properties;
    std::vector<LayoutNode> children; // in drawing order, first at the back
};

struct LayoutDocument {
    std::vector<LayoutNode> roots; // the top-level views
};

// What the owner connects: outlets receive the view built for them; actions become the target-action of the
// control they are named on, with the owner as the (weak) target, and are called with the sending control.
struct LayoutConnections {
    std::map<QString, std::function<void(const std::shared_ptr<UIView> &)>> outlets;
    std::map<QString, std::function<void(const std::shared_ptr<UIView> &sender)>> actions;
};

class LayoutResource {
public:
    // The file type of layout resources in the bundle: NAME.layout.
    static QString fileType() { return QStringLiteral("layout"); }

    // Parses the text; on a fault gives nothing and sets *error to "SOURCE:LINE: message".
    static std::optional<LayoutDocument> parse(const QString &text, const QString &sourceName = QString(),
                                               QString *error = nullptr);

    struct Result {
        std::vector<std::shared_ptr<UIView>> topLevelViews;
        QString error; // empty on success
        bool ok() const { return error.isEmpty(); }
    };

    // Builds the views of a parsed document and connects them to the owner. On an error nothing is connected
    // and no view is returned: outlets are set only after the whole tree has been built and checked.
    static Result instantiate(const LayoutDocument &document, const std::shared_ptr<NSObject> &owner,
                              const LayoutConnections &connections, const QString &sourceName = QString());

    // Reads NAME.layout from the bundle (the main bundle when null), then instantiate().
    static Result load(const QString &name, const NSBundle *bundle, const std::shared_ptr<NSObject> &owner,
                       const LayoutConnections &connections);
    // The path of NAME.layout in the bundle (the main bundle when null), when such a file exists.
    static std::optional<QString> pathForResource(const QString &name, const NSBundle *bundle);
};
