#pragma once
// What the screen shows, read from the view tree as the renderer draws it: the visible views that show a text
// (label text, a button's current title, a field's text or else its placeholder, a tab bar item's title: each
// kind's texts in ViewKinds.cpp), front to back, with the part of each that is on screen. Used by the script
// runner's tap, expect and expect-not.

#include "platform/graphics/CGGeometry.h"

#include <QString>

#include <memory>
#include <vector>

class UIScrollView;
class UIView;

struct ShownText {
    std::shared_ptr<UIView> view;
    QString text;     // as the view holds it
    CGRect visible;   // screen points: the view's bounds cut by clipping ancestors and the screen
};

class ViewQuery {
public:
    // Every visible view that shows a non-empty text, frontmost first.
    static std::vector<ShownText> shownTexts();
    // Those whose text matches `text` (see normalized()).
    static std::vector<ShownText> find(const QString &text);
    // The frontmost of find(text) that a touch at the centre of its visible part reaches (the hit view is the
    // view itself, inside it, or one of its ancestors); null when none.
    static const ShownText *tapTarget(const std::vector<ShownText> &candidates);
    // The answer points into the candidates: they must outlive it.
    static const ShownText *tapTarget(std::vector<ShownText> &&candidates) = delete;
    // Control characters removed, then leading and trailing white space: "  刷 新\0" -> "刷 新".
    static QString normalized(const QString &text);
    // The view a touch at screenPoint would go to (null when no window takes it).
    static std::shared_ptr<UIView> hitView(CGPoint screenPoint);
    // The innermost scroll view at or above hitView(screenPoint): the one a drag or the wheel there scrolls.
    static std::shared_ptr<UIScrollView> scrollViewAt(CGPoint screenPoint);
    // The frame of a view in screen points.
    static CGRect screenRect(const UIView &view, CGRect rect);
};
