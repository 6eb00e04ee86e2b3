#pragma once
// The screen the form pushes: a text and a button that goes back.

#include "platform/ui/UIViewController.h"

class TestDetailViewController : public UIViewController {
public:
    NS_CLASS_NAME(TestDetailViewController)

    void viewDidLoad() override;
    void goBack();

protected:
    friend class NSObject; // NSObject::make
    TestDetailViewController() = default;
};
