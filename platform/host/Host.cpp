#include "platform/host/Host.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/host/HostDevice.h"
#include "platform/host/HostWindow.h"
#include "platform/host/PngFile.h"
#include "platform/host/Renderer.h"
#include "platform/host/ScriptRunner.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationMain.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

std::optional<CommandLine> Host::parseArguments(int argc, char **argv, int *exitCode)
{
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    QString error;
    auto options = CommandLine::parseArgv(arguments, QProcessEnvironment::systemEnvironment(), &error);
    if (!options) {
        std::fprintf(stderr, "sorvane: %s\n%s", qPrintable(error), qPrintable(CommandLine::usage()));
        *exitCode = kUsageExitCode;
        return std::nullopt;
    }
    if (options->mode == CommandLine::Mode::Help) {
        std::fputs(qPrintable(CommandLine::usage()), stdout);
        *exitCode = 0;
        return std::nullopt;
    }
    return options;
}

namespace {

// Whether the path is a folder of this user's own (not a link), made private (mode 0700) when it is not yet.
bool isOwnPrivateFolder(const QByteArray &path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 07777) == 0700 || ::chmod(path.constData(), 0700) == 0;
}

// Qt's runtime folder when the environment names none ($XDG_RUNTIME_DIR unset, as under su or in a container):
// TMP/sorvane-runtime-UID, private to this user, so that Qt does not warn that it picks one itself. Where that
// name is taken by another user, a new folder of a random name.
void provideRuntimeDirectory()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray temporary = QFile::encodeName(QDir::tempPath());
    const QByteArray folder = temporary + "/sorvane-runtime-" + QByteArray::number(::geteuid());
    if ((::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST) && isOwnPrivateFolder(folder)) {
        qputenv("XDG_RUNTIME_DIR", folder);
        return;
    }
    QByteArray fresh = temporary + "/sorvane-runtime-XXXXXX";
    if (::mkdtemp(fresh.data()))
        qputenv("XDG_RUNTIME_DIR", fresh);
}

} // namespace

std::unique_ptr<QGuiApplication> Host::createGuiApplication(int &argc, char **argv, const CommandLine &options)
{
    provideRuntimeDirectory();
    if (options.isHeadless()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
               qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "sorvane: no display to open the window on: use --script or --screenshot, or serve "
                             "the window over VNC with QT_QPA_PLATFORM=vnc (see README.md)\n");
        return nullptr;
    }
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return app;
}

bool Host::setUpDevice(const CommandLine &options)
{
    QString error;
    if (HostDevice::setUp(options, &error))
        return true;
    std::fprintf(stderr, "sorvane: %s\n", qPrintable(error));
    return false;
}

QTime Host::headlessClock()
{
    // Whole days drop out first: the run-loop time can pass the range of QTime::addSecs's int.
    return QTime(9, 41).addSecs(int(std::fmod(NSRunLoop::mainRunLoop().now(), 86400.0)));
}

HostLaunch Host::launchDelegate(const QString &delegateClassName)
{
    return [delegateClassName] {
        QString error;
        if (UIApplicationLaunch(std::nullopt, delegateClassName, {}, &error))
            return true;
        std::fprintf(stderr, "sorvane: cannot launch the application: %s\n", qPrintable(error));
        return false;
    };
}

int Host::runner(int argc, char **argv, const std::function<bool()> &launch)
{
    int status = 0;
    const auto options = parseArguments(argc, argv, &status);
    if (!options)
        return status;
    const auto gui = createGuiApplication(argc, argv, *options);
    if (!gui || !setUpDevice(*options))
        return 1;
    status = run(*options, launch);
    // The application's objects end here, while the platform's singletons they unregister from (notification
    // centre, run loop) still live; left to the static destructors they could outlive them.
    UIApplication::sharedApplication()->setDelegate(nullptr);
    return status;
}

void Host::installProcess()
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    UIApplicationSetRunner(&Host::runner);
}

int Host::run(const CommandLine &options, HostLaunch launch)
{
    UIApplication::startRuntime();
    switch (options.mode) {
    case CommandLine::Mode::Script: return runScript(options, launch);
    case CommandLine::Mode::Screenshot: return runScreenshot(options, launch);
    case CommandLine::Mode::Window:
    case CommandLine::Mode::Help: break;
    }
    return runWindow(options, launch);
}

int Host::runWindow(const CommandLine &options, HostLaunch launch)
{
    NSRunLoop::mainRunLoop().useVirtualClock(false);
    Renderer renderer;
    if (!launch())
        return 1;
    HostWindow window(renderer, options.zoom);
    window.show();
    window.tick();
    return QGuiApplication::exec();
}

int Host::runScript(const CommandLine &options, HostLaunch launch)
{
    NSRunLoop::mainRunLoop().useVirtualClock(true);
    Renderer renderer;
    renderer.setClock(&Host::headlessClock);
    if (!launch())
        return 1;
    return ScriptRunner(renderer).runFile(options.scriptFile);
}

int Host::runScreenshot(const CommandLine &options, HostLaunch launch)
{
    NSRunLoop::mainRunLoop().useVirtualClock(true);
    Renderer renderer;
    renderer.setClock(&Host::headlessClock);
    if (!launch())
        return 1;
    ScriptRunner::settle();
    ScriptRunner::wait(1.0);
    QString error;
    if (!PngFile::write(renderer.renderScreen(), options.screenshotFile, &error)) {
        std::fprintf(stderr, "sorvane: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
