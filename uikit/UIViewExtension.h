#pragma once
// The category UIView(Extension): helpers on every view, each taking the view first.
//
// Geometry (UIViewExtension+Geometry.cpp): reading one field of the frame, setting one field at once or with a
// 0.3 s animation, growing a field, the frame's corner points, the rectangle a neighbouring view would take on
// any side, and a rectangle centred in the view. All values are in points, in the coordinate space of the view's
// superview (rectForCenterofSize: in the view's own). An animated setter builds the new frame from the frame read
// at the call and sets it inside the animation: the model value changes at once, only the display moves.

#include "platform/graphics/CGGeometry.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class NSClass;
class UIView;

namespace UIViewExtension {

// Readers.
double height(const UIView &view);
double width(const UIView &view);
double originX(const UIView &view);
double originY(const UIView &view);
CGSize size(const UIView &view);
CGPoint origin(const UIView &view);

// Setters; the plain form is the animated one with animated = false.
void setHeight(UIView &view, double height);
void setHeight(UIView &view, double height, bool animated);
void setWidth(UIView &view, double width);
void setWidth(UIView &view, double width, bool animated);
void setOriginX(UIView &view, double x);
void setOriginX(UIView &view, double x, bool animated);
void setOriginY(UIView &view, double y);
void setOriginY(UIView &view, double y, bool animated);
void setSize(UIView &view, CGSize size);
void setSize(UIView &view, CGSize size, bool animated);
void setOrigin(UIView &view, CGPoint origin);
void setOrigin(UIView &view, CGPoint origin, bool animated);

// Adders, never animated.
void addHeight(UIView &view, double delta);
void addWidth(UIView &view, double delta);
void addOriginX(UIView &view, double delta);
void addOriginY(UIView &view, double delta);

// Corner points of the frame.
CGPoint originTopRight(const UIView &view);
CGPoint originBottomLeft(const UIView &view);
CGPoint originBottomRight(const UIView &view);

// The frame of a neighbour `height` high above or below the view (sharing its x and width), or `width` wide to
// its left or right (sharing its y and height), `offset` points away.
CGRect rectForAddViewTop(const UIView &view, double height);
CGRect rectForAddViewBottom(const UIView &view, double height);
CGRect rectForAddViewLeft(const UIView &view, double width);
CGRect rectForAddViewRight(const UIView &view, double width);
CGRect rectForAddViewTop(const UIView &view, double height, double offset);
CGRect rectForAddViewBottom(const UIView &view, double height, double offset);
CGRect rectForAddViewLeft(const UIView &view, double width, double offset);
CGRect rectForAddViewRight(const UIView &view, double width, double offset);

// A rectangle of `size` centred in the view's own coordinates, ready as a subview's frame (a negative origin
// when the size is larger than the view).
CGRect rectForCenterofSize(const UIView &view, CGSize size);

// Utilities (UIViewExtension+Utilities.cpp).

// The tag that marks the bar toast (0x95E4A1), and the bar's height in points.
constexpr long kBarToastTag = 9823393;
constexpr double kBarToastHeight = 40;

// -subviewsWithClass: a new list of the direct subviews that are of the class or of a subclass of it, back to
// front; empty for a nil class.
std::vector<std::shared_ptr<UIView>> subviewsWithClass(const UIView &view, const NSClass *cls);
// -viewWithTag2: the platform's viewWithTag with the tag widened: the view itself or its first descendant
// (depth first) with the tag.
std::shared_ptr<UIView> viewWithTag2(UIView &view, int tag);

// -showToastAtPoint:Title: the bar toast, a ViewToast with its top-left corner at the point, the view's width
// and 40 points high, added as the view's topmost subview and faded in over 0.3 s; it leaves 2 s after it was
// added, or when a touch on it ends. While a bar is found in the view's tree by the tag, it is reused where it
// is (its place and its removal stay) and only its text changes.
void showToastAtPoint(UIView &view, CGPoint point, const std::optional<QString> &title);
// -showToastAtTopWithTitle: the bar toast at (0, 0).
void showToastAtTopWithTitle(UIView &view, const std::optional<QString> &title);

// -cancelSubviewImageDownload: the view's own cancellation (the virtual UIView::cancelSubviewImageDownload);
// nothing for views that do not override it.
void cancelSubviewImageDownload(UIView &view);
// +cancelSubviewImageDownloadinView: cancelSubviewImageDownload on every view below `view`, depth first, each
// view before its own subviews; not on `view` itself.
void cancelSubviewImageDownloadinView(UIView &view);

} // namespace UIViewExtension
