// The number library's three timed roads, on the build's catalogue and a 320 × 568 screen at scale 2:
//  - a fill of one segment into a sandbox list of 1,000,000 numbers, from the tap on "一键导入到沙盘" to the
//    success alert, with the home screen's counter update inside the "importSucess" post (target 300 ms);
//  - opening the seven-digit chooser of the city and prefix with the most segments, from the tap on the prefix
//    to the first rendered frame (target 100 ms);
//  - opening the region chooser: the screen made, loaded, laid out and rendered once (target 100 ms).

#include "app/AppDelegate.h"
#include "home/DocumentFiles.h"
#include "home/ImportSucessNotification.h"
#include "home/SandboxList.h"
#include "home/ZUHomePageViewController.h"
#include "numberlibrary/QNChoseHaoDuan7VC.h"
#include "numberlibrary/QNChoseHaoDuanVC.h"
#include "numberlibrary/QNCode3Cell.h"
#include "numberlibrary/QNSearchCodeVC.h"
#include "numberlibrary/SegmentCatalogue.h"
#include "uikit/YWNavigationController.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/ProcessReset_p.h"
#include "platform/host/Renderer.h"
#include "platform/host/TouchSynthesizer.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITouch.h"
#include "platform/ui/UIWindow.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <clocale>
#include <map>
#include <optional>

namespace {

// The process's application: the delegate with the build's catalogue, a fresh home directory, the virtual clock.
struct Application {
    QTemporaryDir home;
    std::shared_ptr<AppDelegate> delegate = AppDelegate::create();

    Application()
    {
        NSRunLoop::mainRunLoop().useVirtualClock(true);
        NSBundlePrivate::setMainBundlePath(QString(SORVANE_BUNDLE_DIR));
        UIScreen::mainScreen()->setModel(QStringLiteral("iphone5"));
        UIDevice::currentDevice()->setSystemVersion(QStringLiteral("7.1"));
        NSSetHomeDirectory(home.path());
        NSFileManager::defaultManager()->createDirectoryAtPath(DocumentFiles::contextFolderPath(), true);
        UIApplication::sharedApplication()->setDelegate(delegate);
        delegate->initData();
    }
    static Application &shared()
    {
        static Application application;
        return application;
    }
};

// A window showing `root` in a navigation container, as the number-library tab holds it.
struct Tab {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;

    explicit Tab(const std::shared_ptr<UIViewController> &root)
    {
        window = UIWindow::create(UIScreen::mainScreen()->bounds());
        navigation = UINavigationController::createWithRootViewController<YWNavigationController>(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        UIApplication::sharedApplication()->layoutWindows();
    }
    ~Tab()
    {
        if (window)
            window->setHidden(true);
    }
};

void tapView(const UIView &view)
{
    const CGRect r = view.convertRectToView(view.bounds(), nullptr);
    const CGPoint centre = CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    TouchSynthesizer::release(TouchSynthesizer::press(centre));
}

// The city and prefix whose seven-digit chooser lists the most segments.
struct Busiest {
    QString province, city, prefix;
    long segments = 0;
};

Busiest busiestCityAndPrefix(const StringDictionary &segments)
{
    std::map<std::pair<QString, QString>, long> counts;
    for (auto it = segments.begin(); it != segments.end(); ++it)
        ++counts[{it.value(), it.key().left(3)}];
    Busiest best;
    for (const auto &[key, n] : counts) {
        if (n <= best.segments)
            continue;
        const qsizetype dash = key.first.indexOf(QLatin1Char('-'));
        best = {key.first.left(dash), key.first.mid(dash + 1), key.second, n};
    }
    return best;
}

// 1,000,000 numbers: segments 1380000-1380099 with every suffix, as fills add them.
StringDictionary millionNumbers()
{
    StringDictionary list;
    list.reserve(1000000);
    for (long long n = 13800000000LL; n < 13800000000LL + 1000000; ++n) {
        const QString number = QString::number(n);
        list.setObject(number, number);
    }
    return list;
}

// The home screen as the first tab holds it, shown once (its refresh ran), observing "importSucess": inside the
// post it re-reads the sandbox list and the import total, shows the counts and asks the address book for its
// count (answered later on the main queue).
struct HomeTab {
    QTemporaryDir device;
    std::shared_ptr<ZUHomePageViewController> screen;
    std::optional<Tab> tab;

