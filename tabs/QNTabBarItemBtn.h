#pragma once
// A button of the main tab screen's bottom tab bar: the item's image in the upper part of the 60 x 49 point
// button and its title under it, grey when normal and blue when selected or highlighted. It keeps no state of its
// own; its look is set once, when it is made.

#include "platform/ui/UIButton.h"

#include <memory>

class QNTabBarItem;

class QNTabBarItemBtn : public UIButton {
public:
    NS_CLASS_NAME(QNTabBarItemBtn)

    // -initWithFrame:withItem:.
    static std::shared_ptr<QNTabBarItemBtn> create(CGRect frame, const QNTabBarItem &item);
    // -initWithFrame:: the plain button, nothing added.
    static std::shared_ptr<QNTabBarItemBtn> create(CGRect frame = CGRectZero);

    void initWithFrame(CGRect frame, const QNTabBarItem &item);
    using UIButton::initWithFrame;

protected:
    friend class NSObject; // NSObject::make
    QNTabBarItemBtn() = default;
};
