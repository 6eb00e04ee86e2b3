/*
 * Reads and writes the contacts permission answer kept in a device folder's privacy property list.
 * readAddressBookStatus maps the stored word to an ABAuthorizationStatus and falls back to
 * NotDetermined on any gap. writeAddressBookStatus reads the whole dictionary, changes only the
 * one key and writes it all back, so other settings survive.
 */
#include "platform/addressbook/ABPrivacySettings_p.h"

#include "platform/foundation/NSPropertyListSerialization.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kAddressBookKey = QStringLiteral("AddressBook");

} // namespace

namespace ABPrivacySettings {

QString path(const QString &deviceDirectory)
{
    return QDir(deviceDirectory).filePath(QStringLiteral("Library/Privacy.plist"));
}

ABAuthorizationStatus readAddressBookStatus(const QString &deviceDirectory)
{
    // No device folder means there is nowhere to look, which is treated like an absent file rather
    // than as an error.
    if (deviceDirectory.isEmpty())
        return kABAuthorizationStatusNotDetermined;
    const auto settings = NSPropertyListSerialization::dictionaryWithContentsOfFile(path(deviceDirectory));
    if (!settings)
        return kABAuthorizationStatusNotDetermined;
    const std::optional<QString> answer = settings->stringForKey(kAddressBookKey);
    // Comparing the optional with a string is false when the key is absent or holds some other
    // value, so such answers fall through to NotDetermined.
    if (answer == QLatin1String("granted"))
        return kABAuthorizationStatusAuthorized;
    if (answer == QLatin1String("denied"))
        return kABAuthorizationStatusDenied;
    if (answer == QLatin1String("restricted"))
        return kABAuthorizationStatusRestricted;
    return kABAuthorizationStatusNotDetermined;
}

bool writeAddressBookStatus(const QString &deviceDirectory, ABAuthorizationStatus status, ABError *error)
{
    if (deviceDirectory.isEmpty()) {
        ABSetError(error, kABOperationNotPermittedByStoreError, QStringLiteral("no device folder is set"));
        return false;
    }
    const QString file = path(deviceDirectory);
    auto read = NSPropertyListSerialization::dictionaryWithContentsOfFile(file);
    // An existing file that cannot be read is only warned about; the write below starts from an
    // empty dictionary and overwrites it.
    if (!read && QFileInfo::exists(file))
        qWarning("AddressBook: %s is not a property list of settings; it is replaced by a new one",
                 qUtf8Printable(file));
    PlistDictionary settings = read.value_or(PlistDictionary());
    switch (status) {
    case kABAuthorizationStatusNotDetermined:
        // With no key to remove, returning here skips creating the folder and rewriting the file.
        if (!settings.contains(kAddressBookKey))
            return true;
        settings.removeObjectForKey(kAddressBookKey);
        break;
    case kABAuthorizationStatusAuthorized:
        settings.setObject(QStringLiteral("granted"), kAddressBookKey);
        break;
    case kABAuthorizationStatusDenied:
        settings.setObject(QStringLiteral("denied"), kAddressBookKey);
        break;
    case kABAuthorizationStatusRestricted:
        settings.setObject(QStringLiteral("restricted"), kAddressBookKey);
        break;
    }
    const QString folder = QFileInfo(file).absolutePath();
    // mkpath creates the Library folder when it is missing and also succeeds when it already
    // exists.
    if (!QDir().mkpath(folder) || !NSPropertyListSerialization::writeToFile(settings, file)) {
        ABSetError(error, kABOperationNotPermittedByStoreError, QStringLiteral("cannot write %1").arg(file));
        return false;
    }
    return true;
}

} // namespace ABPrivacySettings
