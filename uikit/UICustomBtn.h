#pragma once
// A plain view offered as a base for custom buttons; it adds nothing to UIView.

#include "platform/ui/UIView.h"

#include <memory>

class UICustomBtn : public UIView {
public:
    NS_CLASS_NAME(UICustomBtn)

    // -initWithFrame:
    static std::shared_ptr<UICustomBtn> create(CGRect frame = CGRectZero);

protected:
    friend class NSObject; // NSObject::make
    UICustomBtn() = default;
};
