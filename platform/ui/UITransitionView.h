#pragma once
// The content area of a container controller: the view that holds the shown child's view. A tab bar
// controller's view holds one beside its tab bar; code that looks for it by class name finds "UITransitionView".

#include "platform/ui/UIView.h"

class UITransitionView : public UIView {
public:
    NS_CLASS_NAME(UITransitionView)

    static std::shared_ptr<UITransitionView> create(CGRect frame = CGRectZero);

protected:
    friend class NSObject; // NSObject::make
    UITransitionView() = default;
};
