#include "platform/host/HostDevice.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/host/CommandLine.h"
#include "platform/host/ScriptParser.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIScreen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Creates the folder and its missing parents; 0, or the errno of the step that failed.
int makeFolders(const QString &folder)
{
    const QByteArray full = QFile::encodeName(QDir::cleanPath(folder));
    for (qsizetype i = 1; i <= full.size(); ++i) {
        if (i < full.size() && full[i] != '/')
            continue;
        const QByteArray prefix = full.left(i);
        if (::mkdir(prefix.constData(), 0777) == 0)
            continue;
        const int fault = errno;
        struct stat st;
        if (::stat(prefix.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        return fault == EEXIST ? ENOTDIR : fault;
    }
    return 0;
}

// The device folder whose lock this process holds, and the descriptor that holds it. The descriptor stays open
// until the process ends; the kernel drops the lock on any exit. Close-on-exec: a helper program started later
// does not carry the lock.
struct HeldLock {
    QString device;
    int fd = -1;
};

HeldLock &heldLock()
{
    static HeldLock lock;
    return lock;
}

// An exclusive flock on DEVICE/sorvane.lock, taken without waiting.
bool lockDevice(const QString &device, QString *error)
{
    HeldLock &held = heldLock();
    if (held.fd >= 0 && held.device == device)
        return true;
    const QString shown = ScriptParser::quoted(device);
    const QByteArray lockFile = QFile::encodeName(device + QLatin1Char('/') + HostDevice::kLockFileName);
    int fd = ::open(lockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // A folder this user cannot write into: the lock file made there before, else the folder itself (where no
        // one can make the file, every program locks the folder).
        fd = ::open(lockFile.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT)
            fd = ::open(QFile::encodeName(device).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) {
        *error = QStringLiteral("cannot lock the device folder %1: %2").arg(shown, reason(errno));
        return false;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        const int fault = errno;
        ::close(fd);
        *error = fault == EWOULDBLOCK
                     ? QStringLiteral("the device folder %1 is in use: another sorvane runs on it").arg(shown)
                     : QStringLiteral("cannot lock the device folder %1: %2").arg(shown, reason(fault));
        return false;
    }
    if (held.fd >= 0)
        ::close(held.fd);
    held = {device, fd};
    return true;
}

} // namespace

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
        if (const int fault = makeFolders(folder)) {
            *error = QStringLiteral("cannot create the folder %1: %2").arg(ScriptParser::quoted(folder), reason(fault));
            return false;
        }
        // Nothing in the folder is touched before its lock is held.
        if (folder == device && !lockDevice(device, error))
            return false;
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
