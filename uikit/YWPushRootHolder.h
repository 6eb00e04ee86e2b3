#pragma once
// What the base screen needs of the application delegate: the slot for the base screen in view (pushRootVC).
// The delegate implements it, so that the kit reaches the slot without depending on the application's start-up.

#include <memory>

class YWViewController;

class YWPushRootHolder {
public:
    virtual ~YWPushRootHolder() = default;

    // The shared application's delegate as a holder; null while the delegate is none or holds no slot.
    static std::shared_ptr<YWPushRootHolder> shared();

    virtual const std::shared_ptr<YWViewController> &pushRootVC() const = 0;
    virtual void setPushRootVC(std::shared_ptr<YWViewController> controller) = 0;
};
