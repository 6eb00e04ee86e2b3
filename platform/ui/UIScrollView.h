#pragma once
// The scroll view: bounds.origin is the content offset. A drag by touches (in the view or any of its subviews)
// moves the offset, clamped to the content and its insets, and keeps the main run loop in the Tracking mode while
// it lasts; a touch that does not move is delivered to the subview under it as usual, and a touch that turns into
// a drag is cancelled in that subview. No momentum: the offset stops where the finger leaves it.

#include "platform/ui/UIView.h"

#include <memory>

class UIScrollView;
class UIApplication;

// Delegate of a scroll view (held weakly); every member has an empty default.
class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView &scrollView) {}
    virtual void scrollViewWillBeginDragging(UIScrollView &scrollView) {}
    virtual void scrollViewDidEndDragging(UIScrollView &scrollView, bool willDecelerate) {}
    virtual void scrollViewDidEndDecelerating(UIScrollView &scrollView) {}
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView &scrollView) {}
};

class UIScrollView : public UIView {
public:
    NS_CLASS_NAME(UIScrollView)

    static std::shared_ptr<UIScrollView> create(CGRect frame = CGRectZero);
    void initWithFrame(CGRect frame) override;

    CGSize contentSize() const { return contentSize_; }
    void setContentSize(CGSize size);
    CGPoint contentOffset() const { return bounds().origin; }
    // Sets bounds.origin; tells the delegate scrollViewDidScroll when it changed. Not clamped: the platform lets
    // code place the content anywhere.
    void setContentOffset(CGPoint offset);
    // Animated: the model offset changes at once and the presentation slides (0.3 s); the delegate hears
    // scrollViewDidEndScrollingAnimation at the end.
    void setContentOffset(CGPoint offset, bool animated);
    UIEdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(UIEdgeInsets insets);
    UIEdgeInsets scrollIndicatorInsets() const { return scrollIndicatorInsets_; }
    void setScrollIndicatorInsets(UIEdgeInsets insets) { scrollIndicatorInsets_ = insets; }
    bool showsVerticalScrollIndicator() const { return showsVerticalScrollIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVerticalScrollIndicator_ = shows; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontalScrollIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalScrollIndicator_ = shows; }
    // Stored only: drags and the wheel keep the offset inside the content, so there is no bounce to allow.
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounces) { alwaysBounceVertical_ = bounces; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounces) { alwaysBounceHorizontal_ = bounces; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    // Stored only, for screens that set them: no screen pages, the hosts have no status-bar tap to scroll to the
    // top, touches reach the content at once and a drag always cancels them in their view.
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool delays) { delaysContentTouches_ = delays; }
    bool canCancelContentTouches() const { return canCancelContentTouches_; }
    void setCanCancelContentTouches(bool cancels) { canCancelContentTouches_ = cancels; }

    std::shared_ptr<UIScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isDragging() const { return dragging_; }
    bool isTracking() const { return tracking_; }
    bool isDecelerating() const { return false; }

    // The offsets a drag may reach: from (-inset.left, -inset.top) to the content's far edge plus its insets
    // (never below the minimum).
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;
    // Scrolls the least distance that makes rect (content coordinates) visible.
    void scrollRectToVisible(CGRect rect, bool animated);

    // bounds.origin changes mark the view for layout (subclasses tile their content in layoutSubviews).
    void setBounds(CGRect bounds) override;

protected:
    friend class NSObject; // NSObject::make
    UIScrollView() = default;

private:
    friend class UIApplication;
    // Driven by the application for a touch that started in this view or below it; points in screen points.
    bool canDrag(CGPoint start, CGPoint now) const;
    void beginDrag(CGPoint start);
    void dragTo(CGPoint now);
    void endDrag();
    void setTracking(bool tracking) { tracking_ = tracking; }
    CGPoint clampedOffset(CGPoint offset) const;

    CGSize contentSize_ = CGSizeZero;
    UIEdgeInsets contentInset_ = UIEdgeInsetsZero;
    UIEdgeInsets scrollIndicatorInsets_ = UIEdgeInsetsZero;
    bool showsVerticalScrollIndicator_ = true;
    bool showsHorizontalScrollIndicator_ = true;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool scrollsToTop_ = true;
    bool delaysContentTouches_ = true;
    bool canCancelContentTouches_ = true;
    std::weak_ptr<UIScrollViewDelegate> delegate_;
    bool dragging_ = false;
    bool tracking_ = false;
    CGPoint dragStartPoint_ = CGPointZero;
    CGPoint dragStartOffset_ = CGPointZero;
};
