// The three actions, the alerts' answers and the count label reset. The address book answers on the main queue
// after the action's own turn; what depends on its outcome runs in the completions.
#include "home/ZUHomePageViewController.h"

#include "home/DocumentFiles.h"
#include "home/ImportCounters.h"
#include "home/SandboxList.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSStringReaders.h"
#include "platform/foundation/Random.h"
#include "platform/ui/UILabel.h"

#include <QFile>
#include <QSet>

#include <limits>

namespace {

using Outcome = optionToPhoneBookObject::Outcome;

QString gotIt() { return QStringLiteral("我知道了"); }

// The import advice comes for counts above 50 while it was shown fewer than three times; the clearing
// confirmation while it was asked at most twice.
constexpr int kAdviceAbove = 50;
constexpr float kAdviceShownAtMost = 3.0f;
constexpr unsigned long kConfirmationsAtMost = 2;

// The import total raised by `added`, summed in 64 bits and held at the largest value.
PlistDictionary raisedTotal(PlistDictionary total, long long added)
{
    const long long before = NSStringReaders::longLongValue(total.stringForKey(DocumentFiles::phoneNumberKey()));
    const long long after =
        before > std::numeric_limits<long long>::max() - added ? std::numeric_limits<long long>::max() : before + added;
    total.setObject(PlistValue(QString::number(after)), DocumentFiles::phoneNumberKey());
    return total;
}

} // namespace

void ZUHomePageViewController::checkimportNumbersBeforeImportAddressBook(UIView &sender)
{
    if (importing_)
        return;
    if (NSStringReaders::intValue(countText()) > kAdviceAbove) {
        const float shown = ImportCounters::noticeOfImportNums();
        if (shown < kAdviceShownAtMost) {
            ImportCounters::setNoticeOfImportNums(shown + 1.0f);
            showAlert(QStringLiteral("建议您单次导入数量在50条以内"), QStringLiteral("重新输入"),
                      {QStringLiteral("继续导入")}, true, kImportAdviceTag);
            return;
        }
    }
    importAddressBook(&sender);
}

void ZUHomePageViewController::importAddressBook(UIView *)
{
    if (importing_)
        return;
    setButtonLooks(ButtonLooks::Import);
    if (!allDataDic_ || allDataDic_->isEmpty()) {
        showAlert(QStringLiteral("请先导入数据到沙盘..."), gotIt(), {}, false);
        return;
    }
    const QString text = countText();
    const QString badCount = QStringLiteral("请输入导入到通讯录的号码数量...");
    if (text.isEmpty()) {
        showAlert(badCount, gotIt(), {}, false);
        return;
    }
    // A negative count, widened with its sign and taken unsigned, is above any size.
    const int count = NSStringReaders::intValue(text);
    if (quint64(qint64(count)) > quint64(allDataDic_->count())) {
        showAlert(badCount, gotIt(), {}, false);
        return;
    }

    const QStringList family = familyNames();
    const QStringList taken = SandboxList::keys(allDataDic_, count);
    RVContactList contacts;
    contacts.reserve(size_t(taken.size()));
    for (const QString &number : taken) {
        // The first draw names the given name, the second the family name.
        const std::uint32_t givenDraw = Random::arc4random();
        const std::uint32_t familyDraw = Random::arc4random();
        const QString name = familyNameForDraw(family, familyDraw) + nameArray_.value(givenDraw % kGivenNameCount);
        contacts.push_back(RVContact::createWithAttributes({{QStringLiteral("firstName"), name},
                                                            {QStringLiteral("phone"), number}}));
    }

    if (auto homeInput = DocumentFiles::readDictionary(DocumentFiles::homeInputPath())) {
        homeInput->setObject(text, DocumentFiles::homeInputKey());
        DocumentFiles::writeDictionary(*homeInput, DocumentFiles::homeInputPath());
    }

    // Recorded before the address book is asked, so that a stop between its save and the sandbox list's rewrite
    // is settled on the next launch instead of leaving the numbers in both.
    PlistDictionary pending;
    for (const QString &number : taken)
        pending.setObject(PlistValue(number), number);
    if (!DocumentFiles::writeDictionary(pending, DocumentFiles::importPendingPath())) {
        showAddressBookFailure(Outcome::Failed, false);
        return;
    }

    importing_ = true;
    // The pending request holds the screen until the outcome has been handled.
    optionToPhoneBookObject::addContactsToAddressBook(
        std::move(contacts), [screen = self<ZUHomePageViewController>(), taken](Outcome outcome) {
            screen->finishImport(outcome, taken);
        });
}

void ZUHomePageViewController::finishImport(Outcome outcome, const QStringList &taken)
{
    importing_ = false;
    if (outcome != Outcome::Saved) {
        QFile::remove(DocumentFiles::importPendingPath());
        showAddressBookFailure(outcome, false);
        return;
    }
    showCustomToastViews(PlistValue(QStringLiteral("已成功导入通讯录")));

    // The file again, not the copy: numbers merged or filled while the address book worked stay.
    bool listSettled = true;
    if (std::optional<StringDictionary> list = SandboxList::load()) {
        SandboxList::removeKeys(*list, taken);
        listSettled = SandboxList::write(*list);
    }

    PlistDictionary total = raisedTotal(totleImportDic_.value_or(DocumentFiles::defaultTotleImport()), taken.size());
    totleImportDic_ = total;
    DocumentFiles::writeDictionary(total, DocumentFiles::totleImportPath());
    // A list that could not be rewritten still holds the numbers: the record stays to settle them later.
    if (listSettled)
        QFile::remove(DocumentFiles::importPendingPath());

    reloadShowData();
}

