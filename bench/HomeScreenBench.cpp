// The home screen's three timed roads, on a 320 x 568 screen with a sandbox list of 1,000,000 numbers and an
// address book of 50,000 people (SQLite in a temporary device folder, access granted):
//  - a refresh ("  刷 新") with an unchanged spreadsheet, until the people count is shown again (target 200 ms);
//  - an import of 50 numbers, from the tap on the import button to the updated counts, the address book's save
//    and the rewritten sandbox list included (target 400 ms);
//  - reading a spreadsheet of 65,535 rows (headings and 65,534 rows of a name and a number; target 300 ms).

#include "app/AppDelegate.h"
#include "home/DocumentFiles.h"
#include "home/SandboxList.h"
#include "home/ZUHomePageViewController.h"
#include "home/optionToPhoneBookObject.h"
#include "tests/home/ContactSheet.h"
#include "uikit/YWNavigationController.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kNumbers = 1000000;
constexpr int kPeople = 50000;

// The home screen shown in its tab's container over the large list and book; the first refresh has merged a
// small spreadsheet, so later refreshes find it unchanged.
struct HomeScreen {
    QTemporaryDir home;
    QTemporaryDir device;
    std::shared_ptr<AppDelegate> delegate = AppDelegate::create();
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUHomePageViewController> screen;

    HomeScreen()
    {
        NSRunLoop::mainRunLoop().useVirtualClock(true);
        NSBundlePrivate::setMainBundlePath(QString(SORVANE_BUNDLE_DIR));
        UIScreen::mainScreen()->setModel(QStringLiteral("iphone5"));
        UIDevice::currentDevice()->setSystemVersion(QStringLiteral("7.1"));
        UIApplication::sharedApplication()->setDelegate(delegate);
        NSSetHomeDirectory(home.path());
        ABSetDeviceDirectory(device.path());
        ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusAuthorized);

        NSFileManager::defaultManager()->createDirectoryAtPath(DocumentFiles::contextFolderPath(), true);
        StringDictionary list;
        list.reserve(kNumbers, 11L * kNumbers);
        for (int i = 0; i < kNumbers; ++i) {
            const QString number = QString::number(13000000000LL + i);
            list.setObject(number, number);
        }
        SandboxList::write(list);
        QFile::copy(QStringLiteral(SORVANE_SOURCE_DIR "/tests/fixtures/home/rows.xls"), DocumentFiles::numberXlsPath());

        RVContactList people;
        for (int i = 0; i < kPeople; ++i) {
            people.push_back(RVContact::createWithAttributes(
                {{"firstName", QStringLiteral("王浩云%1").arg(i % 200)},
                 {"phone", QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0'))}}));
        }
        optionToPhoneBookObject::addContactsToAddressBook1(people);

        screen = UIViewController::createWithNibName<ZUHomePageViewController>(ZUHomePageViewController::layoutName());
        window = UIWindow::create(UIScreen::mainScreen()->bounds());
        window->setRootViewController(
            UINavigationController::createWithRootViewController<YWNavigationController>(screen));
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        NSRunLoop::mainRunLoop().advance(0);
    }
    static HomeScreen &shared()
    {
        static HomeScreen home;
        return home;
    }
    QString peopleCount() const { return screen->CurrentAddresBookNum()->text().value_or(QString()); }
};

void BM_RefreshUnchangedSpreadsheet(benchmark::State &state)
{
    HomeScreen &home = HomeScreen::shared();
    for (auto _ : state) {
        home.screen->CurrentAddresBookNum()->setText(QString());
        home.screen->getSandboxInfo();
        NSRunLoop::mainRunLoop().advance(0); // the address book's answer reaches the label
        if (home.peopleCount().isEmpty())
            state.SkipWithError("the people count was not shown");
    }
    state.counters["numbers"] = double(SandboxList::size(home.screen->allDataDic()));
}
BENCHMARK(BM_RefreshUnchangedSpreadsheet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The same with the property-list read cache emptied first, as when the list was last read in another process:
// the refresh parses the 1,000,000-number file once.
void BM_RefreshUnchangedSpreadsheetColdCache(benchmark::State &state)
{
    HomeScreen &home = HomeScreen::shared();
    for (auto _ : state) {
        state.PauseTiming();
        NSPropertyListSerialization::clearCache();
        home.screen->CurrentAddresBookNum()->setText(QString());
        state.ResumeTiming();
        home.screen->getSandboxInfo();
        NSRunLoop::mainRunLoop().advance(0);
        if (home.peopleCount().isEmpty())
            state.SkipWithError("the people count was not shown");
    }
}
BENCHMARK(BM_RefreshUnchangedSpreadsheetColdCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ImportFifty(benchmark::State &state)
{
    HomeScreen &home = HomeScreen::shared();
    home.screen->thisTimeImportTextField()->setText(QStringLiteral("50"));
    for (auto _ : state) {
        const long before = SandboxList::size(home.screen->allDataDic());
        home.screen->checkimportNumbersBeforeImportAddressBook(*home.screen->addNewConnectInfoBtn());
        NSRunLoop::mainRunLoop().advance(0); // the save, the files and the counts, then the people count
        if (SandboxList::size(home.screen->allDataDic()) != before - 50 ||
            home.screen->totalLabel()->text() != QString::number(before - 50))
            state.SkipWithError("the import did not update the counts");
    }
}
BENCHMARK(BM_ImportFifty)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_ReadSpreadsheet65535Rows(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Number.xls"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(contactsheet::workbook(65534));
    file.close();
    for (auto _ : state) {
        const StringDictionary rows = ZUHomePageViewController::getXlsData(path);
        if (rows.count() != 65534)
            state.SkipWithError("rows lost");
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * 65534);
}
BENCHMARK(BM_ReadSpreadsheet65535Rows)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
