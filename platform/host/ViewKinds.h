#pragma once
// The view kinds the host knows, each described in one entry of one table (ViewKinds.cpp): how the renderer draws
// it, the texts it shows for tap and expect (ViewQuery), what the view tree dump writes about it (ViewTreeDump) and
// how it tints an image view of its own. A view is of the first kind whose model class it is an instance of (the
// table lists subclasses before their bases); a view of no listed class is a plain view, whose entry is all empty.

#include "platform/graphics/CGGeometry.h"
#include "platform/host/Renderer_p.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <variant>
#include <vector>

class UIImage;
class UIImageView;
class UIView;

struct ViewKind {
    // A drawing step of the renderer, in the view's coordinates.
    using Draw = void (*)(Renderer::Impl &renderer, QPainter &p, const UIView &view, CGRect bounds);

    // A text the view shows and the part of the view it is shown in (the view's coordinates).
    struct Text {
        QString text;
        CGRect rect;
    };
    // An attribute of the dump's line: ` name="text"`, or ` name=["text", ...]` for a list.
    struct Attribute {
        const char *name;
        std::variant<QString, QStringList> value;
    };

    const char *modelClass = "UIView";
    bool (*matches)(const UIView &view) = nullptr;
    // Over the background, under the subviews.
    Draw drawContent = nullptr;
    // Over the subviews, under the border.
    Draw drawOverSubviews = nullptr;
    // The texts the view shows itself (its subviews show their own).
    std::vector<Text> (*texts)(const UIView &view) = nullptr;
    // The subview that only repeats the view's text (a button's title label): left out of the shown texts.
    const UIView *(*textSubview)(const UIView &view) = nullptr;
    std::vector<Attribute> (*dumpAttributes)(const UIView &view) = nullptr;
    // How the view tints `imageView`, one of its subviews, showing `shown`: none unless the image view is the
    // view's own (a button's image view).
    Renderer::Impl::ImageTint (*subviewImageTint)(const UIView &view, const UIImageView &imageView,
                                                  const std::shared_ptr<UIImage> &shown) = nullptr;

    // The kind of the view's class (looked up once per class).
    static const ViewKind &of(const UIView &view);
};