void ZUHomePageViewController::settlePendingImport()
{
    const std::optional<PlistDictionary> pending = DocumentFiles::readDictionary(DocumentFiles::importPendingPath());
    if (!pending) {
        // Missing, or damaged by a stop while it was written, before the address book was asked.
        QFile::remove(DocumentFiles::importPendingPath());
        return;
    }
    importing_ = true;
    const auto done = [screen = self<ZUHomePageViewController>()](Outcome) { screen->importing_ = false; };
    optionToPhoneBookObject::create()->getContactsFromAddressBookBlock(
        [screen = self<ZUHomePageViewController>(), pending = *pending](const RVContactList &contacts) {
            screen->importing_ = false;
            QSet<QString> inBook;
            for (const auto &contact : contacts) {
                if (contact->phone())
                    inBook.insert(*contact->phone());
            }
            QStringList imported;
            std::optional<StringDictionary> list = SandboxList::load();
            for (const QString &number : pending.allKeys()) {
                if (inBook.contains(number) && list && list->contains(number))
                    imported.append(number);
            }
            if (!imported.isEmpty()) {
                SandboxList::removeKeys(*list, imported);
                if (!SandboxList::write(*list))
                    return;
                const PlistDictionary total = raisedTotal(DocumentFiles::readDictionary(DocumentFiles::totleImportPath())
                                                              .value_or(DocumentFiles::defaultTotleImport()),
                                                          imported.size());
                // The screen's copy too: the refresh read the old total before the address book answered.
                screen->totleImportDic_ = total;
                DocumentFiles::writeDictionary(total, DocumentFiles::totleImportPath());
            }
            QFile::remove(DocumentFiles::importPendingPath());
            screen->reloadShowData();
        },
        done);
}

void ZUHomePageViewController::clearAddressBookInfo(UIView &)
{
    const long cleared = ImportCounters::clearAddressBook();
    if ((unsigned long)cleared > kConfirmationsAtMost) {
        emptyAddressBook(QStringLiteral("已清空通讯录"));
    } else {
        optionToPhoneBookObject::create()->getContactsFromAddressBookBlock(
            [screen = self<ZUHomePageViewController>(), cleared](const RVContactList &contacts) {
                if (contacts.empty()) {
                    screen->showCustomToastViews(PlistValue(QStringLiteral("当前通讯录为0")));
                    return;
                }
                ImportCounters::setClearAddressBook((unsigned long)cleared + 1);
                screen->showAlert(QStringLiteral("在清空前，请确认已备份个人通讯录 "), QStringLiteral("取消"),
                                  {QStringLiteral("确定清空")}, true);
            });
    }
    setButtonLooks(ButtonLooks::ClearAddressBook);
}

void ZUHomePageViewController::emptyAddressBook(const QString &doneToast)
{
    const auto screen = self<ZUHomePageViewController>();
    auto removed = [screen, doneToast](Outcome outcome) {
        if (outcome != Outcome::Saved) {
            screen->showAddressBookFailure(outcome, true);
            return;
        }
        screen->showCustomToastViews(PlistValue(doneToast));
        screen->reloadAddressbooks();
    };
    optionToPhoneBookObject::create()->getContactsFromAddressBookBlock(
        [removed](const RVContactList &contacts) { optionToPhoneBookObject::delContactsToAddressBook(contacts, removed); },
        removed);
}

void ZUHomePageViewController::clearSandBox(UIView &)
{
    setButtonLooks(ButtonLooks::ClearSandbox);
    if (std::optional<StringDictionary> list = SandboxList::load()) {
        SandboxList::empty(*list);
        SandboxList::write(*list);
    }
    const auto files = NSFileManager::defaultManager();
    if (files->fileExistsAtPath(DocumentFiles::numberXlsPath()))
        files->removeItemAtPath(DocumentFiles::numberXlsPath());
    if (beforeXLSDic_) {
        SandboxList::empty(*beforeXLSDic_);
        NSPropertyListSerialization::writeToFile(*beforeXLSDic_, DocumentFiles::contextNumberPath());
    }
    writeApplicationData(QStringLiteral("0"), DocumentFiles::totleNumbersName());
    showCustomToastViews(PlistValue(QStringLiteral("已清空沙盘")));
    reloadShowData();
}

void ZUHomePageViewController::clickedButtonAtIndex(UIAlertView &alertView, long buttonIndex)
{
    if (alertView.tag() == kImportAdviceTag) {
        if (buttonIndex == 1)
            importAddressBook(nullptr);
        return;
    }
    if (buttonIndex == 1)
        emptyAddressBook(QStringLiteral("已清空所有通讯录"));
}

void ZUHomePageViewController::reloadAddressbooks()
{
    if (CurrentAddresBookNum_)
        CurrentAddresBookNum_->setText(QStringLiteral("0"));
}

void ZUHomePageViewController::showAddressBookFailure(Outcome outcome, bool clearing)
{
    const QString what = clearing ? QStringLiteral("通讯录未能清空") : QStringLiteral("号码未能写入通讯录，仍保留在沙盘中");
    const QString message =
        outcome == Outcome::Refused
            ? what + QStringLiteral("：岚舟助手没有访问通讯录的权限。请在“设置-隐私-通讯录”中允许岚舟助手访问通讯录后再试。")
            : what + QStringLiteral("，请稍后再试。");
    showAlert(message, gotIt(), {}, false);
}

void ZUHomePageViewController::showAlert(const QString &message, const QString &cancel,
                                         const std::vector<QString> &others, bool delegated, long tag)
{
    std::weak_ptr<UIAlertViewDelegate> delegate;
    if (delegated)
        delegate = std::static_pointer_cast<UIAlertViewDelegate>(self<ZUHomePageViewController>());
    auto alert = UIAlertView::create(alertTitle(), message, delegate, cancel, others);
    alert->setTag(tag);
    alert->show();
}
