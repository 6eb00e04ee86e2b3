#pragma once
// Internal hooks of the address book shared by its files and its tests.

#include "platform/addressbook/ABAddressBook.h"

// The remembered access answer is read again from the device folder on next use.
void abForgetLoadedAuthorization();

// Drops every access request in flight (a prompt that was never answered), the injected prompt and the
// remembered answer; for tests that each use a fresh device folder.
void abResetAccessForTesting();
