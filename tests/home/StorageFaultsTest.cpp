// The home screen when storage fails: damaged or odd files, a full or read-only disk, an address book that cannot
// be read, a spreadsheet reader that cannot run, and a stop between any two writes of an import. Each case breaks
// a device, launches the screen and checks what the user sees and what the files hold afterwards.
#include "HomeScreenTestCase.h"

#include "../support/TmpfsMount.h"

#include "home/ImportCounters.h"
#include "home/ImportJournal.h"

#include "platform/addressbook/ABStore_p.h"
#include "platform/foundation/NSBundle_p.h"

#include <QDir>

#include <sqlite3.h>

#include <functional>

namespace {

// number(i) adds i to this first number, so number(0) is 13800000000. numberRange(from, to)
// includes from and excludes to, so numberRange(0, 10) is ten consecutive numbers.
constexpr qint64 kFirst = 13800000000;

QString number(int i) { return QString::number(kFirst + i); }

QStringList numberRange(int from, int to)
{
    QStringList list;
    for (int i = from; i < to; ++i)
        list.append(number(i));
    return list;
}

QStringList g_warnings;

// Every message except debug and info is kept, so cases can check what a failing layer reported.
// SetUp installs the handler and TearDown restores the previous one.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(message);
}

class StorageFaultsTest;

struct Fault {
    const char *name;
    std::function<void(StorageFaultsTest &)> run;
};

// Lets googletest show a fault by its name.
void PrintTo(const Fault &fault, std::ostream *os) { *os << fault.name; }

// The free helpers and the Fault lambdas take the fixture by reference, so the using declarations
// lift protected HomeScreenTestCase members into the public interface for them.
class StorageFaultsTest : public HomeScreenTestCase, public ::testing::WithParamInterface<Fault> {
public:
    using HomeScreenTestCase::alert;
    using HomeScreenTestCase::alertMessage;
    using HomeScreenTestCase::countLabel;
    using HomeScreenTestCase::hasToast;
    using HomeScreenTestCase::numbers;
    using HomeScreenTestCase::people;
    using HomeScreenTestCase::sandboxSize;
    using HomeScreenTestCase::seedPeople;
    using HomeScreenTestCase::setAccess;
    using HomeScreenTestCase::settle;
    using HomeScreenTestCase::sizeLabel;
    using HomeScreenTestCase::storedTotal;
    using HomeScreenTestCase::tapTitled;
    using HomeScreenTestCase::totalLabel;
    using HomeScreenTestCase::writeSandbox;

    void SetUp() override
    {
        HomeScreenTestCase::SetUp();
        // The bundle is pointed at the built bundle folder. A short busy timeout keeps a locked
        // address book from holding up a case.
        NSBundlePrivate::setMainBundlePath(QStringLiteral(SORVANE_BUNDLE_DIR));
        ABStore::setBusyTimeout(50);
        g_warnings.clear();
        previousHandler_ = qInstallMessageHandler(collectWarnings);
        QDir().mkpath(at(QStringLiteral("Documents/Context")));
    }
    void TearDown() override
    {
        // The message handler, the mount and the address book lock are undone before the base
        // TearDown runs.
        qInstallMessageHandler(previousHandler_);
        mount_.reset();
        if (lock_)
            sqlite3_close(lock_);
        NSBundlePrivate::setMainBundlePath(std::nullopt);
        HomeScreenTestCase::TearDown();
    }

    // The screen as a new launch of the program finds the device.
    void launch()
    {
        // Alerts are reset on each launch, so an alert seen afterwards comes from that launch;
        // expectKeptAside relies on this to check it is told once.
        ProcessReset::reset(ProcessReset::Alerts);
        showOn("iphone5");
    }
    void refresh()
    {
        // The refresh title is trimmed before it is matched against the button titles.
        tapTitled(ZUHomePageViewController::refreshTitle().trimmed());
        settle();
    }
    void importWith(int count)
    {
        typeCount(QString::number(count));
        tapTitled(QStringLiteral("导入通讯录"));
        settle();
    }
    void dismissAlerts()
    {
        // Answers with the first button until no alert is shown.
        while (alert())
            answerAlert(0);
    }

