#pragma once
// The home screen: three counts (numbers waiting in the sandbox list, numbers imported in all, people in the
// address book), the count field and the three actions (import into the address book, clear the address book,
// clear the sandbox list). Its views, outlets and button actions come from the layout resource
// "ZUHomePageViewController" (a 640 x 1136-pixel screen) or "ZUHomePageViewController_4" (every other screen);
// the top bar with the refresh button "  刷 新" is built in code.
//
// The screen keeps in-memory copies of the sandbox list, the import total and the spreadsheet snapshot; the
// refresh (ZUHomePageViewController+Spreadsheet.cpp) merges Documents/Number.xls into the sandbox list, the actions
// (ZUHomePageViewController+Actions.cpp) change the address book and the files.
//
// The address book answers later on the main queue. An import changes the sandbox list, the import total and the
// counts only once the address book has stored the contacts; a clearing shows its toast and "0" only once the
// people are removed. A refusal or a failure shows an alert and changes nothing.

#include "home/ImportJournal.h"
#include "home/optionToPhoneBookObject.h"
#include "uikit/YWViewController.h"

#include "platform/foundation/PlistDictionary.h"
#include "platform/foundation/StringDictionary.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UITextField.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class UIButton;
class UILabel;

class ZUHomePageViewController : public YWViewController, public UITextFieldDelegate, public UIAlertViewDelegate {
public:
    NS_CLASS_NAME(ZUHomePageViewController)

    // Layout resources: the 640 x 1136-pixel screen's and every other screen's.
    static QString layoutName() { return QStringLiteral("ZUHomePageViewController"); }
    static QString smallLayoutName() { return QStringLiteral("ZUHomePageViewController_4"); }

    // The refresh button's title: two spaces, 刷, one space, 新.
    static QString refreshTitle() { return QStringLiteral("  刷 新"); }
    // "岚舟助手" followed by five U+0000 characters.
    static QString productTitle();
    // The given-name list: 430 names separated by single spaces.
    static QString givenNamesText();
    // The family-name list of the bundle ("first.txt", CR LF line ends): its pieces, a final empty piece dropped;
    // none when the file is missing or is not UTF-8.
    static QStringList familyNames();
    // The family name of a draw: entry draw mod 567 of a full list, draw mod the count of a shorter one, and
    // fallbackFamilyName() for an empty list.
    static QString familyNameForDraw(const QStringList &familyNames, std::uint32_t draw);
    static constexpr std::uint32_t kFamilyNameCount = 567;
    static constexpr std::uint32_t kGivenNameCount = 430;
    static QString fallbackFamilyName() { return QStringLiteral("王"); }

    // Alert texts.
    static QString alertTitle() { return QStringLiteral("温馨提示"); }
    static constexpr long kImportAdviceTag = 100;

    // The buttons' looks, by the action that ran last: its button shows its second image, the others their first.
    enum class ButtonLooks { Import, ClearAddressBook, ClearSandbox };
    void setButtonLooks(ButtonLooks looks);

    // -initWithNibName:bundle: — the base screen's initializer and nothing more.
    void initWithNibName(const std::optional<QString> &nibName, const NSBundle *bundle) override;
    LayoutConnections layoutConnections() override;

    // The load step: base step, "importSucess" observed with reloadShowData(), the given names, white
    // background, the people count asked for, grey captions, the remembered count text, the top bar.
    void viewDidLoad() override;
    // The refresh alone (the base screen's coming-into-view step does not run here).
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;
    // The top bar: product title, the disabled logo button on the left, "  刷 新" at (W - 68, 20, 60, 44) running
    // getSandboxInfo(); added above the layout resource's views.
    void initNavitionItem();
    // A touch ending on the screen's view (not on a control) hides the keyboard; it is not passed on.
    void touchesEnded(const UITouchSet &touches, UIEvent *event) override;
    // Nothing reads the field at the end of editing: every action reads it afresh.
    void textFieldDidEndEditing(UITextField &textField) override;

    // The refresh: the Context folder made when missing; the snapshot, the import total and the sandbox list
    // loaded; Documents/Number.xls read and, when its rows differ from the snapshot, merged into the sandbox list
    // and stored as the new snapshot; then reloadShowData().
    void getSandboxInfo();
    // The rows of a spreadsheet: first sheet, from row 2 on while column A is filled, key = column B's text, value =
    // column A's text, each cut at its first "."; a row without column B is passed over. Empty when the file is
    // missing or no workbook; the rows read so far when the workbook is damaged further in.
    static StringDictionary getXlsData(const QString &path);

    // The counter update: the sandbox list's size and the import total shown, the people count asked for, and
    // the sandbox list loaded again into the in-memory copy.
    void reloadShowData();

    // Actions (layout resource).
    // The count field's count; from 51 on, the import advice while it was shown fewer than three times.
    void checkimportNumbersBeforeImportAddressBook(UIView &sender);
    // The import: the checks, one contact per number with a generated name, the count text stored, the contacts
    // handed to the address book; once it stored them the toast, the numbers leave the sandbox list, the import
    // total grows and the counts update. A tap while an import waits for the address book does nothing.
    void importAddressBook(UIView *sender);
    // Empties the address book: at once from the fourth use that found people, after a confirmation before.
    void clearAddressBookInfo(UIView &sender);
    // Empties the sandbox list and the snapshot, deletes Number.xls, writes "0" to totle_numbersName.
    void clearSandBox(UIView &sender);
    void clickedButtonAtIndex(UIAlertView &alertView, long buttonIndex) override;
    // The address-book count label shows "0".
    void reloadAddressbooks();

