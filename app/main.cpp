#include "app/AppDelegate.h"

#include "platform/host/Host.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/UIApplicationMain.h"

int main(int argc, char **argv)
{
    // The window or the headless runner, by the command line, runs the application.
    Host::installProcess();
    return UIApplicationMain(argc, argv, std::nullopt,
                             NSStringFromClass(ClassRegistry::registerClass<AppDelegate>(QStringLiteral("AppDelegate"))));
}
