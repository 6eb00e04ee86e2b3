#pragma once
// The simulated phone's folder and what the platform reads of the device:
//
//   DEVICE/Library/AddressBook/             the address book's store
//   DEVICE/Library/Privacy.plist            stored permission answers
//   DEVICE/Containers/Sorvane/              the application's home directory (NSHomeDirectory)
//       Documents/  Library/Preferences/  tmp/

#include <QString>

class CommandLine;

class HostDevice {
public:
    // DEVICE/Containers/Sorvane
    static QString homeDirectory(const QString &deviceDirectory);
    // Creates the folders that are missing, points the home directory and the address book at them, sets the
    // screen model and the system version, and applies --contacts-access. false with a message on a fault.
    static bool setUp(const CommandLine &options, QString *error);
};
