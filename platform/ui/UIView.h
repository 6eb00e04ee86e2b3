#pragma once
// The view: a node of the one view tree. A superview holds its subviews strongly (in back-to-front order) and is
// held weakly by them. Geometry is in points. Animatable properties (frame, bounds, center, transform, alpha,
// backgroundColor) keep their model value, which changes at once; inside an animation block the layer also gets an
// animation, and the presentation* getters give what is on screen now (run loop clock).

#include "platform/graphics/CGGeometry.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIResponder.h"

#include <functional>
#include <memory>
#include <vector>

class UIColor;
class UIWindow;

using UIViewAutoresizing = unsigned;
enum : UIViewAutoresizing {
    UIViewAutoresizingNone = 0,
    UIViewAutoresizingFlexibleLeftMargin = 1 << 0,
    UIViewAutoresizingFlexibleWidth = 1 << 1,
    UIViewAutoresizingFlexibleRightMargin = 1 << 2,
    UIViewAutoresizingFlexibleTopMargin = 1 << 3,
    UIViewAutoresizingFlexibleHeight = 1 << 4,
    UIViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

enum UIViewContentMode {
    UIViewContentModeScaleToFill,
    UIViewContentModeScaleAspectFit,
    UIViewContentModeScaleAspectFill,
    UIViewContentModeRedraw,
    UIViewContentModeCenter,
    UIViewContentModeTop,
    UIViewContentModeBottom,
    UIViewContentModeLeft,
    UIViewContentModeRight,
    UIViewContentModeTopLeft,
    UIViewContentModeTopRight,
    UIViewContentModeBottomLeft,
    UIViewContentModeBottomRight,
};

using UIViewAnimationOptions = unsigned;
enum : UIViewAnimationOptions {
    UIViewAnimationOptionLayoutSubviews = 1 << 0,
    UIViewAnimationOptionAllowUserInteraction = 1 << 1,
    UIViewAnimationOptionBeginFromCurrentState = 1 << 2,
    UIViewAnimationOptionRepeat = 1 << 3,
    UIViewAnimationOptionAutoreverse = 1 << 4,
    UIViewAnimationOptionOverrideInheritedDuration = 1 << 5,
    UIViewAnimationOptionOverrideInheritedCurve = 1 << 6,
    UIViewAnimationOptionCurveEaseInOut = 0 << 16,
    UIViewAnimationOptionCurveEaseIn = 1 << 16,
    UIViewAnimationOptionCurveEaseOut = 2 << 16,
    UIViewAnimationOptionCurveLinear = 3 << 16,
};

class UIView : public UIResponder {
public:
    NS_CLASS_NAME(UIView)

    static std::shared_ptr<UIView> create(CGRect frame = CGRectZero);
    // The init step run by create(); subclasses override it and call the base first.
    virtual void initWithFrame(CGRect frame);

protected:
    friend class NSObject; // NSObject::make
    UIView();

public:
    ~UIView() override;

    // Geometry. frame is derived from center, bounds size and transform (exact for the identity transform; the
    // bounding box otherwise); setting it keeps the transform and sets center and bounds size.
    CGRect frame() const;
    virtual void setFrame(CGRect frame);
    CGRect bounds() const { return bounds_; }
    virtual void setBounds(CGRect bounds);
    CGPoint center() const { return center_; }
    virtual void setCenter(CGPoint center);
    CGAffineTransform transform() const { return transform_; }
    virtual void setTransform(CGAffineTransform transform);

    // Below this alpha a view counts as invisible: it takes no touches and shows no text to the hosts' queries.
    static constexpr double kInvisibleAlpha = 0.01;
    double alpha() const { return alpha_; }
    virtual void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    std::shared_ptr<UIColor> backgroundColor() const { return backgroundColor_; }
    virtual void setBackgroundColor(std::shared_ptr<UIColor> color);
    bool clipsToBounds() const;
    void setClipsToBounds(bool clips);
    UIViewContentMode contentMode() const { return contentMode_; }
    void setContentMode(UIViewContentMode mode) { contentMode_ = mode; }

    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    // Depth-first, the receiver first; nullptr when no view in the subtree has the tag.
    std::shared_ptr<UIView> viewWithTag(long tag);

    // The layer: corner radius, border, masksToBounds (= clipsToBounds) and keyed animations.
    const std::shared_ptr<CALayer> &layer() const { return layer_; }

    // Hierarchy.
    std::shared_ptr<UIView> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<UIView>> &subviews() const { return subviews_; }
    std::shared_ptr<UIWindow> window() const;
    bool isDescendantOfView(const UIView *view) const; // true for the view itself
    void addSubview(const std::shared_ptr<UIView> &view);
    void insertSubview(const std::shared_ptr<UIView> &view, long index);
    void insertSubviewAbove(const std::shared_ptr<UIView> &view, const std::shared_ptr<UIView> &sibling);
    void insertSubviewBelow(const std::shared_ptr<UIView> &view, const std::shared_ptr<UIView> &sibling);
    virtual void removeFromSuperview();
    void bringSubviewToFront(const std::shared_ptr<UIView> &view);
    void sendSubviewToBack(const std::shared_ptr<UIView> &view);
    void exchangeSubviewAtIndex(long index1, long index2);

