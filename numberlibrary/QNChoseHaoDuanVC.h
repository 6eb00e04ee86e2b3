#pragma once
// The three-digit segment chooser: the chosen city under the top bar, then one table section per carrier
// ("移动", "联通", "电信") with its prefixes five to a row. A tapped prefix pushes a new seven-digit segment
// chooser for the city, its province and the prefix; the right button "选择地区" goes back.

#include "numberlibrary/QNCode3Cell.h"
#include "platform/ui/UITableView.h"
#include "uikit/YWViewController.h"

#include <QString>
#include <QStringList>

#include <memory>

class UILabel;

class QNChoseHaoDuanVC : public YWViewController,
                         public UITableViewDataSource,
                         public UITableViewDelegate,
                         public QNCode3CellDelegate {
public:
    NS_CLASS_NAME(QNChoseHaoDuanVC)

    static constexpr int kCodesPerRow = 5;

    // The base screen's step; mobileTypeArray = the three carriers; createView().
    void viewDidLoad() override;
    // The top bar "选择号段" with the logo and "选择地区" buttons, the chosen-city line, the separator and the
    // table (0, 111, W, H − 156).
    void createView();
    // Each pops this screen, animated.
    void leftButtonClick();
    void rightButtonClick();

    long numberOfSectionsInTableView(UITableView &tableView) override;
    long numberOfRowsInSection(UITableView &tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView &tableView,
                                                           const NSIndexPath &indexPath) override;
    // 38 for every row.
    double heightForRowAtIndexPath(UITableView &tableView, const NSIndexPath &indexPath) override;

    // Pushes a new QNChoseHaoDuan7VC for the city, its province and the prefix.
    void selectcode(const QString &code, const NSIndexPath &indexPath) override;

    const QString &shengName() const { return shengName_; }
    void setShengName(const QString &name) { shengName_ = name; }
    const QString &cityName() const { return cityName_; }
    void setCityName(const QString &name) { cityName_ = name; }
    const QStringList &mobileTypeArray() const { return mobileTypeArray_; }
    const std::shared_ptr<UILabel> &selectCityLabel() const { return selectCityLabel_; }

protected:
    friend class NSObject; // NSObject::make
    QNChoseHaoDuanVC() = default;

private:
    QStringList prefixesOfSection(long section) const;

    QString shengName_;
    QString cityName_;
    QStringList mobileTypeArray_;
    std::shared_ptr<UILabel> selectCityLabel_;
};
