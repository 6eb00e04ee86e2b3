#pragma once
// A row of the region chooser: up to five city buttons, each at the x of its slot (25 + i × (W − 40) / 5) and as
// wide as its title measures, but no wider than the slot less a small gap; a longer title shrinks its font to fit,
// so neighbouring names and tap targets never overlap. A tapped button reports its city and the row's index path
// to the delegate.

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UITableViewCell.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class UIButton;

class CityCellDelegate {
public:
    virtual ~CityCellDelegate() = default;
    virtual void selectCity(const QString &city, const NSIndexPath &indexPath) = 0;
};

class CityCell : public UITableViewCell {
public:
    NS_CLASS_NAME(CityCell)

    static constexpr int kButtonCount = 5;
    static constexpr double kButtonHeight = 20; // points
    static constexpr double kSlotGap = 2;       // points kept free before the next slot
    static constexpr double kMinimumTitleScale = 0.7;

    // The base initializer, then createView().
    void initWithStyle(UITableViewCellStyle style, const std::optional<QString> &reuseIdentifier) override;
    // Nothing: cells are built in code.
    void awakeFromNib() override {}
    // The five buttons, blue titles in the system font 12 (shrinking to fit down to kMinimumTitleScale), each
    // sending btnClick on touch-up-inside.
    void createView();
    // Shows button i with city i, fitted to its title's width up to maxButtonWidth, for each given city; hides the
    // rest.
    void setContent(const QStringList &citys);
    // Tells the delegate the city at the button's tag and the row.
    void btnClick(UIButton &button);

    // The x of slot i on a screen `screenWidth` points wide.
    static double slotX(int i, double screenWidth);
    static double slotWidth(double screenWidth);
    // The widest a button gets: its slot less kSlotGap.
    static double maxButtonWidth(double screenWidth);

    const NSIndexPath &indexPath() const { return indexPath_; }
    void setIndexPath(const NSIndexPath &indexPath) { indexPath_ = indexPath; }
    std::shared_ptr<CityCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CityCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<std::shared_ptr<UIButton>> &btnArray() const { return btnArray_; }
    const QStringList &citysArray() const { return citysArray_; }

protected:
    friend class NSObject; // NSObject::make
    CityCell() = default;

private:
    NSIndexPath indexPath_;
    std::weak_ptr<CityCellDelegate> delegate_;
    std::vector<std::shared_ptr<UIButton>> btnArray_;
    QStringList citysArray_;
};
