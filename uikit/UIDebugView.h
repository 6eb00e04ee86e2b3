#pragma once
// a plain view that behaves exactly as its base class; setFrame is its one override and passes the rectangle on
// unchanged.

#include "platform/ui/UIView.h"

#include <memory>

class UIDebugView : public UIView {
public:
    NS_CLASS_NAME(UIDebugView)

    static std::shared_ptr<UIDebugView> create(CGRect frame = CGRectZero);

    void setFrame(CGRect frame) override;

protected:
    friend class NSObject; // NSObject::make
    UIDebugView() = default;
};
