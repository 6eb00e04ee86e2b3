#pragma once
// The stored contacts answer in DEVICE/Library/Privacy.plist: a dictionary whose key "AddressBook" holds
// "granted", "denied" or "restricted"; no key means no answer yet. Other keys are kept as they are.

#include "platform/addressbook/ABAddressBook.h"

#include <QString>

namespace ABPrivacySettings {

QString path(const QString &deviceDirectory);
// kABAuthorizationStatusNotDetermined when the file, the key or a known value is missing.
ABAuthorizationStatus readAddressBookStatus(const QString &deviceDirectory);
// NotDetermined removes the key. false, with *error, when the file cannot be written.
bool writeAddressBookStatus(const QString &deviceDirectory, ABAuthorizationStatus status, ABError *error);

} // namespace ABPrivacySettings
