/*
 * Implements UIApplicationMain. It builds a launch step that creates the delegate from its class
 * name and sends it didFinishLaunchingWithOptions. It starts the runtime, then hands the launch
 * step to the installed runner or to a default runner. The default runner launches and then runs
 * the main run loop forever. UIApplicationLaunch checks the principal class name and the delegate
 * class, and reports each failure through an error string.
 */
#include "UIApplicationMain.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/UIApplication.h"

#include <cstdio>

namespace {

UIApplicationRunner &installedRunner()
{
    // A function-local static, so the runner exists on first use; it stays an empty std::function
    // until a host installs one.
    static UIApplicationRunner runner;
    return runner;
}

int defaultRunner(int, char **, const std::function<bool()> &launch)
{
    // A failed launch exits with 1. Otherwise the loop never returns, running the main run loop
    // one turn at a time with runOnce(1.0).
    if (!launch())
        return 1;
    for (;;)
        NSRunLoop::mainRunLoop().runOnce(1.0);
}

} // namespace

bool UIApplicationLaunch(const std::optional<QString> &principalClassName, const QString &delegateClassName,
                         const QVariantMap &launchOptions, QString *error)
{
    // With a null error the messages go to scratch, so the checks below can always write *error.
    QString scratch;
    if (!error)
        error = &scratch;
    // A missing name is accepted; a given name must be exactly "UIApplication".
    if (principalClassName && *principalClassName != u"UIApplication") {
        *error = QStringLiteral("unsupported application class \"%1\": only UIApplication exists").arg(*principalClassName);
        return false;
    }
    const NSClass *cls = NSClassFromString(delegateClassName);
    if (!cls || !cls->canCreate()) {
        *error = QStringLiteral("no class \"%1\" can be made by name: register it with ClassRegistry").arg(delegateClassName);
        return false;
    }
    // The cast is null when the created object is not a UIApplicationDelegate.
    auto delegate = std::dynamic_pointer_cast<UIApplicationDelegate>(cls->create());
    if (!delegate) {
        *error = QStringLiteral("class \"%1\" is not an application delegate").arg(delegateClassName);
        return false;
    }
    const auto &application = UIApplication::sharedApplication();
    application->setDelegate(delegate);
    // The delegate's return value is ignored, so the launch succeeds whatever the delegate
    // returns.
    delegate->didFinishLaunchingWithOptions(*application, launchOptions);
    error->clear();
    return true;
}

void UIApplicationSetRunner(UIApplicationRunner runner)
{
    installedRunner() = std::move(runner);
}

int UIApplicationMain(int argc, char **argv, const std::optional<QString> &principalClassName,
                      const std::optional<QString> &delegateClassName)
{
    const bool hasPrincipal = principalClassName.has_value();
    const QString principal = principalClassName.value_or(QString());
    const bool hasDelegate = delegateClassName.has_value();
    const QString delegateName = delegateClassName.value_or(QString());
    // Captures copies, so the runner can call the step later without the caller's optionals.
    auto launch = [hasPrincipal, principal, hasDelegate, delegateName] {
        // This preset message is the one printed when no delegate class was given, because the &&
        // then skips UIApplicationLaunch.
        QString error = QStringLiteral("no application delegate class given");
        const bool ok = hasDelegate && UIApplicationLaunch(hasPrincipal ? std::optional<QString>(principal) : std::nullopt,
                                                           delegateName, {}, &error);
        if (!ok)
            std::fprintf(stderr, "UIApplicationMain: %s\n", qPrintable(error));
        return ok;
    };
    // The runtime starts before the runner, so the layout observer is in place before the launch
    // and the first turn.
    UIApplication::startRuntime();
    const UIApplicationRunner &runner = installedRunner();
    return runner ? runner(argc, argv, launch) : defaultRunner(argc, argv, launch);
}