    HomeTab()
    {
        ABSetDeviceDirectory(device.path());
        ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusAuthorized);
        screen = UIViewController::createWithNibName<ZUHomePageViewController>(ZUHomePageViewController::layoutName());
        tab.emplace(screen);
        NSRunLoop::mainRunLoop().advance(1.0);
    }
    QString shownCount() const { return screen->totalLabel() ? screen->totalLabel()->text().value_or(QString()) : QString(); }
};

void fillOneSegment(benchmark::State &state, bool coldReadCache)
{
    Application::shared();
    const StringDictionary before = millionNumbers();
    SandboxList::write(before);
    HomeTab home;

    auto screen = UIViewController::create<QNChoseHaoDuan7VC>();
    screen->setSheng(QStringLiteral("北京市"));
    screen->setCity(QStringLiteral("北京市"));
    screen->setCode(QStringLiteral("139"));
    Tab tab(screen);
    const auto strip = screen->view()->subviews().back();
    const auto fill = std::dynamic_pointer_cast<UIButton>(strip->subviews().back());

    for (auto _ : state) {
        state.PauseTiming();
        ProcessReset::reset(ProcessReset::Alerts);
        SandboxList::write(before);
        if (coldReadCache)
            NSPropertyListSerialization::clearCache();
        screen->setSelectCodeArray({QStringLiteral("1390000")});
        state.ResumeTiming();

        tapView(*fill);

        state.PauseTiming();
        NSRunLoop::mainRunLoop().advance(0);
        const auto alerts = UIAlertView::visibleAlerts();
        if (alerts.empty() || alerts.front()->message() != QNChoseHaoDuan7VC::successMessage()) {
            state.SkipWithError("no success alert");
            return;
        }
        state.ResumeTiming();
    }
    ProcessReset::reset(ProcessReset::Alerts);
    state.SetLabel(("home screen shows " + home.shownCount()).toStdString());
}

// The home screen (and so the reader's cache) has read the list earlier in the process, as at launch.
void BM_FillOneSegmentIntoMillion(benchmark::State &state) { fillOneSegment(state, false); }
BENCHMARK(BM_FillOneSegmentIntoMillion)->Unit(benchmark::kMillisecond)->Iterations(10);

// The list read from its file: nothing in the process has read it since it was written by someone else.
void BM_FillOneSegmentIntoMillionColdRead(benchmark::State &state) { fillOneSegment(state, true); }
BENCHMARK(BM_FillOneSegmentIntoMillionColdRead)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenBusiestSevenDigitChooser(benchmark::State &state)
{
    Application &application = Application::shared();
    const Busiest busiest = busiestCityAndPrefix(*application.delegate->haoDuan7Dic());

    auto three = UIViewController::create<QNChoseHaoDuanVC>();
    three->setShengName(busiest.province);
    three->setCityName(busiest.city);
    Tab tab(three);
    Renderer renderer;
    renderer.renderScreen();

    // The prefix's button on screen.
    std::shared_ptr<UIButton> button;
    const auto table = std::dynamic_pointer_cast<UITableView>(three->view()->subviews()[4]);
    for (const auto &c : table->visibleCells())
        for (const auto &b : std::static_pointer_cast<QNCode3Cell>(c)->btnArray())
            if (!b->isHidden() && b->titleForState(UIControlStateNormal) == busiest.prefix)
                button = b;
    if (!button) {
        state.SkipWithError("the busiest prefix is not on the first screen");
        return;
    }

    size_t items = 0;
    for (auto _ : state) {
        tapView(*button);
        NSRunLoop::mainRunLoop().runPending();
        UIApplication::sharedApplication()->layoutWindows();
        benchmark::DoNotOptimize(renderer.renderScreen().constBits());

        state.PauseTiming();
        const auto seven = std::dynamic_pointer_cast<QNChoseHaoDuan7VC>(tab.navigation->topViewController());
        if (!seven) {
            state.SkipWithError("the seven-digit chooser was not pushed");
            return;
        }
        items = seven->codeArray().size();
        NSRunLoop::mainRunLoop().advance(1.0);
        tab.navigation->popViewControllerAnimated(false);
        NSRunLoop::mainRunLoop().advance(1.0);
        UIApplication::sharedApplication()->layoutWindows();
        state.ResumeTiming();
    }
    state.counters["segments"] = double(items);
    state.SetLabel((busiest.province + " " + busiest.city + " " + busiest.prefix).toStdString());
}
BENCHMARK(BM_OpenBusiestSevenDigitChooser)->Unit(benchmark::kMillisecond);

void BM_OpenRegionChooser(benchmark::State &state)
{
    Application::shared();
    Renderer renderer;
    std::optional<Tab> tab;
    for (auto _ : state) {
        tab.emplace(UIViewController::create<QNSearchCodeVC>());
        benchmark::DoNotOptimize(renderer.renderScreen().constBits());
        state.PauseTiming();
        tab.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenRegionChooser)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    setlocale(LC_ALL, "");
    setlocale(LC_NUMERIC, "C");
    UIApplication::startRuntime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
