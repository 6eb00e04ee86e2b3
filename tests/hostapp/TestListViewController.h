#pragma once
// The test application's second tab: a table of 30 rows under the top bar; choosing a row shows its name in the
// top bar.

#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class TestTopBar;

class TestListViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    NS_CLASS_NAME(TestListViewController)

    static constexpr long kRows = 30;

    void viewDidLoad() override;

    long numberOfRowsInSection(UITableView &tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView &tableView,
                                                           const NSIndexPath &indexPath) override;
    void didSelectRowAtIndexPath(UITableView &tableView, const NSIndexPath &indexPath) override;

    const std::shared_ptr<UITableView> &tableView() const { return table_; }

protected:
    friend class NSObject; // NSObject::make
    TestListViewController() = default;

private:
    std::shared_ptr<TestTopBar> bar_;
    std::shared_ptr<UITableView> table_;
};
