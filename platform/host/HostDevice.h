#pragma once
// The simulated phone's folder and what the platform reads of the device:
//
//   DEVICE/sorvane.lock                     locked (flock) by the program that runs on the folder
//   DEVICE/Library/AddressBook/             the address book's store
//   DEVICE/Library/Privacy.plist            stored permission answers
//   DEVICE/Containers/Sorvane/              the application's home directory (NSHomeDirectory)
//       Documents/  Library/Preferences/  tmp/

#include <QString>

class CommandLine;

class HostDevice {
public:
    // The lock file in the device folder.
    static constexpr QLatin1String kLockFileName{"sorvane.lock"};

    // DEVICE/Containers/Sorvane
    static QString homeDirectory(const QString &deviceDirectory);
    // Creates the folders that are missing, locks the device folder for the rest of the process (no other
    // process can lock it meanwhile: a second program on the folder fails here, "in use"), points the home
    // directory and the address book at the folders, sets the screen model and the system version, and applies
    // --contacts-access. false with a message on a fault.
    static bool setUp(const CommandLine &options, QString *error);
};
