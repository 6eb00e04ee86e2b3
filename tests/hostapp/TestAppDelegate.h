#pragma once
// The test application's delegate (registered as "TestAppDelegate"): a window whose root is a tab bar
// controller with two tabs, each in a navigation controller with its bar hidden — the form (text field, alert,
// pushed screen) and the list (a table).

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIResponder.h"

class UIWindow;

class TestAppDelegate : public UIResponder, public UIApplicationDelegate {
public:
    NS_CLASS_NAME(TestAppDelegate)

    static std::shared_ptr<TestAppDelegate> create();

    bool didFinishLaunchingWithOptions(UIApplication &application, const QVariantMap &launchOptions) override;

    const std::shared_ptr<UIWindow> &window() const { return window_; }

protected:
    friend class NSObject; // NSObject::make
    TestAppDelegate() = default;

private:
    std::shared_ptr<UIWindow> window_;
};
