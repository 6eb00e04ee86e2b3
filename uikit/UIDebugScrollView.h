#pragma once
// a scroll view that behaves exactly as its base class; setFrame is its one override and passes the rectangle on
// unchanged.

#include "platform/ui/UIScrollView.h"

#include <memory>

class UIDebugScrollView : public UIScrollView {
public:
    NS_CLASS_NAME(UIDebugScrollView)

    static std::shared_ptr<UIDebugScrollView> create(CGRect frame = CGRectZero);

    void setFrame(CGRect frame) override;

protected:
    friend class NSObject; // NSObject::make
    UIDebugScrollView() = default;
};
