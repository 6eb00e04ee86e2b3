#pragma once
// A row of the seven-digit segment chooser: up to four toggle buttons, one per segment item. A tap flips the
// button, writes the new state into its item ("1" or "0") and reports the item and the row to the delegate.

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UITableViewCell.h"

#include <memory>
#include <vector>

class UIButton;
class selectMutipleBtnObject;

class QNCode7CellDelegate {
public:
    virtual ~QNCode7CellDelegate() = default;
    virtual void selectCode(const std::shared_ptr<selectMutipleBtnObject> &item, const NSIndexPath &indexPath) = 0;
};

class QNCode7Cell : public UITableViewCell {
public:
    NS_CLASS_NAME(QNCode7Cell)

    static constexpr int kButtonCount = 4;

    // The base initializer, then selection style none and createView().
    void initWithStyle(UITableViewCellStyle style, const std::optional<QString> &reuseIdentifier) override;
    // Nothing: cells are built in code.
    void awakeFromNib() override {}
    // Four buttons (35 + i × (W − 70) / 4, 0, (W − 70) / 4, 20): blue titles, light grey when selected, system 14.
    void createView();
    // Shows button i with item i's segment and selected state for each given item; hides the rest.
    void setContent(const std::vector<std::shared_ptr<selectMutipleBtnObject>> &items);
    // The toggle.
    void btnClick(UIButton &button);

    static double slotX(int i, double screenWidth);
    static double slotWidth(double screenWidth);

    const NSIndexPath &indexPath() const { return indexPath_; }
    void setIndexPath(const NSIndexPath &indexPath) { indexPath_ = indexPath; }
    std::shared_ptr<QNCode7CellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QNCode7CellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<std::shared_ptr<UIButton>> &btnArray() const { return btnArray_; }
    const std::vector<std::shared_ptr<selectMutipleBtnObject>> &citysArray() const { return citysArray_; }

protected:
    friend class NSObject; // NSObject::make
    QNCode7Cell() = default;

private:
    NSIndexPath indexPath_;
    std::weak_ptr<QNCode7CellDelegate> delegate_;
    std::vector<std::shared_ptr<UIButton>> btnArray_;
    std::vector<std::shared_ptr<selectMutipleBtnObject>> citysArray_;
};
