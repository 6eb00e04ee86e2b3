// The host's test program: the same command line as `sorvane`, running the small test application. The host's
// own tests (tests/platform/host, the scripts in tests/e2e/hostapp) drive it.

#include "TestAppDelegate.h"

#include "platform/host/Host.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/UIApplicationMain.h"

int main(int argc, char **argv)
{
    Host::installProcess();
    return UIApplicationMain(
        argc, argv, std::nullopt,
        NSStringFromClass(ClassRegistry::registerClass<TestAppDelegate>(QStringLiteral("TestAppDelegate"))));
}
