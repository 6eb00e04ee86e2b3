#include "platform/host/Host.h"

#include <clocale>

// The application the program runs, named by its delegate class. Until the application's start-up exists this is
// the host's test application (tests/hostapp).
static const char kDelegateClassName[] = "TestAppDelegate";

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    int status = 0;
    const auto options = Host::parseArguments(argc, argv, &status);
    if (!options)
        return status;
    const auto gui = Host::createGuiApplication(argc, argv, *options);
    if (!gui || !Host::setUpDevice(*options))
        return 1;
    return Host::run(*options, Host::launchDelegate(QString::fromLatin1(kDelegateClassName)));
}
