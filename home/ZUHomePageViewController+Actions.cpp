// The three actions, the alerts' answers and the count label reset. The address book answers on the main queue
// after the action's own turn; what depends on its outcome runs in the completions.
#include "home/ZUHomePageViewController.h"

#include "home/DocumentFiles.h"
#include "home/ImportCounters.h"
#include "home/ImportJournal.h"
#include "home/SandboxList.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSStringReaders.h"
#include "platform/foundation/Random.h"
#include "platform/ui/UILabel.h"

#include <QSet>


namespace {

using Outcome = optionToPhoneBookObject::Outcome;

QString gotIt() { return QStringLiteral("我知道了"); }

// The import advice comes for counts above 50 while it was shown fewer than three times; the clearing
// confirmation while it was asked at most twice.
constexpr int kAdviceAbove = 50;
constexpr float kAdviceShownAtMost = 3.0f;
constexpr unsigned long kConfirmationsAtMost = 2;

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
    // The numbers of an import not yet settled are still in the list: none are taken again before it is.
    if (ImportJournal::present()) {
        showAlert(QStringLiteral("上一次导入尚未完成核对，请点击“刷新”后再导入。"), gotIt(), {}, false);
        return;
    }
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

    // Recorded before the address book is asked, with the total it will make, so that a stop anywhere from the
    // save to the last write is settled on the next launch or refresh.
    const ImportJournal::Record record{
        taken, ImportJournal::raised(DocumentFiles::readTotleImport().stringForKey(DocumentFiles::phoneNumberKey()),
                                     taken.size())};
    if (!ImportJournal::write(record)) {
        showAddressBookFailure(Outcome::Failed, false);
        return;
    }

    importing_ = true;
    // The pending request holds the screen until the outcome has been handled.
    optionToPhoneBookObject::addContactsToAddressBook(
        std::move(contacts), [screen = self<ZUHomePageViewController>(), record](Outcome outcome) {
            screen->finishImport(outcome, record);
        });
}

void ZUHomePageViewController::finishImport(Outcome outcome, const ImportJournal::Record &record)
{
    importing_ = false;
    if (outcome != Outcome::Saved) {
        ImportJournal::remove();
        showAddressBookFailure(outcome, false);
        return;
    }
    // The file again, not the copy: numbers merged or filled while the address book worked stay.
    const ImportJournal::Settlement settled =
        ImportJournal::settle(record, QSet<QString>(record.numbers.begin(), record.numbers.end()));
    if (settled.outcome == ImportJournal::Outcome::Settled) {
        totleImportDic_ = settled.total;
        showCustomToastViews(PlistValue(QStringLiteral("已成功导入通讯录")));
    } else {
        showAlert(QStringLiteral("号码已写入通讯录，但沙盘未能更新（存储空间不足或无法写入）。空间足够后，"
                                 "下次点击“刷新”或启动时会自动更新沙盘。"),
                  gotIt(), {}, false);
    }
    reloadShowData();
}

void ZUHomePageViewController::settlePendingImport()
{
    if (settling_ || importing_ || !ImportJournal::present())
        return;
    const std::optional<ImportJournal::Record> record = ImportJournal::read();
    if (!record)
        return;
    importing_ = settling_ = true;
    const auto screen = self<ZUHomePageViewController>();
    // Without access, or with an address book that cannot be read, the record stays for a later refresh.
    const auto unsettled = [screen](Outcome) { screen->importing_ = screen->settling_ = false; };
    optionToPhoneBookObject::create()->getContactsFromAddressBookBlock(
        [screen, record = *record](const RVContactList &contacts) {
            screen->importing_ = screen->settling_ = false;
            screen->settleWithAddressBook(record, contacts);
            screen->reloadShowData();
        },
        unsettled);
}

void ZUHomePageViewController::settleWithAddressBook(const ImportJournal::Record &record,
                                                     const RVContactList &contacts)
{
    QSet<QString> inBook;
    for (const auto &contact : contacts) {
        if (contact->phone())
            inBook.insert(*contact->phone());
    }
    const ImportJournal::Settlement settled = ImportJournal::settle(record, inBook);
    // The screen's copy too: the refresh read the old total before the address book answered.
    if (settled.total)
        totleImportDic_ = settled.total;
    if (settled.outcome != ImportJournal::Outcome::Settled)
        qWarning("%s: the last import is not settled yet: the sandbox list or the total cannot be written",
                 qUtf8Printable(ImportJournal::path()));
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
            },
            [screen = self<ZUHomePageViewController>()](Outcome outcome) {
                if (outcome == Outcome::Failed)
                    screen->showAddressBookFailure(outcome, true);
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
        [screen, removed](const RVContactList &contacts) {
            // An import saved but not settled counts before its contacts go.
            if (!screen->importing_ && ImportJournal::present()) {
                if (const std::optional<ImportJournal::Record> record = ImportJournal::read())
                    screen->settleWithAddressBook(*record, contacts);
            }
            optionToPhoneBookObject::delContactsToAddressBook(contacts, removed);
        },
        removed);
}

void ZUHomePageViewController::clearSandBox(UIView &)
{
    setButtonLooks(ButtonLooks::ClearSandbox);
    // Nothing is deleted before the emptied list is stored: a failed write keeps the list and the spreadsheet.
    if (std::optional<StringDictionary> list = SandboxList::load()) {
        SandboxList::empty(*list);
        if (!SandboxList::write(*list)) {
            showAlert(QStringLiteral("沙盘未能清空（存储空间不足或无法写入），号码仍保留在沙盘中，请稍后再试。"), gotIt(),
                      {}, false);
            reloadShowData();
            return;
        }
    }
    const auto files = NSFileManager::defaultManager();
    if (files->fileExistsAtPath(DocumentFiles::numberXlsPath()) &&
        !files->removeItemAtPath(DocumentFiles::numberXlsPath())) {
        // The snapshot stays as it is, so the spreadsheet's rows are not merged again.
        showAlert(QStringLiteral("沙盘已清空，但表格文件 Number.xls 未能删除，请稍后再试。"), gotIt(), {}, false);
        reloadShowData();
        return;
    }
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
