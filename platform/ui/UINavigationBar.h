#pragma once
// The navigation controller's bar: 44 points high below the 20-point status bar. It shows no items here (the
// application's screens draw bars of their own); it exists to be hidden or shown and to take room.

#include "platform/ui/UIView.h"

class UINavigationBar : public UIView {
public:
    NS_CLASS_NAME(UINavigationBar)

    static constexpr double kHeight = 44; // points

    static std::shared_ptr<UINavigationBar> create(CGRect frame = CGRectZero);
    void initWithFrame(CGRect frame) override;

protected:
    friend class NSObject; // NSObject::make
    UINavigationBar() = default;
};
