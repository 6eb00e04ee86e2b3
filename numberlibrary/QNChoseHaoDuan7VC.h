#pragma once
// The seven-digit segment chooser: the chosen city and prefix, the city's segments that begin with the prefix as
// toggle buttons four to a row, a header with the custom segment field, and a bottom strip with the button
// "一键导入到沙盘" that fills the sandbox list with every number of the chosen segments.
//
// The selection (selectCodeArray) holds the segments to fill in the order they were chosen, duplicates allowed:
// a selected button appends its segment, a deselected one removes every equal entry, a valid typed segment is
// appended, and a completed fill empties it (and deselects every button).

#include "numberlibrary/QNCode7Cell.h"
#include "platform/foundation/PlistDictionary.h"
#include "platform/foundation/StringDictionary.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "uikit/YWViewController.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class UILabel;
class selectMutipleBtnObject;

class QNChoseHaoDuan7VC : public YWViewController,
                          public UITableViewDataSource,
                          public UITableViewDelegate,
                          public QNCode7CellDelegate,
                          public UITextFieldDelegate,
                          public UIAlertViewDelegate {
public:
    NS_CLASS_NAME(QNChoseHaoDuan7VC)

    static constexpr int kCodesPerRow = 4;
    static constexpr int kNumbersPerSegment = 10000;
    static constexpr int kSegmentLength = 7;

    // The base screen's step, the input record load, empty lists, getCodes(), createView().
    void viewDidLoad() override;
    // The segment items of the city and prefix, in the catalogue's order, all unselected, appended to codeArray.
    void getCodes();
    // Top bar, the chosen city and prefix, separator, table (0, 111, W, H − 206) and the bottom strip.
    void createView();
    // Each pops this screen, animated.
    void leftButtonClick();
    void rightButtonClick();

    long numberOfRowsInSection(UITableView &tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView &tableView,
                                                           const NSIndexPath &indexPath) override;
    double heightForRowAtIndexPath(UITableView &tableView, const NSIndexPath &indexPath) override;
    double heightForHeaderInSection(UITableView &tableView, long section) override;
    // Section 0: a new header with a new custom segment field, which becomes _userWriterField.
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView &tableView, long section) override;

    // Keeps the selection in step with the buttons.
    void selectCode(const std::shared_ptr<selectMutipleBtnObject> &item, const NSIndexPath &indexPath) override;

    // Sandbox fill (QNChoseHaoDuan7VC+Fill.cpp), the action of "一键导入到沙盘".
    void btnClick();
    // The answer to the advice for two or more segments: index 1 ("继续导入") completes the fill.
    void clickedButtonAtIndex(UIAlertView &alertView, long buttonIndex) override;

    // The custom segment field: at most seven characters, validated when editing ends.
    bool shouldChangeCharactersInRange(UITextField &textField, NSRange range, const QString &replacement) override;
    void textFieldDidEndEditing(UITextField &textField) override;
    bool textFieldShouldReturn(UITextField &textField) override;
    // A touch that reaches the screen ends the field's editing; it goes no further.
    void touchesBegan(const UITouchSet &touches, UIEvent *event) override;

    // Whether a typed text is a segment the fill takes: seven digits, "1" then one of 3, 4, 5, 7, 8.
    static bool isValidSegment(const QString &text);
    // The number of a segment with the suffix n: the segment followed by n on four digits.
    static QString numberOf(const QString &segment, int n);

    // Texts the fill shows.
    static QString alertTitle() { return QStringLiteral("温馨提示"); }
    static QString emptySelectionMessage() { return QStringLiteral("请先选中或输入一个号段..."); }
    static QString adviceMessage() { return QStringLiteral("建议您导入号段不要超过一个"); }
    static QString successMessage() { return QStringLiteral("恭喜您, 已经导入成功."); }
    static QString writeFailedMessage() { return QStringLiteral("号码未能保存到沙盘, 请检查存储空间后再试."); }
    static QString invalidSegmentToast() { return QStringLiteral("请输入正确的七位号段"); }

    const QString &sheng() const { return sheng_; }
    void setSheng(const QString &sheng) { sheng_ = sheng; }
    const QString &city() const { return city_; }
    void setCity(const QString &city) { city_ = city; }
    const QString &code() const { return code_; }
    void setCode(const QString &code) { code_ = code; }
    const std::shared_ptr<UILabel> &labelcode() const { return labelcode_; }
    const std::vector<std::shared_ptr<selectMutipleBtnObject>> &codeArray() const { return codeArray_; }
    const QStringList &selectCodeArray() const { return selectCodeArray_; }
    void setSelectCodeArray(const QStringList &selection) { selectCodeArray_ = selection; }
    const std::shared_ptr<UITextField> &userWriterField() const { return _userWriterField; }
    const PlistDictionary &beforeInputDic() const { return _beforeInputDic; }
    const std::shared_ptr<UITableView> &tableView() const { return tableView_; }

protected:
    friend class NSObject; // NSObject::make
    QNChoseHaoDuan7VC() = default;

private:
    // The input record: Documents/input.plist, else {"inputCount": "0"}.
    void loadInputRecord();
    // Writes plist as the sandbox list, then announces and reports; false when it could not be stored.
    bool completeFill();
    // After a completed fill: every item unselected and the rows on screen shown again, so no button looks
    // selected; the header and its field stay as they are.
    void resetSelectionLook();
    void showAlert(const QString &message, const QString &cancel, const std::vector<QString> &others,
                   bool answersHere);

    QString sheng_;
    QString city_;
    QString code_;
    std::shared_ptr<UILabel> labelcode_;
    std::vector<std::shared_ptr<selectMutipleBtnObject>> codeArray_;
    QStringList selectCodeArray_;
    std::shared_ptr<UITextField> _userWriterField;
    StringDictionary plist;
    PlistDictionary _beforeInputDic;
    std::shared_ptr<UITableView> tableView_;
};
