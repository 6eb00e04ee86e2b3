// The application in this process, on a device folder with the shipped bundle: the launch as the program runs it
// (AppDelegate's launch steps, the catalogue load, the home tab's first load and refresh) to the first rendered
// frame, each time with the property-list read cache emptied, and a tab switch from the tap on a tab button to
// the rendered frame.

#include "app/AppDelegate.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/ProcessReset_p.h"
#include "platform/host/CommandLine.h"
#include "platform/host/HostDevice.h"
#include "platform/host/Renderer.h"
#include "platform/host/ScriptRunner.h"
#include "platform/host/TouchSynthesizer.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationMain.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UITouch.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// A device folder with the contacts access granted, the built bundle as the main bundle, the virtual clock.
bool setUpDevice(const QTemporaryDir &device)
{
    QString error;
    const auto options = CommandLine::parse({QStringLiteral("--device"), device.path(), QStringLiteral("--contacts-access"),
                                             QStringLiteral("granted")},
                                            QProcessEnvironment::systemEnvironment(), &error);
    if (!options || !HostDevice::setUp(*options, &error))
        return false;
    NSBundlePrivate::setMainBundlePath(QStringLiteral(SORVANE_BUNDLE_DIR));
    NSRunLoop::mainRunLoop().useVirtualClock(true);
    return true;
}

bool launch()
{
    ProcessReset::reset(ProcessReset::Alerts);
    ProcessReset::reset(ProcessReset::Application);
    ProcessReset::reset(ProcessReset::RunLoop);
    UIApplication::startRuntime();
    const QString name = NSStringFromClass(ClassRegistry::registerClass<AppDelegate>(QStringLiteral("AppDelegate")));
    return UIApplicationLaunch(std::nullopt, name);
}

void tap(CGPoint point)
{
    TouchSynthesizer::release(TouchSynthesizer::press(point));
}

void BM_LaunchToFirstFrame(benchmark::State &state)
{
    QTemporaryDir device;
    if (!setUpDevice(device)) {
        state.SkipWithError("cannot set up the device folder");
        return;
    }
    Renderer renderer;
    for (auto _ : state) {
        // Each launch reads its files as a new process would (the files themselves stay in the page cache).
        state.PauseTiming();
        NSPropertyListSerialization::clearCache();
        state.ResumeTiming();
        if (!launch()) {
            state.SkipWithError("the launch failed");
            return;
        }
        ScriptRunner::settle();
        const QImage frame = renderer.renderScreen();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Home and number library by turns: the tap on the other tab's button, the run loop's turn and the frame.
void BM_TabSwitchTapToFrame(benchmark::State &state)
{
    QTemporaryDir device;
    if (!setUpDevice(device) || !launch()) {
        state.SkipWithError("cannot launch");
        return;
    }
    Renderer renderer;
    ScriptRunner::wait(1.0);
    const CGPoint home = CGPointMake(50, 543.5), library = CGPointMake(160, 543.5);
    // Both tabs loaded once, as a user who has visited them.
    tap(library);
    ScriptRunner::wait(1.0);
    tap(home);
    ScriptRunner::wait(1.0);
    bool onHome = true;
    for (auto _ : state) {
        tap(onHome ? library : home);
        onHome = !onHome;
        ScriptRunner::settle();
        const QImage frame = renderer.renderScreen();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_TabSwitchTapToFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
