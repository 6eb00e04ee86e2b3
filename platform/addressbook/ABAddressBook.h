#pragma once
// The device's address book: handles on the SQLite store at DEVICE/Library/AddressBook/AddressBook.sqlitedb,
// whose additions, removals and record changes are pending until ABAddressBookSave stores them in one
// transaction, and the contacts access request.
//
// Several handles (in one process or several) may use the store at once; each has its own connection. A handle
// and the records read through it are used by one thread at a time.
//
// Visibility: ABAddressBookCopyArrayOfAllPeople, ABAddressBookGetPersonCount and
// ABAddressBookGetPersonWithRecordID read the store as it is now, without the people removed through the same
// handle and with that handle's unsaved changes to stored people; people added through the handle appear only
// once a save has given them their record ids, as on the phone.
//
// Access: reads give nothing and saves fail with kABOperationNotPermittedByUserError unless contacts access is
// authorized; while it is denied or restricted no handle opens.

#include "platform/addressbook/ABError.h"
#include "platform/addressbook/ABRecord.h"
#include "platform/foundation/NSObject.h"

#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class ABStore;
struct ABPersonData;

class ABAddressBook : public NSObject {
public:
    NS_CLASS_NAME(ABAddressBook)

    bool addRecord(const ABRecordRef &record, ABError *error);
    bool removeRecord(const ABRecordRef &record, ABError *error);
    bool save(ABError *error);
    bool hasUnsavedChanges() const;
    void revert();
    std::vector<ABRecordRef> copyArrayOfAllPeople();
    std::optional<std::vector<ABRecordRef>> readAllPeople(ABError *error);
    long personCount();
    ABRecordRef personWithRecordID(ABRecordID recordID);

    // A stored record read through this handle was changed (ABRecordSetValue, image data).
    void noteChanged(const ABRecordRef &record);

protected:
    friend class NSObject; // NSObject::make
    explicit ABAddressBook(std::shared_ptr<ABStore> store);

public:
    ~ABAddressBook() override;

private:
    ABRecordRef makeStoredRecord(ABRecordID recordID, ABPersonData &&data);

    std::shared_ptr<ABStore> store_;
    std::vector<ABRecordRef> added_;                     // unsaved records, in the order they were added
    std::vector<ABRecordRef> removed_;                   // stored people, in the order they were removed
    std::unordered_set<ABRecordID> removedIds_;          // their ids
    std::unordered_map<ABRecordID, ABRecordRef> changed_; // stored records with unsaved changes
};

using ABAddressBookRef = std::shared_ptr<ABAddressBook>;

// The simulated phone's folder (set by the host; tests use a temporary folder). Setting it also drops the
// remembered access answer, which is read again from the new folder's Library/Privacy.plist.
void ABSetDeviceDirectory(const QString &path);
QString ABDeviceDirectory();
// DEVICE/Library/AddressBook/AddressBook.sqlitedb
QString ABAddressBookStorePath();

// A handle on the device's address book (options are reserved: pass nullptr). Creates the folder and the store
// when they are missing. Null, with *error, when no device folder is set, the store cannot be opened, or access is
// denied or restricted.
ABAddressBookRef ABAddressBookCreateWithOptions(const void *options = nullptr, ABError *error = nullptr);

// Pending until saved. Adding a record twice is harmless; a record read from or added to another handle is refused.
bool ABAddressBookAddRecord(const ABAddressBookRef &addressBook, const ABRecordRef &record, ABError *error = nullptr);
// Removing an added, unsaved record takes it back; removing a stored person is pending until saved. A record that
// was neither added here nor stored is refused.
bool ABAddressBookRemoveRecord(const ABAddressBookRef &addressBook, const ABRecordRef &record,
                               ABError *error = nullptr);
// Stores every pending change of the handle in one transaction, waiting for other writers up to the busy timeout
// (5 s). On success the added records get their ids and removed ones lose theirs. On failure nothing is stored
// and every change stays pending, so a later save can store it.
bool ABAddressBookSave(const ABAddressBookRef &addressBook, ABError *error = nullptr);
bool ABAddressBookHasUnsavedChanges(const ABAddressBookRef &addressBook);
// Drops every pending change; changed records read their stored values again.
void ABAddressBookRevert(const ABAddressBookRef &addressBook);
// Every person in record id order (the order in which they were stored). A store that cannot be read gives an
// empty list, as on the phone, with a warning on standard error.
std::vector<ABRecordRef> ABAddressBookCopyArrayOfAllPeople(const ABAddressBookRef &addressBook);
// The same, telling a failed read apart from an empty address book: nothing, with *error, when there is no handle,
// access is not granted or the store cannot be read (locked past the busy timeout, damaged).
std::optional<std::vector<ABRecordRef>> ABAddressBookReadAllPeople(const ABAddressBookRef &addressBook,
                                                                   ABError *error = nullptr);
long ABAddressBookGetPersonCount(const ABAddressBookRef &addressBook);
ABRecordRef ABAddressBookGetPersonWithRecordID(const ABAddressBookRef &addressBook, ABRecordID recordID);

// Contacts access.

enum ABAuthorizationStatus : long {
    kABAuthorizationStatusNotDetermined = 0,
    kABAuthorizationStatusRestricted,
    kABAuthorizationStatusDenied,
    kABAuthorizationStatusAuthorized,
};

ABAuthorizationStatus ABAddressBookGetAuthorizationStatus();

// error is null in every answer the store gives.
using ABAddressBookRequestAccessCompletionHandler = std::function<void(bool granted, const ABError *error)>;

// Asks for contacts access (the handle may be null: the answer is the device's). The completion runs once, on the
// address book's worker thread, never on the main thread. While no answer is stored the first request shows the
// permission prompt on the main queue; requests made while it is up get the same answer, which is stored in
// DEVICE/Library/Privacy.plist. Later requests are answered at once, still on the worker thread.
// Under the virtual clock a request holds a MainQueuePromise from the moment its answer is known until its
// completion has returned, so work the completion posts with dispatchAsyncMain runs in the next advance().
void ABAddressBookRequestAccessWithCompletion(const ABAddressBookRef &addressBook,
                                              ABAddressBookRequestAccessCompletionHandler completion);

// Stores an answer (--contacts-access granted|denied); kABAuthorizationStatusNotDetermined forgets it, so the
// next request asks again. false, with *error, when Privacy.plist cannot be written; the answer still holds for
// this process.
bool ABAddressBookSetAuthorizationStatus(ABAuthorizationStatus status, ABError *error = nullptr);
