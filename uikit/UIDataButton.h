#pragma once
// A custom button that carries one object for its owner (`args`, held strongly until it is replaced or the
// button ends; members of the derived class end before the button's own parts).

#include "platform/ui/UIButton.h"

#include <any>
#include <memory>

class UIDataButton : public UIButton {
public:
    NS_CLASS_NAME(UIDataButton)

    // +buttonWithType: the type is ignored: a custom-type button with a zero frame.
    static std::shared_ptr<UIDataButton> buttonWithType(UIButtonType type);
    static std::shared_ptr<UIDataButton> create(CGRect frame = CGRectZero);

    const std::any &args() const { return args_; }
    void setArgs(std::any args) { args_ = std::move(args); }

protected:
    friend class NSObject; // NSObject::make
    UIDataButton() = default;

private:
    std::any args_;
};
