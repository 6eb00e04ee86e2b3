#pragma once
// The category UIView(Extension): helpers on every view, each taking the view first.
//
// Geometry (UIViewExtension+Geometry.cpp): reading one field of the frame, setting one field at once or with a
// 0.3 s animation, growing a field, the frame's corner points, the rectangle a neighbouring view would take on
// any side, and a rectangle centred in the view. All values are in points, in the coordinate space of the view's
// superview (rectForCenterofSize: in the view's own). An animated setter builds the new frame from the frame read
// at the call and sets it inside the animation: the model value changes at once, only the display moves.

#include "platform/graphics/CGGeometry.h"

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

} // namespace UIViewExtension
