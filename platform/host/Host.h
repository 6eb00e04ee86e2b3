#pragma once
// The program's steps, for main(): the command line, the GUI application, the device, and the three ways to run
// (the window, a script, a screenshot). A HostLaunch starts the application (its delegate's
// didFinishLaunchingWithOptions) once the device, the screen and the clock are set up; the host then runs the
// loop. Host::runner has the shape of a UIApplicationRunner, for a main() that calls UIApplicationMain.

#include "platform/host/CommandLine.h"

#include <QGuiApplication>

#include <functional>
#include <memory>
#include <optional>

// Starts the application; false (after reporting why on stderr) when it could not.
using HostLaunch = std::function<bool()>;

class Host {
public:
    // Exit codes besides 0 and 1.
    static constexpr int kUsageExitCode = 2;

    // Parses the arguments; prints the usage for --help (exit 0) or the fault (exit 2) and returns nothing then.
    static std::optional<CommandLine> parseArguments(int argc, char **argv, int *exitCode);
    // The GUI application: on the offscreen platform when headless (whatever QT_QPA_PLATFORM says), on the
    // window system's otherwise. Numbers are formatted in the C locale afterwards (Qt resets LC_NUMERIC).
    // Nothing, after saying so on stderr, when the window is asked for and there is no display to show it on.
    // Without $XDG_RUNTIME_DIR, Qt gets a runtime folder private to the user (TMP/sorvane-runtime-UID).
    static std::unique_ptr<QGuiApplication> createGuiApplication(int &argc, char **argv, const CommandLine &options);
    // HostDevice::setUp, reporting a fault on stderr.
    static bool setUpDevice(const CommandLine &options);

    // A launch that makes the application's delegate from its registered class name (UIApplicationLaunch).
    static HostLaunch launchDelegate(const QString &delegateClassName);

    // The mode the options ask for.
    static int run(const CommandLine &options, HostLaunch launch);
    // The window on the real clock; returns when it closes.
    static int runWindow(const CommandLine &options, HostLaunch launch);
    // Headless, virtual clock: the script's steps; 0 when all passed, 1 otherwise (see ScriptRunner::runFile).
    static int runScript(const CommandLine &options, HostLaunch launch);
    // Headless, virtual clock: launch, 1 s of run-loop time, the screen saved as PNG.
    static int runScreenshot(const CommandLine &options, HostLaunch launch);

    // Everything main() does after installProcess: parse, GUI application, device, then run with the launch.
    static int runner(int argc, char **argv, const std::function<bool()> &launch);
    // What a program's main() does before UIApplicationMain: the user's locale with numbers in the C locale, and
    // Host::runner installed as the application's runner.
    static void installProcess();

    // The status bar's time in headless runs: 09:41 plus the run loop's virtual time.
    static QTime headlessClock();
};