    // The text-file writer and reader of the Documents folder (DocumentFiles).
    bool writeApplicationData(const QString &text, const QString &fileName);
    std::optional<QString> readApplicationData(const QString &fileName);

    // True from an import's hand-over to the address book until its outcome arrives.
    bool isImporting() const { return importing_; }

    // Outlets.
    const std::shared_ptr<UILabel> &grandImportLabel() const { return grandImportLabel_; }
    void setGrandImportLabel(std::shared_ptr<UILabel> label) { grandImportLabel_ = std::move(label); }
    const std::shared_ptr<UILabel> &totalLabel() const { return totalLabel_; }
    void setTotalLabel(std::shared_ptr<UILabel> label) { totalLabel_ = std::move(label); }
    const std::shared_ptr<UITextField> &thisTimeImportTextField() const { return thisTimeImportTextField_; }
    void setThisTimeImportTextField(std::shared_ptr<UITextField> field) { thisTimeImportTextField_ = std::move(field); }
    const std::shared_ptr<UIButton> &leftButton() const { return leftButton_; }
    void setLeftButton(std::shared_ptr<UIButton> button) { leftButton_ = std::move(button); }
    const std::shared_ptr<UIButton> &clearAddressbookBtn() const { return clearAddressbookBtn_; }
    void setClearAddressbookBtn(std::shared_ptr<UIButton> button) { clearAddressbookBtn_ = std::move(button); }
    const std::shared_ptr<UIButton> &addNewConnectInfoBtn() const { return addNewConnectInfoBtn_; }
    void setAddNewConnectInfoBtn(std::shared_ptr<UIButton> button) { addNewConnectInfoBtn_ = std::move(button); }
    const std::shared_ptr<UIButton> &clearSandboxBtn() const { return clearSandboxBtn_; }
    void setClearSandboxBtn(std::shared_ptr<UIButton> button) { clearSandboxBtn_ = std::move(button); }
    const std::shared_ptr<UILabel> &CurrentAddresBookNum() const { return CurrentAddresBookNum_; }
    void setCurrentAddresBookNum(std::shared_ptr<UILabel> label) { CurrentAddresBookNum_ = std::move(label); }
    // The seven captions, held weakly (the view tree holds them).
    std::shared_ptr<UILabel> totle1() const { return totle_[0].lock(); }
    std::shared_ptr<UILabel> totle2() const { return totle_[1].lock(); }
    std::shared_ptr<UILabel> totle3() const { return totle_[2].lock(); }
    std::shared_ptr<UILabel> totle4() const { return totle_[3].lock(); }
    std::shared_ptr<UILabel> totle5() const { return totle_[4].lock(); }
    std::shared_ptr<UILabel> totle6() const { return totle_[5].lock(); }
    std::shared_ptr<UILabel> totle7() const { return totle_[6].lock(); }

    // The shared state: the sandbox list copy, the import total {"phoneNumber": decimal text}, the spreadsheet
    // snapshot and the given names.
    const std::optional<StringDictionary> &allDataDic() const { return allDataDic_; }
    const std::optional<PlistDictionary> &totleImportDic() const { return totleImportDic_; }
    const std::optional<StringDictionary> &beforeXLSDic() const { return beforeXLSDic_; }
    const QStringList &nameArray() const { return nameArray_; }

protected:
    friend class NSObject; // NSObject::make
    ZUHomePageViewController() = default;

public:
    ~ZUHomePageViewController() override;

private:
    // The people count label follows the address book when it answers.
    void askPeopleCount();
    // The text of the count field, "" when there is none.
    QString countText() const;
    // The import's completion on the main queue: saved, the record is settled (the toast, or an alert when the
    // list or the total could not be written); not saved, the record is dropped and the failure alert shown.
    void finishImport(optionToPhoneBookObject::Outcome outcome, const ImportJournal::Record &record);
    // An import stopped after its record was written, or whose list or total could not be written, left
    // importPending.plist: it is settled against the address book at the launch and at each refresh. Imports
    // wait until then; without contacts access or with an unreadable address book the record stays.
    void settlePendingImport();
    void settleWithAddressBook(const ImportJournal::Record &record, const RVContactList &contacts);
    // Reads every person, then removes them; on Saved the toast and "0", else the failure alert.
    void emptyAddressBook(const QString &doneToast);
    // "温馨提示" with "我知道了": the contacts could not be written (imported or removed).
    void showAddressBookFailure(optionToPhoneBookObject::Outcome outcome, bool clearing);
    void showAlert(const QString &message, const QString &cancel, const std::vector<QString> &others, bool delegated,
                   long tag = 0);

    std::shared_ptr<UILabel> grandImportLabel_;
    std::shared_ptr<UILabel> totalLabel_;
    std::shared_ptr<UITextField> thisTimeImportTextField_;
    std::shared_ptr<UIButton> leftButton_;
    std::shared_ptr<UIButton> clearAddressbookBtn_;
    std::shared_ptr<UIButton> addNewConnectInfoBtn_;
    std::shared_ptr<UIButton> clearSandboxBtn_;
    std::shared_ptr<UILabel> CurrentAddresBookNum_;
    std::array<std::weak_ptr<UILabel>, 7> totle_;

    std::optional<StringDictionary> allDataDic_;
    std::optional<PlistDictionary> totleImportDic_;
    std::optional<StringDictionary> beforeXLSDic_;
    QStringList nameArray_;
    bool importing_ = false;
    bool settling_ = false;
};