    static void writeRaw(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        // A short write fails the case, so no case runs on a file that holds only part of the
        // bytes.
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray readRaw(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as an empty QByteArray.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeTotal(const char *total)
    {
        // The total is stored as a string value under the phone-number key.
        ASSERT_TRUE(DocumentFiles::writeDictionary(PlistDictionary{{DocumentFiles::phoneNumberKey(), PlistValue(total)}},
                                                   DocumentFiles::totleImportPath()));
    }
    static QStringList sandboxKeys() { return SandboxList::keys(SandboxList::load()); }
    static QStringList phones()
    {
        QStringList all;
        // Collects the number of every phone of every person, in people() order.
        for (const Person &p : people()) {
            for (const auto &phone : p.phones)
                all.append(phone.second);
        }
        return all;
    }
    // Saves the numbers to the address book as an import does.
    static void saveToAddressBook(const QStringList &numbers)
    {
        RVContactList contacts;
        for (const QString &n : numbers)
            contacts.push_back(RVContact::createWithAttributes(
                {{QStringLiteral("firstName"), QStringLiteral("赵一")}, {QStringLiteral("phone"), n}}));
        // Each number becomes a contact with one first name and one phone, and the save must
        // report Saved.
        ASSERT_EQ(optionToPhoneBookObject::addContactsToAddressBook1(contacts), optionToPhoneBookObject::Outcome::Saved);
    }
    bool warned(const char *part) const
    {
        for (const QString &w : g_warnings) {
            if (w.contains(QLatin1String(part)))
                return true;
        }
        return false;
    }

    // Mounts a tmpfs over the home directory's folder; false (and the test skipped) where that is not allowed.
    bool mountOver(const QString &relative, long long bytes)
    {
        // A failed mount keeps its reason in skipReason_, which the test body reads after run() in
        // order to skip.
        QDir().mkpath(at(relative));
        mount_ = std::make_unique<TmpfsMount>(at(relative), bytes);
        if (!*mount_) {
            skipReason_ = mount_->reason();
            mount_.reset();
            return false;
        }
        // The context folder is made again because the new mount hides whatever was under the
        // path.
        QDir().mkpath(at(QStringLiteral("Documents/Context")));
        return true;
    }
    TmpfsMount &mount() { return *mount_; }

    // Another process's hold on the address book: an exclusive lock that keeps readers out too.
    void lockAddressBook()
    {
        // Exclusive locking mode keeps a lock after a write transaction. The table creation forces
        // a write so the lock is taken, and the final BEGIN EXCLUSIVE holds it until TearDown
        // closes lock_.
        ASSERT_EQ(sqlite3_open(ABAddressBookStorePath().toUtf8().constData(), &lock_), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(lock_, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                                      "CREATE TABLE IF NOT EXISTS held(x); COMMIT; BEGIN EXCLUSIVE;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(lock_);
    }
    static void setAddressBookVersion(int version)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(ABAddressBookStorePath().toUtf8().constData(), &db), SQLITE_OK);
        // Sets SQLite's user_version header field on the address book store.
        const QByteArray sql = "PRAGMA user_version = " + QByteArray::number(version);
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    static void damageAddressBook()
    {
        const QString store = ABAddressBookStorePath();
        // The WAL and shared-memory files go first, so only the overwritten main file is left to
        // open.
        QFile::remove(store + QStringLiteral("-wal"));
        QFile::remove(store + QStringLiteral("-shm"));
        writeRaw(store, QByteArray(8192, 'x'));
    }

    QString skipReason_;

private:
    QtMessageHandler previousHandler_ = nullptr;
    std::unique_ptr<TmpfsMount> mount_;
    sqlite3 *lock_ = nullptr;
};

// The name a damaged file is kept under: its path with .damaged appended.
QString damagedCopy(const QString &path) { return path + QStringLiteral(".damaged"); }

// A list whose second value is an integer rather than a string, and whose keys are not in numeric
// order, so the case can check that file order is kept.
const char kListWithAnInteger[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>13800000002</key>
	<string>13800000002</string>
	<key>13800000000</key>
	<integer>1</integer>
	<key>13800000001</key>
	<string>张三</string>
</dict>
</plist>
)";

// A list, the total and the counts after the launch that a damaged file of the Context folder meets: the file is
// kept whole under a new name and the alert names it, once.
void expectKeptAside(StorageFaultsTest &t, const QString &path, const QByteArray &bytes)
{
    // The alert must name the aside copy, and the copy must hold the original bytes.
    ASSERT_TRUE(t.alert());
    EXPECT_TRUE(t.alertMessage()->contains(QFileInfo(damagedCopy(path)).fileName()))
        << t.alertMessage()->toStdString();
    EXPECT_EQ(StorageFaultsTest::readRaw(damagedCopy(path)), bytes);
    t.dismissAlerts();
    // Launching again after the alerts are dismissed must neither report the file again nor change
    // the aside copy.
    t.launch();
    EXPECT_FALSE(t.alert()) << "told once";
    EXPECT_EQ(StorageFaultsTest::readRaw(damagedCopy(path)), bytes);
}

// An import of 10 of 40 numbers over a total of 5, stopped after `writes` of its steps: the record, the address
// book's save, the list, the total. Two launches then settle it once.
void stopAfter(StorageFaultsTest &t, int writes)
{
    // The import's writes are replayed in order, up to `writes`: 1 writes only the record, 2 also
    // saves the 10 contacts, 3 also removes them from the list, and 4 also writes the total, 15 =
    // 5 + 10.
    StorageFaultsTest::writeSandbox(StorageFaultsTest::numbers(40));
    StorageFaultsTest::writeTotal("5");
    const QStringList taken = numberRange(0, 10);
    ASSERT_TRUE(ImportJournal::write({taken, QStringLiteral("15")}));
    if (writes >= 2)
        StorageFaultsTest::saveToAddressBook(taken);
    if (writes >= 3) {
        StringDictionary list = *SandboxList::load();
        SandboxList::removeKeys(list, taken);
        ASSERT_TRUE(SandboxList::write(list));
    }
    if (writes >= 4)
        StorageFaultsTest::writeTotal("15");

    for (int launch = 0; launch < 2; ++launch) {
        t.launch();
        EXPECT_FALSE(ImportJournal::present());
        // Once the save has happened (writes >= 2), settling completes the import whatever
        // followed: 30 numbers left, total 15 and the 10 contacts. Before the save it drops the
        // record: all 40 numbers, total 5 and no contacts.
        const bool saved = writes >= 2;
        EXPECT_EQ(StorageFaultsTest::sandboxKeys(), numberRange(saved ? 10 : 0, 40));
        EXPECT_EQ(StorageFaultsTest::storedTotal(), saved ? QStringLiteral("15") : QStringLiteral("5"));
        EXPECT_EQ(t.totalLabel(), saved ? QStringLiteral("15") : QStringLiteral("5"));
        EXPECT_EQ(StorageFaultsTest::phones(), saved ? taken : QStringList());
        EXPECT_FALSE(t.alert());
    }
    // A further import of 5 adds to the settled total: 15 + 5 = 20, or 5 + 5 = 10 when nothing was
    // saved.
    t.importWith(5);
    EXPECT_EQ(StorageFaultsTest::storedTotal(), writes >= 2 ? QStringLiteral("20") : QStringLiteral("10"));
}

// The address book broken after a launch that found 3 people, with an import's record waiting: the record stays,
// the count keeps its text, the clearing says the address book cannot be reached, and standard error names why.
void unreachableAddressBook(StorageFaultsTest &t, const std::function<void()> &breakIt, const char *cause)
{
    StorageFaultsTest::seedPeople(3);
    StorageFaultsTest::writeSandbox(StorageFaultsTest::numbers(40));
    t.launch();
    // The count is read while the address book still answers, so the later check shows the label
    // keeps its old text.
    ASSERT_EQ(t.countLabel(), QStringLiteral("3"));
    breakIt();
    ASSERT_TRUE(ImportJournal::write({numberRange(0, 10), QStringLiteral("10")}));
    // After breakIt the refresh cannot read the address book, so the record stays, the list keeps
    // 40 and the warnings must contain cause.
    t.refresh();
    EXPECT_TRUE(ImportJournal::present());
    EXPECT_EQ(StorageFaultsTest::sandboxSize(), 40);
    EXPECT_EQ(t.countLabel(), QStringLiteral("3"));
    EXPECT_TRUE(t.warned(cause)) << g_warnings.join(QLatin1Char('\n')).toStdString();

    t.launch();
    EXPECT_TRUE(ImportJournal::present());
    // Asked first while the confirmation was shown at most twice, at once after that.
    for (const unsigned long confirmed : {0ul, 3ul}) {
        // Both counter values must end in the failure alert with neither success toast, and the
        // record must outlive both attempts.
        ImportCounters::setClearAddressBook(confirmed);
        t.tapTitled(QStringLiteral("清空通讯录"));
        StorageFaultsTest::settle();
        ASSERT_TRUE(t.alert()) << confirmed;
        EXPECT_EQ(t.alertMessage(), QStringLiteral("通讯录未能清空，请稍后再试。"));
        EXPECT_FALSE(t.hasToast(QStringLiteral("当前通讯录为0")));
        EXPECT_FALSE(t.hasToast(QStringLiteral("已清空所有通讯录")));
        t.dismissAlerts();
    }
    EXPECT_TRUE(ImportJournal::present());
}

// The sandbox cleared after the disk broke: the failure alert and no toast; the list and Number.xls stay.
void clearOnABrokenDisk(StorageFaultsTest &t, const std::function<void(TmpfsMount &)> &breakIt)
{
    // A 4 MiB tmpfs over Documents; where mounting is refused the case returns and the test body
    // skips it.
    if (!t.mountOver(QStringLiteral("Documents"), 4 << 20))
        return;
    StorageFaultsTest::writeSandbox(StorageFaultsTest::numbers(40));
    // The spreadsheet need not be valid, since only its survival is checked.
    StorageFaultsTest::writeRaw(DocumentFiles::numberXlsPath(), "not a workbook");
    t.launch();
    breakIt(t.mount());
    t.tapTitled(QStringLiteral("清空沙盘"));
    StorageFaultsTest::settle();
    EXPECT_FALSE(t.hasToast(QStringLiteral("已清空沙盘")));
    ASSERT_TRUE(t.alert());
    EXPECT_TRUE(t.alertMessage()->contains(QStringLiteral("沙盘未能清空")));
    EXPECT_EQ(StorageFaultsTest::sandboxSize(), 40);
    EXPECT_EQ(t.sizeLabel(), QStringLiteral("40"));
    EXPECT_TRUE(QFile::exists(DocumentFiles::numberXlsPath()));
}

const Fault kFaults[] = {
    {"a value of another kind in the sandbox list",
     [](StorageFaultsTest &t) {
         // The file reads as a list of 3 with no alert. An import of 2 takes the first two keys in
         // file order, number(2) then number(0), and leaves number(1). No aside copy is made.
         StorageFaultsTest::writeRaw(SandboxList::path(), kListWithAnInteger);
         t.launch();
         EXPECT_FALSE(t.alert());
         EXPECT_EQ(t.sizeLabel(), QStringLiteral("3"));
         t.importWith(2);
         EXPECT_EQ(StorageFaultsTest::phones(), (QStringList{number(2), number(0)})) << "keys in file order";
         EXPECT_EQ(StorageFaultsTest::sandboxKeys(), QStringList{number(1)});
         EXPECT_FALSE(QFile::exists(damagedCopy(SandboxList::path())));
     }},
    {"a sandbox list cut short",
     [](StorageFaultsTest &t) {
         StorageFaultsTest::writeSandbox(StorageFaultsTest::numbers(100));
         // The first 1000 bytes of a 100-number list end partway through the document, so it no
         // longer parses and the size label shows 0.
         const QByteArray cut = StorageFaultsTest::readRaw(SandboxList::path()).left(1000);
         StorageFaultsTest::writeRaw(SandboxList::path(), cut);
         t.launch();
         EXPECT_EQ(t.sizeLabel(), QStringLiteral("0"));
         expectKeptAside(t, SandboxList::path(), cut);
     }},
    {"a sandbox list whose root is an array",
     [](StorageFaultsTest &t) {
         const QByteArray array = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>"
                                  "<string>13800000000</string></array>\n</plist>\n";
         StorageFaultsTest::writeRaw(SandboxList::path(), array);
         t.launch();
         expectKeptAside(t, SandboxList::path(), array);
     }},
    {"a damaged import total",
     [](StorageFaultsTest &t) {
         StorageFaultsTest::writeSandbox(StorageFaultsTest::numbers(10));
         // A total file cut off inside its value: the label shows 0, and a later import of 4
         // starts the total from 0.
         StorageFaultsTest::writeRaw(DocumentFiles::totleImportPath(), "<plist><dict><key>phoneNumber</key><str");
         t.launch();
         EXPECT_EQ(t.totalLabel(), QStringLiteral("0"));
         expectKeptAside(t, DocumentFiles::totleImportPath(), "<plist><dict><key>phoneNumber</key><str");
         t.importWith(4);
         EXPECT_EQ(StorageFaultsTest::storedTotal(), QStringLiteral("4"));
     }},
    {"clearing the sandbox on a read-only disk",
     [](StorageFaultsTest &t) {
         // remountReadOnly must succeed, or the case would clear the sandbox on a writable disk.
         clearOnABrokenDisk(t, [](TmpfsMount &disk) { ASSERT_TRUE(disk.remountReadOnly()); });
     }},
    {"clearing the sandbox on a full disk",
     [](StorageFaultsTest &t) {
         clearOnABrokenDisk(t, [](TmpfsMount &disk) { disk.fill(QStringLiteral("filler"), 0); });
     }},
    {"an import on a nearly full disk",
     [](StorageFaultsTest &t) {
         if (!t.mountOver(QStringLiteral("Documents/Context"), 4 << 20))
             return;
         // 20000 numbers make the list large enough that a second copy of it does not fit in the
         // room left by the filler.
         StorageFaultsTest::writeSandbox(StorageFaultsTest::numbers(20000));
         StorageFaultsTest::writeTotal("5");
         t.launch();
         // Room for the record and the total, not for a second copy of the list.
         const QString filler = t.mount().fill(QStringLiteral("filler"), 64 << 10);
         // The 10 contacts are saved, but the list cannot be rewritten. The alert says the numbers
         // went into the address book, the total stays 5 and the record is left.
         t.importWith(10);
         EXPECT_FALSE(t.hasToast(QStringLiteral("已成功导入通讯录")));
         ASSERT_TRUE(t.alert());
         EXPECT_TRUE(t.alertMessage()->contains(QStringLiteral("号码已写入通讯录")));
         t.dismissAlerts();
         EXPECT_EQ(StorageFaultsTest::phones(), numberRange(0, 10));
         EXPECT_EQ(StorageFaultsTest::storedTotal(), QStringLiteral("5"));
         EXPECT_TRUE(ImportJournal::present());

         // With the record still there, a second import is turned away and takes nothing.
         t.importWith(10);
         EXPECT_EQ(StorageFaultsTest::people().size(), 10u) << "the held numbers are not taken again";
         ASSERT_TRUE(t.alert());
         EXPECT_TRUE(t.alertMessage()->contains(QStringLiteral("上一次导入尚未完成")));
         t.dismissAlerts();

         // Launching while still full leaves the record. Once the filler is removed, a refresh
         // settles it: 20000 − 10 = 19990 numbers left, number(9) gone, and a total of 5 + 10 =
         // 15.
         t.launch();
         EXPECT_TRUE(ImportJournal::present()) << "still no room";
         EXPECT_EQ(StorageFaultsTest::storedTotal(), QStringLiteral("5"));
         QFile::remove(filler);
         t.refresh();
         EXPECT_FALSE(ImportJournal::present());
         EXPECT_EQ(StorageFaultsTest::sandboxSize(), 19990);
         EXPECT_FALSE(SandboxList::load()->contains(number(9)));
         EXPECT_EQ(StorageFaultsTest::storedTotal(), QStringLiteral("15"));
         EXPECT_EQ(t.totalLabel(), QStringLiteral("15"));
         EXPECT_EQ(StorageFaultsTest::people().size(), 10u);
     }},
    {"an import while an earlier one waits for contacts access",
     [](StorageFaultsTest &t) {
         StorageFaultsTest::writeSandbox(StorageFaultsTest::numbers(40));
         ASSERT_TRUE(ImportJournal::write({numberRange(0, 10), QStringLiteral("10")}));
         // The record's exact bytes are kept, so the check below also catches a rewrite with the
         // same content.
         const QByteArray record = StorageFaultsTest::readRaw(ImportJournal::path());
         StorageFaultsTest::setAccess(kABAuthorizationStatusDenied);
         t.launch();
         t.importWith(5);
         ASSERT_TRUE(t.alert());
         EXPECT_TRUE(t.alertMessage()->contains(QStringLiteral("上一次导入尚未完成")));
         EXPECT_EQ(StorageFaultsTest::readRaw(ImportJournal::path()), record) << "neither overwritten nor deleted";
         EXPECT_EQ(StorageFaultsTest::sandboxSize(), 40);
     }},
    {"an address book locked by another process",
     [](StorageFaultsTest &t) { unreachableAddressBook(t, [&t] { t.lockAddressBook(); }, "locked"); }},
    {"a damaged address book",
     [](StorageFaultsTest &t) {
         unreachableAddressBook(t, [] { StorageFaultsTest::damageAddressBook(); }, "not a database");
     }},
    {"an address book written by a newer version",
     [](StorageFaultsTest &t) {
         unreachableAddressBook(t, [] { StorageFaultsTest::setAddressBookVersion(99); }, "newer version");
     }},
    {"a spreadsheet reader missing from the bundle",
     [](StorageFaultsTest &t) {
         StorageFaultsTest::writeSandbox(StorageFaultsTest::numbers(5));
         StorageFaultsTest::writeRaw(DocumentFiles::numberXlsPath(), "a workbook the reader would read");
         const StringDictionary snapshot{{QStringLiteral("13900000000"), QStringLiteral("王五")}};
         ASSERT_TRUE(NSPropertyListSerialization::writeToFile(snapshot, DocumentFiles::contextNumberPath()));
         const QByteArray before = StorageFaultsTest::readRaw(DocumentFiles::contextNumberPath());
         // The bundle without its reader.
         const QTemporaryDir bundle;
         const QDir shipped(QStringLiteral(SORVANE_BUNDLE_DIR));
         for (const QString &name : shipped.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
             if (name != QStringLiteral("sorvane-xls"))
                 QFile::link(shipped.filePath(name), bundle.filePath(name));
         }
         NSBundlePrivate::setMainBundlePath(bundle.path());
         t.launch();
         t.refresh();
         EXPECT_EQ(StorageFaultsTest::readRaw(DocumentFiles::contextNumberPath()), before);
         EXPECT_EQ(StorageFaultsTest::sandboxSize(), 5);
         EXPECT_TRUE(t.warned("reader failed")) << g_warnings.join(QLatin1Char('\n')).toStdString();
     }},
    {"a stop after the import's record", [](StorageFaultsTest &t) { stopAfter(t, 1); }},
    {"a stop after the address book's save", [](StorageFaultsTest &t) { stopAfter(t, 2); }},
    {"a stop after the sandbox list's rewrite", [](StorageFaultsTest &t) { stopAfter(t, 3); }},
    {"a stop after the total's write", [](StorageFaultsTest &t) { stopAfter(t, 4); }},
};

TEST_P(StorageFaultsTest, NothingIsLostDoubledOrReportedWrongly)
{
    GetParam().run(*this);
    // A case whose mount could not be made returns from run() with skipReason_ set. The skip is
    // issued here because GTEST_SKIP inside a helper only returns from that helper.
    if (!skipReason_.isEmpty())
        GTEST_SKIP() << skipReason_.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faults, StorageFaultsTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault> &info) {
                             std::string name;
                             // Every character of the fault name that is not a letter or digit
                             // becomes an underscore, the only other character googletest accepts
                             // in test names.
                             for (const char *c = info.param.name; *c; ++c)
                                 name += std::isalnum((unsigned char)*c) ? *c : '_';
                             return name;
                         });

} // namespace
