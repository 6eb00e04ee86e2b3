#pragma once
// The application's entry (UIApplicationMain), split in two for the hosts: the launch — the delegate made from
// its class name, set on the shared application and sent didFinishLaunchingWithOptions — and the run of the main
// run loop afterwards, which belongs to the host (the window, or the headless script runner).

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// Makes the delegate: the class registered under delegateClassName (ClassRegistry), which must be an
// application delegate; sets it on UIApplication::sharedApplication() and sends it didFinishLaunchingWithOptions.
// principalClassName must be nil or "UIApplication" (the one application class there is). False, with *error
// set, when a class is unknown or of the wrong kind; nothing is launched then.
bool UIApplicationLaunch(const std::optional<QString> &principalClassName, const QString &delegateClassName,
                         const QVariantMap &launchOptions = {}, QString *error = nullptr);

// What UIApplicationMain runs: the host's main, given the arguments and the launch step (which it calls once it
// has set up the screen, the clock and the device); its result is the process's exit code.
using UIApplicationRunner = std::function<int(int argc, char **argv, const std::function<bool()> &launch)>;
// Installs the host's runner; an empty runner restores the default, which launches and then runs the main run
// loop on the real clock for ever.
void UIApplicationSetRunner(UIApplicationRunner runner);

// UIApplicationMain(argc, argv, principalClassName, delegateClassName): hands the arguments and the launch step
// to the runner. A launch that fails makes the default runner return 1 with the reason on standard error.
int UIApplicationMain(int argc, char **argv, const std::optional<QString> &principalClassName,
                      const std::optional<QString> &delegateClassName);
