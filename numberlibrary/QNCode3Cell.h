#pragma once
// A row of the three-digit segment chooser: the carrier label at the left (shown on the carrier's first row
// only) and up to five prefix buttons in fixed slots. A tapped button reports its prefix and the row's index
// path to the delegate.

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UITableViewCell.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class UIButton;
class UILabel;

class QNCode3CellDelegate {
public:
    virtual ~QNCode3CellDelegate() = default;
    virtual void selectcode(const QString &code, const NSIndexPath &indexPath) = 0;
};

class QNCode3Cell : public UITableViewCell {
public:
    NS_CLASS_NAME(QNCode3Cell)

    static constexpr int kButtonCount = 5;

    // The base initializer, then createView().
    void initWithStyle(UITableViewCellStyle style, const std::optional<QString> &reuseIdentifier) override;
    // Nothing: cells are built in code.
    void awakeFromNib() override {}
    // The hidden carrier label (0, 18, 64, 20) and five buttons (88 + i × (W − 112) / 5, 18, (W − 112) / 5, 20).
    void createView();
    // Shows button i with prefix i for each given prefix and hides the rest; the label reads "carrier:" and shows
    // on row 0 only (indexPath is set before the content).
    void setContent(const QStringList &codes, const QString &mobileStyle);
    // Tells the delegate the prefix at the button's tag and the row.
    void btnClick(UIButton &button);

    static double slotX(int i, double screenWidth);
    static double slotWidth(double screenWidth);

    const NSIndexPath &indexPath() const { return indexPath_; }
    void setIndexPath(const NSIndexPath &indexPath) { indexPath_ = indexPath; }
    std::shared_ptr<QNCode3CellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QNCode3CellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<std::shared_ptr<UIButton>> &btnArray() const { return btnArray_; }
    const QStringList &codesArray() const { return codesArray_; }
    const std::shared_ptr<UILabel> &leftLabel() const { return leftLabel_; }

protected:
    friend class NSObject; // NSObject::make
    QNCode3Cell() = default;

private:
    NSIndexPath indexPath_;
    std::weak_ptr<QNCode3CellDelegate> delegate_;
    std::vector<std::shared_ptr<UIButton>> btnArray_;
    QStringList codesArray_;
    std::shared_ptr<UILabel> leftLabel_;
};
