#include "platform/host/HostDevice.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/host/CommandLine.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIScreen.h"

#include <QDir>
#include <QFileInfo>

QString HostDevice::homeDirectory(const QString &deviceDirectory)
{
    return QDir(deviceDirectory).filePath(QStringLiteral("Containers/Sorvane"));
}

bool HostDevice::setUp(const CommandLine &options, QString *error)
{
    const QString device = options.deviceDirectory;
    const QString home = homeDirectory(device);
    const QStringList folders{
        device,
        device + QStringLiteral("/Library/AddressBook"),
        home + QStringLiteral("/Documents"),
        home + QStringLiteral("/Library/Preferences"),
        home + QStringLiteral("/tmp"),
    };
    for (const QString &folder : folders) {
        const QFileInfo info(folder);
        if (info.exists() && !info.isDir()) {
            *error = QStringLiteral("cannot use the device folder: %1 is not a folder").arg(folder);
            return false;
        }
        if (!QDir().mkpath(folder)) {
            *error = QStringLiteral("cannot create the folder %1").arg(folder);
            return false;
        }
    }
    NSSetHomeDirectory(home);
    ABSetDeviceDirectory(device);
    UIScreen::mainScreen()->configure({options.model.width, options.model.height}, options.model.scale);
    UIDevice::currentDevice()->setSystemVersion(options.systemVersion);

    ABAuthorizationStatus status = kABAuthorizationStatusNotDetermined;
    switch (options.contactsAccess) {
    case CommandLine::ContactsAccess::Keep: return true;
    case CommandLine::ContactsAccess::Ask: status = kABAuthorizationStatusNotDetermined; break;
    case CommandLine::ContactsAccess::Granted: status = kABAuthorizationStatusAuthorized; break;
    case CommandLine::ContactsAccess::Denied: status = kABAuthorizationStatusDenied; break;
    }
    ABError abError;
    if (!ABAddressBookSetAuthorizationStatus(status, &abError)) {
        *error = QStringLiteral("cannot store the contacts access answer in %1/Library/Privacy.plist: %2")
                     .arg(device, abError.description);
        return false;
    }
    return true;
}
