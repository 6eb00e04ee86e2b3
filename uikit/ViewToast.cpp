/*
 * A grey bar holding one label, and its timed removal. Every willMoveToSuperview schedules
 * removeFromSuperview after kLifetime; removeFromSuperview cancels whatever is still scheduled
 * before it leaves, and a touch that ends on the bar removes it at once.
 */
#include "uikit/ViewToast.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"

namespace {

const QString kRemoveSelector = QStringLiteral("removeFromSuperview");

} // namespace

std::shared_ptr<ViewToast> ViewToast::create(CGRect frame)
{
    auto toast = NSObject::make<ViewToast>();
    toast->initWithFrame(frame);
    return toast;
}

void ViewToast::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // Mid grey at 0.9 alpha, so whatever lies behind shows through.
    setBackgroundColor(UIColor::colorWithRed(128 / 255.0, 128 / 255.0, 128 / 255.0, 0.9));
    lb_toast = UILabel::create(bounds());
    lb_toast->setBackgroundColor(UIColor::clearColor());
    lb_toast->setFont(UIFont::boldSystemFontOfSize(14));
    lb_toast->setTextColor(UIColor::whiteColor());
    lb_toast->setShadowColor(UIColor::blackColor());
    lb_toast->setShadowOffset(CGSizeMake(0, 1));
    lb_toast->setTextAlignment(NSTextAlignmentCenter);
    addSubview(lb_toast);
}

void ViewToast::removeFromSuperview()
{
    // Holds the bar until the base removal returns, in case the superview held its last reference.
    const auto keep = self<ViewToast>(); // the superview may hold the last reference
    // Cancels every pending removal; the removal that follows schedules one more, which finds no
    // superview and does nothing.
    cancelPreviousPerformRequests(this, kRemoveSelector, QVariant());
    UIView::removeFromSuperview();
}

void ViewToast::willMoveToSuperview(const std::shared_ptr<UIView> &)
{
    const auto toast = self<ViewToast>();
    // The closure keeps the bar alive until it runs, and the superview check skips a bar already
    // removed.
    performSelectorAfterDelay(this, kRemoveSelector, QVariant(), kLifetime, [toast] {
        if (toast->superview())
            toast->removeFromSuperview();
    });
}

void ViewToast::touchesEnded(const UITouchSet &touches, UIEvent *event)
{
    // Keeps the bar alive through the base touchesEnded, which runs after the removal.
    const auto keep = self<ViewToast>();
    removeFromSuperview();
    UIView::touchesEnded(touches, event);
}
