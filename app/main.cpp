#include "app/AppDelegate.h"

#include "platform/host/Host.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/UIApplicationMain.h"

#include <clocale>

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    // The window or the headless runner, by the command line, runs the application.
    UIApplicationSetRunner(&Host::runner);
    return UIApplicationMain(argc, argv, std::nullopt,
                             NSStringFromClass(ClassRegistry::registerClass<AppDelegate>(QStringLiteral("AppDelegate"))));
}
