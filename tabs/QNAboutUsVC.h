#pragma once
// The about tab: the top bar with the product title and, below it, a table of two fixed rows, each a grey-framed
// box with a grey header strip and a grey text ("  商务合作" and "  关于我们"). It reads no data, keeps no state
// and reacts to no tap. The table ends 44 points above the screen's bottom edge, so its last 5 points lie under
// the 49-point bottom tab bar.

#include "platform/ui/UITableView.h"
#include "uikit/YWViewController.h"

#include <memory>

class QNAboutUsVC : public YWViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    NS_CLASS_NAME(QNAboutUsVC)

    // The base screen's step (layout mode, white background), then createView().
    void viewDidLoad() override;
    // Adds the top bar and the table to the view.
    void createView();

    long numberOfRowsInSection(UITableView &tableView, long section) override;
    // The row's cell, built once: a reusable cell under "section-row" is returned unchanged.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView &tableView,
                                                           const NSIndexPath &indexPath) override;
    // 95 for row 0, 140 for row 1, 0 past them.
    double heightForRowAtIndexPath(UITableView &tableView, const NSIndexPath &indexPath) override;

    // Adds to `view` a plain view with the frame `rect` and the divider grey 209/255 as background.
    void createLineInView(UIView &view, CGRect rect);

protected:
    friend class NSObject; // NSObject::make
    QNAboutUsVC() = default;
};
