#pragma once
// A table view that behaves exactly as its base class; setFrame is its one override and passes the rectangle on
// unchanged.

#include "platform/ui/UITableView.h"

#include <memory>

class UIDebugTableView : public UITableView {
public:
    NS_CLASS_NAME(UIDebugTableView)

    // initWithFrame:style:
    static std::shared_ptr<UIDebugTableView> create(CGRect frame = CGRectZero,
                                                    UITableViewStyle style = UITableViewStylePlain);

    void setFrame(CGRect frame) override;

protected:
    friend class NSObject; // NSObject::make
    UIDebugTableView() = default;
};