    // Hierarchy hooks, called as the platform calls them. A null argument means "none".
    virtual void willMoveToSuperview(const std::shared_ptr<UIView> &newSuperview) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(const std::shared_ptr<UIWindow> &newWindow) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(const std::shared_ptr<UIView> &subview) {}
    virtual void willRemoveSubview(const std::shared_ptr<UIView> &subview) {}

    // The controller whose root view this is (set by UIViewController); it is then the next responder.
    void setViewController(std::weak_ptr<UIResponder> controller) { viewController_ = std::move(controller); }
    std::shared_ptr<UIResponder> viewController() const { return viewController_.lock(); }
    std::shared_ptr<UIResponder> nextResponder() const override;

    // Touch handling.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    // point is in the receiver's coordinates.
    virtual bool pointInside(CGPoint point, UIEvent *event) const;
    // The deepest visible, interactive view containing point (receiver's coordinates), last subview first;
    // hidden views, views with alpha < 0.01 and views with user interaction off are skipped with their subtrees.
    virtual std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent *event);

    // Coordinate conversion; a null view means the receiver's window (or the root of its tree when it has none).
    CGPoint convertPointToView(CGPoint point, const UIView *view) const;
    CGPoint convertPointFromView(CGPoint point, const UIView *view) const;
    CGRect convertRectToView(CGRect rect, const UIView *view) const;
    CGRect convertRectFromView(CGRect rect, const UIView *view) const;

    // Resizing and layout.
    UIViewAutoresizing autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(UIViewAutoresizing mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Runs layoutSubviews on the receiver and on every view below it that needs layout, parents first.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual CGSize sizeThatFits(CGSize size) const; // the current bounds size
    void sizeToFit();                                 // keeps the frame's origin
    // Does nothing: the renderer draws every frame from the tree, so there is nothing to mark.
    void setNeedsDisplay() {}

    // The hook a view that loads images overrides to cancel its download (the kit's walk over a tree calls it on
    // every view below the root); no view of the platform loads images by address, so the default does nothing.
    virtual void cancelSubviewImageDownload() {}

    // Block animations (UIView+Animation.cpp). Setters called inside `animations` change the model at once and
    // animate the presentation; completion(finished) runs when the last of them ends (finished = false when one
    // was removed or replaced before its end), on the run loop in the common modes. The animations hold the views
    // they animate until then.
    static void animateWithDuration(double duration, std::function<void()> animations);
    static void animateWithDuration(double duration, std::function<void()> animations,
                                    std::function<void(bool)> completion);
    static void animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                    std::function<void()> animations, std::function<void(bool)> completion);
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    static void performWithoutAnimation(const std::function<void()> &actions);

    // Presentation values for the renderer: the model value with the layer's running animations applied.
    double presentationAlpha() const;
    CGPoint presentationCenter() const;
    CGRect presentationBounds() const;
    CGRect presentationFrame() const;
    CGAffineTransform presentationTransform() const; // includes a running "transform.rotation.z"
    std::shared_ptr<UIColor> presentationBackgroundColor() const;

protected:
    // The one hook of every animatable setter, called before the model changes: inside an animation block that
    // allows animations it adds an animation of keyPath from `from` to `to` to the layer.
    void animatePropertyChange(const QString &keyPath, const CAValue &from, const CAValue &to);
    // Resizes the subviews by their autoresizing masks after the bounds size changed from oldSize.
    void resizeSubviewsWithOldSize(CGSize oldSize);
    virtual void resizeWithOldSuperviewSize(CGSize oldSize);

private:
    friend class UITouch;
    friend class UIWindow;
    void attachSubview(const std::shared_ptr<UIView> &view, long index);
    void propagateWindowChange(const std::shared_ptr<UIWindow> &oldWindow, const std::shared_ptr<UIWindow> &newWindow,
                               bool will);
    void markSubtreeNeedsLayout();
    void layoutSubtree();
    CGPoint pointToSuperview(CGPoint p) const;
    CGPoint pointFromSuperview(CGPoint p) const;
    CGPoint pointToScreen(CGPoint p) const;
    CGPoint pointFromScreen(CGPoint p) const;
    const UIView *rootView() const;
    // The frame that bounds, center and transform give: the box around the transformed bounds (model and
    // presentation alike).
    static CGRect frameFromGeometry(CGRect bounds, CGPoint center, CGAffineTransform transform);

    CGRect bounds_ = CGRectZero;
    CGPoint center_ = CGPointZero;
    CGAffineTransform transform_ = CGAffineTransformIdentity;
    double alpha_ = 1;
    bool hidden_ = false;
    bool opaque_ = true;
    std::shared_ptr<UIColor> backgroundColor_;
    UIViewContentMode contentMode_ = UIViewContentModeScaleToFill;
    long tag_ = 0;
    std::shared_ptr<CALayer> layer_;
    std::weak_ptr<UIView> superview_;
    std::vector<std::shared_ptr<UIView>> subviews_;
    std::weak_ptr<UIResponder> viewController_;
    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    bool multipleTouchEnabled_ = false;
    UIViewAutoresizing autoresizingMask_ = UIViewAutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    bool subtreeNeedsLayout_ = true;
};
