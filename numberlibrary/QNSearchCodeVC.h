#pragma once
// The region chooser, root of the number-library tab: one table section per province of the catalogue, its
// cities five to a row as buttons. A tapped city pushes a new three-digit segment chooser for that city and its
// province. The catalogue is read from the application delegate at every data-source call; the screen keeps
// nothing of it.

#include "numberlibrary/CityCell.h"
#include "platform/ui/UITableView.h"
#include "uikit/YWViewController.h"

#include <memory>

class QNSearchCodeVC : public YWViewController,
                       public UITableViewDataSource,
                       public UITableViewDelegate,
                       public CityCellDelegate {
public:
    NS_CLASS_NAME(QNSearchCodeVC)

    static constexpr int kCitiesPerRow = 5;

    // The base screen's step, then createView().
    void viewDidLoad() override;
    // The top bar "选择地区" with the logo button, and the table (0, 64, W, H − 109).
    void createView();
    // Pops one screen, animated; as the root of its stack there is nothing to go back to.
    void leftButtonClick();

    long numberOfSectionsInTableView(UITableView &tableView) override;
    long numberOfRowsInSection(UITableView &tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView &tableView,
                                                           const NSIndexPath &indexPath) override;
    // 40 for section 30, row 1; 20 for every other row.
    double heightForRowAtIndexPath(UITableView &tableView, const NSIndexPath &indexPath) override;
    double heightForHeaderInSection(UITableView &tableView, long section) override;
    // A new white view (0, 0, W, 38) with the province name in grey.
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView &tableView, long section) override;

    // Pushes a new QNChoseHaoDuanVC for the city and the province of the row's section.
    void selectCity(const QString &city, const NSIndexPath &indexPath) override;

protected:
    friend class NSObject; // NSObject::make
    QNSearchCodeVC() = default;
};
