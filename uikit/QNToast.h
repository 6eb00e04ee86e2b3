#pragma once
// The toast: a dark rounded box with white centred text, sized to the text and centred in a host view. It fades
// in over 0.5 s on show(), its close timer (common modes, so it fires while the user drags) runs closeToast()
// `duration` seconds later, which fades it out over 0.5 s and then removes it. The caller keeps no reference: the
// host (as a superview), the close timer and the running animations hold it.

#include "platform/ui/UIView.h"

#include <QString>

#include <memory>

class QNToast : public UIView {
public:
    NS_CLASS_NAME(QNToast)

    // -initWithView:text:duration: — invisible (alpha 0) and already the host's front subview. A null host stands
    // for a zero-sized one: the toast is added nowhere and shows nothing. duration is in seconds.
    static std::shared_ptr<QNToast> create(const std::shared_ptr<UIView> &host, const QString &text, float duration);
    // -initWithFrame: the plain view, no label.
    static std::shared_ptr<QNToast> create(CGRect frame);
    virtual void initWithView(const std::shared_ptr<UIView> &host, const QString &text, float duration);

    // Fades in and starts the close timer.
    void show();
    // Fades out, then removes the toast from its host whether or not the fade ran to its end.
    void closeToast();

    float duration() const { return duration_; }

protected:
    friend class NSObject; // NSObject::make
    QNToast() = default;

private:
    float duration_ = 0;
};
