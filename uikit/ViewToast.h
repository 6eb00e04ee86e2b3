#pragma once
// The bar of the bar toast: a translucent grey bar with one centred bold white line of text. Every move to a
// new superview (removal included) schedules the bar's removal 2 seconds later, in the run loop's default mode;
// a touch that ends on the bar removes it at once. A scheduled removal holds the bar until it runs.

#include "platform/ui/UIView.h"

#include <memory>

class UILabel;

class ViewToast : public UIView {
public:
    NS_CLASS_NAME(ViewToast)

    static constexpr double kLifetime = 2.0; // seconds from a move to the scheduled removal

    static std::shared_ptr<ViewToast> create(CGRect frame = CGRectZero);
    // Makes the label over the bar's bounds at this moment (it does not follow later size changes).
    void initWithFrame(CGRect frame) override;

    const std::shared_ptr<UILabel> &toastLabe() const { return lb_toast; }

    // Cancels every removal still scheduled, then leaves the superview.
    void removeFromSuperview() override;
    void willMoveToSuperview(const std::shared_ptr<UIView> &newSuperview) override;
    void touchesEnded(const UITouchSet &touches, UIEvent *event) override;

protected:
    friend class NSObject; // NSObject::make
    ViewToast() = default;

private:
    std::shared_ptr<UILabel> lb_toast;
};
