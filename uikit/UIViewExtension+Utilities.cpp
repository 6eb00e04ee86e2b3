/*
 * Finds direct subviews by class, looks up views by tag, shows or reuses the bar toast found by
 * its tag, and walks the view tree to cancel image downloads.
 */
#include "uikit/UIViewExtension.h"

#include "uikit/ViewToast.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

namespace UIViewExtension {

std::vector<std::shared_ptr<UIView>> subviewsWithClass(const UIView &view, const NSClass *cls)
{
    std::vector<std::shared_ptr<UIView>> found;
    // Only direct subviews are checked, in the order subviews() returns them.
    for (const auto &subview : view.subviews())
        if (isKindOfClass(subview.get(), cls))
            found.push_back(subview);
    return found;
}

std::shared_ptr<UIView> viewWithTag2(UIView &view, int tag) { return view.viewWithTag(long(tag)); }

void showToastAtPoint(UIView &view, CGPoint point, const std::optional<QString> &title)
{
    // A view with the tag that is not a ViewToast casts to null, so a new bar is made in that
    // case.
    auto toast = std::dynamic_pointer_cast<ViewToast>(view.viewWithTag(kBarToastTag));
    if (!toast) {
        toast = ViewToast::create(CGRectMake(point.x, point.y, width(view), kBarToastHeight));
        toast->setAlpha(0);
        toast->setTag(kBarToastTag);
        view.addSubview(toast);
        // Fades in from alpha 0; the completion does nothing.
        UIView::animateWithDuration(0.3, [toast] { toast->setAlpha(1.0); }, [](bool) {});
    }
    // Both a new bar and a reused one get the title here.
    toast->toastLabe()->setText(title);
}

void showToastAtTopWithTitle(UIView &view, const std::optional<QString> &title)
{
    showToastAtPoint(view, CGPointZero, title);
}

void cancelSubviewImageDownload(UIView &view) { view.cancelSubviewImageDownload(); }

void cancelSubviewImageDownloadinView(UIView &view)
{
    // The loop runs over a copy, so subviews added or removed by a hook do not disturb it.
    const auto subviews = view.subviews(); // a hook may change the list
    for (const auto &subview : subviews) {
        cancelSubviewImageDownload(*subview);
        // Recursing after the call means each view is handled before its own subviews.
        cancelSubviewImageDownloadinView(*subview);
    }
}

} // namespace UIViewExtension
