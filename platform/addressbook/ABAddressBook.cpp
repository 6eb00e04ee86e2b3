/*
 * Keeps a journal of pending additions, removals and changes for each handle over an ABStore, and
 * applies it in a single save call. Reads merge the store's current rows with that journal:
 * removed ids are skipped, and changed records are returned instead of fresh copies. Added records
 * stay out of reads until save assigns their ids. Each record's ownership is tracked through its
 * weak addressBook pointer, which addRecord sets and which removeRecord, save, revert and the
 * destructor clear. The device directory is a global guarded by a mutex, and the store path is
 * derived from it; the free functions null-check the handle and forward to the members.
 */
#include "platform/addressbook/ABAddressBook.h"

#include "platform/addressbook/ABAddressBook_p.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABRecord_p.h"
#include "platform/addressbook/ABStore_p.h"
#include "platform/foundation/ProcessReset_p.h"

#include <QDir>
#include <QtDebug>

#include <algorithm>
#include <mutex>

namespace {

// Guards g_deviceDirectory against being set and read at the same time.
std::mutex g_deviceMutex;
QString g_deviceDirectory;

// This is asked on every read and save rather than once at open, so existing handles follow later
// changes of the status.
bool accessAuthorized()
{
    return ABAddressBookGetAuthorizationStatus() == kABAuthorizationStatusAuthorized;
}

void warn(const ABError &error)
{
    qWarning("AddressBook: %s", qUtf8Printable(error.description));
}

} // namespace

void ABSetDeviceDirectory(const QString &path)
{
    // The function-local static registers the hook only once, on the first call. The hook clears
    // the directory by calling back into this function; the static is already initialized by then,
    // so it does not register again.
    static const bool resetRegistered = ProcessReset::add(ProcessReset::AddressBook, [] {
        abResetAccessForTesting();
        ABSetDeviceDirectory(QString());
    });
    (void)resetRegistered;
    {
        std::lock_guard lock(g_deviceMutex);
        g_deviceDirectory = path;
    }
    // The remembered access answer belonged to the old folder, so it is dropped and will be read
    // again from the new one.
    abForgetLoadedAuthorization();
}

QString ABDeviceDirectory()
{
    std::lock_guard lock(g_deviceMutex);
    return g_deviceDirectory;
}

QString ABAddressBookStorePath()
{
    const QString device = ABDeviceDirectory();
    if (device.isEmpty())
        return {};
    // A folder D gives D/Library/AddressBook/AddressBook.sqlitedb. An unset folder gives an empty
    // path, which ABAddressBookCreateWithOptions refuses.
    return QDir(device).filePath(QStringLiteral("Library/AddressBook/AddressBook.sqlitedb"));
}

// ABAddressBook

ABAddressBook::ABAddressBook(std::shared_ptr<ABStore> store)
    : store_(std::move(store))
{
}

ABAddressBook::~ABAddressBook()
{
    // Added records that were never saved may go to another handle now.
    for (const ABRecordRef &record : added_)
        record->d().addressBook.reset();
}

// Wraps a row read from the store in a new record. The record is bound weakly to this handle and
// to its store, which ABPersonCopyImageData uses to load the image on demand. Each call builds a
// distinct object.
ABRecordRef ABAddressBook::makeStoredRecord(ABRecordID recordID, ABPersonData &&data)
{
    auto record = NSObject::make<ABRecord>();
    ABRecordPrivate &d = record->d();
    d.id = recordID;
    d.data = std::move(data);
    d.addressBook = weakSelf<ABAddressBook>();
    d.store = store_;
    return record;
}

bool ABAddressBook::addRecord(const ABRecordRef &record, ABError *error)
{
    if (!record) {
        ABSetError(error, kABOperationNotPermittedByStoreError, QStringLiteral("no record"));
        return false;
    }
    ABRecordPrivate &d = record->d();
    // A record with an id is a stored person. The only state to undo is a pending removal, found
    // by id first in removedIds_ and then in removed_.
    if (d.id != kABRecordInvalidID) {
        // A stored person is in the book already; adding it back takes back a pending removal.
        if (removedIds_.erase(d.id)) {
            removed_.erase(std::remove_if(removed_.begin(), removed_.end(),
                                          [&](const ABRecordRef &r) { return r->d().id == d.id; }),
                           removed_.end());
        }
        return true;
    }
    // An unsaved record belongs to at most one live handle. Adding it again to the same handle
    // returns early, so added_ never holds duplicates.
    const auto owner = d.addressBook.lock();
    if (owner.get() == this)
        return true;
    if (owner) {
        ABSetError(error, kABOperationNotPermittedByStoreError,
                   QStringLiteral("the record was added to another address book"));
        return false;
    }
    d.addressBook = weakSelf<ABAddressBook>();
    added_.push_back(record);
    return true;
}

bool ABAddressBook::removeRecord(const ABRecordRef &record, ABError *error)
{
    if (!record) {
        ABSetError(error, kABOperationNotPermittedByStoreError, QStringLiteral("no record"));
        return false;
    }
    ABRecordPrivate &d = record->d();
    // An unsaved record is taken back entirely: it is dropped from added_ and unbound, so another
    // handle may add it.
    if (d.id == kABRecordInvalidID) {
        auto it = std::find(added_.begin(), added_.end(), record);
        if (it == added_.end()) {
            ABSetError(error, kABOperationNotPermittedByStoreError,
                       QStringLiteral("the record is not in this address book"));
            return false;
        }
        added_.erase(it);
        d.addressBook.reset();
        return true;
    }
    // The set keeps removed_ free of duplicates, so a second removal of the same person succeeds
    // but changes nothing. Dropping the changed_ entry keeps its edits from being written to a row
    // that is about to be deleted.
    if (removedIds_.insert(d.id).second)
        removed_.push_back(record);
    changed_.erase(d.id);
    return true;
}

// Builds one ABStore::Changes and hands it to the store. Removals go in removal order, updates in
// ascending id order, and inserts in the order they were added. Only after the store succeeds are
// ids and bindings rewritten and the journal cleared; on failure every list is left as it was.
bool ABAddressBook::save(ABError *error)
{
    if (!accessAuthorized()) {
        ABSetError(error, kABOperationNotPermittedByUserError, QStringLiteral("contacts access is not granted"));
        return false;
    }
    // With nothing pending this succeeds without touching the store, but only after the access
    // check.
    if (!hasUnsavedChanges())
        return true;

    // A removed person keeps its values (image included) so that it can be added again as a new person.
    for (const ABRecordRef &record : removed_)
        ABPersonCopyImageData(record);

    ABStore::Changes changes;
    changes.removals.reserve(removed_.size());
    for (const ABRecordRef &record : removed_)
        changes.removals.push_back(record->d().id);
    std::vector<ABRecordRef> changed;
    changed.reserve(changed_.size());
    for (const auto &[id, record] : changed_)
        changed.push_back(record);
    // Sorting by id makes the order of updates independent of the hash map's iteration order.
    std::sort(changed.begin(), changed.end(),
              [](const ABRecordRef &a, const ABRecordRef &b) { return a->d().id < b->d().id; });
    for (const ABRecordRef &record : changed)
        changes.updates.push_back(&record->d());
    changes.inserts.reserve(added_.size());
    for (const ABRecordRef &record : added_)
        changes.inserts.push_back(&record->d());

    const std::optional<std::vector<ABRecordID>> insertedIds = store_->save(changes, error);
    if (!insertedIds)
        return false;

    // insertedIds is taken to line up with changes.inserts, and so with added_. Example: adding A
    // and then B gives A the first returned id and B the second.
    for (size_t i = 0; i < added_.size(); ++i) {
        ABRecordPrivate &d = added_[i]->d();
        d.id = (*insertedIds)[i];
        d.store = store_;
        d.imageChanged = false;
    }
    // Removed records become unsaved and unbound. They keep their values and image, loaded by the
    // copy above, so they can be added again as new people.
    for (const ABRecordRef &record : removed_) {
        ABRecordPrivate &d = record->d();
        d.id = kABRecordInvalidID;
        d.addressBook.reset();
        d.store.reset();
        d.imageChanged = false;
    }
    // The imageChanged flags are cleared only here, after success, so a failed save leaves them
    // set for the next attempt.
    for (const ABRecordRef &record : changed)
        record->d().imageChanged = false;
    added_.clear();
    removed_.clear();
    removedIds_.clear();
    changed_.clear();
    return true;
}

bool ABAddressBook::hasUnsavedChanges() const
{
    return !added_.empty() || !removed_.empty() || !changed_.empty();
}

// Unbinds added records, forgets removals, and reloads each changed record so the same objects
// show stored values again. A failed read only warns and leaves that record's edited values in
// place. A person no longer stored keeps its values too. Either way imageChanged is cleared and
// the journal is emptied.
void ABAddressBook::revert()
{
    for (const ABRecordRef &record : added_)
        record->d().addressBook.reset();
    added_.clear();
    removed_.clear();
    removedIds_.clear();
    for (const auto &[id, record] : changed_) {
        ABRecordPrivate &d = record->d();
        ABError error;
        std::optional<std::optional<ABStore::StoredPerson>> person = store_->readPerson(id, &error);
        if (!person)
            warn(error);
        else if (*person)
            d.data = std::move((*person)->data);
        d.imageChanged = false;
    }
    changed_.clear();
}

// Behaves like readAllPeople, but turns a failure into an empty list with a warning.
std::vector<ABRecordRef> ABAddressBook::copyArrayOfAllPeople()
{
    if (!accessAuthorized())
        return {};
    ABError error;
    std::optional<std::vector<ABRecordRef>> people = readAllPeople(&error);
    if (!people) {
        warn(error);
        return {};
    }
    return std::move(*people);
}

// Keeps the store's row order and drops ids removed through this handle. For a changed id it uses
// the handle's own record object instead of the row, so callers see unsaved edits. Added records
// are not included.
std::optional<std::vector<ABRecordRef>> ABAddressBook::readAllPeople(ABError *error)
{
    if (!accessAuthorized()) {
        ABSetError(error, kABOperationNotPermittedByUserError, QStringLiteral("contacts access is not granted"));
        return std::nullopt;
    }
    std::optional<std::vector<ABStore::StoredPerson>> people = store_->readAll(error);
    if (!people)
        return std::nullopt;
    std::vector<ABRecordRef> records;
    records.reserve(people->size());
    for (ABStore::StoredPerson &person : *people) {
        // The empty checks skip the lookups in the common case where nothing is pending.
        if (!removedIds_.empty() && removedIds_.count(person.id))
            continue;
        if (!changed_.empty()) {
            auto it = changed_.find(person.id);
            if (it != changed_.end()) {
                records.push_back(it->second);
                continue;
            }
        }
        records.push_back(makeStoredRecord(person.id, std::move(person.data)));
    }
    return records;
}

long ABAddressBook::personCount()
{
    if (!accessAuthorized())
        return 0;
    ABError error;
    std::optional<long> count = store_->count(&error);
    if (!count) {
        warn(error);
        return 0;
    }
    // Pending removals of people that another handle has removed already do not count twice.
    for (ABRecordID id : removedIds_) {
        // A failed exists check counts as absent through value_or(false), which leaves the count
        // unchanged. Example: 5 stored people and 2 pending removals, one of them already deleted
        // elsewhere, give 5 - 1 = 4.
        if (store_->exists(id, &error).value_or(false))
            --*count;
    }
    return *count;
}

// The invalid id and pending removals give null without reading the store. A changed record
// returns the same object the handle already gave out; otherwise each call builds a fresh record.
ABRecordRef ABAddressBook::personWithRecordID(ABRecordID recordID)
{
    if (!accessAuthorized() || recordID == kABRecordInvalidID || removedIds_.count(recordID))
        return nullptr;
    auto it = changed_.find(recordID);
    if (it != changed_.end())
        return it->second;
    ABError error;
    std::optional<std::optional<ABStore::StoredPerson>> person = store_->readPerson(recordID, &error);
    if (!person) {
        warn(error);
        return nullptr;
    }
    // The outer optional says whether the read succeeded, the inner one whether the id exists. A
    // missing person gives null without a warning.
    return *person ? makeStoredRecord(recordID, std::move((*person)->data)) : nullptr;
}

// Only stored people that are not pending removal are recorded. Unsaved records are inserted whole
// on save anyway, and a removed person's edits would be discarded. Repeated notes for one id
// overwrite the same entry.
void ABAddressBook::noteChanged(const ABRecordRef &record)
{
    const ABRecordID id = record->d().id;
    if (id != kABRecordInvalidID && !removedIds_.count(id))
        changed_[id] = record;
}

// Functions

ABAddressBookRef ABAddressBookCreateWithOptions(const void *options, ABError *error)
{
    Q_UNUSED(options); // reserved by the platform
    const QString path = ABAddressBookStorePath();
    // A missing folder is reported before access is checked. A status that is not yet determined
    // still opens a handle, so access can be requested through it.
    if (path.isEmpty()) {
        ABSetError(error, kABOperationNotPermittedByStoreError, QStringLiteral("no device folder is set"));
        return nullptr;
    }
    const ABAuthorizationStatus status = ABAddressBookGetAuthorizationStatus();
    if (status == kABAuthorizationStatusDenied || status == kABAuthorizationStatusRestricted) {
        ABSetError(error, kABOperationNotPermittedByUserError, QStringLiteral("contacts access is not granted"));
        return nullptr;
    }
    auto store = ABStore::open(path, error);
    if (!store)
        return nullptr;
    return NSObject::make<ABAddressBook>(std::move(store));
}

bool ABAddressBookAddRecord(const ABAddressBookRef &addressBook, const ABRecordRef &record, ABError *error)
{
    if (!addressBook) {
        ABSetError(error, kABOperationNotPermittedByStoreError, QStringLiteral("no address book"));
        return false;
    }
    return addressBook->addRecord(record, error);
}

bool ABAddressBookRemoveRecord(const ABAddressBookRef &addressBook, const ABRecordRef &record, ABError *error)
{
    if (!addressBook) {
        ABSetError(error, kABOperationNotPermittedByStoreError, QStringLiteral("no address book"));
        return false;
    }
    return addressBook->removeRecord(record, error);
}

bool ABAddressBookSave(const ABAddressBookRef &addressBook, ABError *error)
{
    if (!addressBook) {
        ABSetError(error, kABOperationNotPermittedByStoreError, QStringLiteral("no address book"));
        return false;
    }
    return addressBook->save(error);
}

bool ABAddressBookHasUnsavedChanges(const ABAddressBookRef &addressBook)
{
    return addressBook && addressBook->hasUnsavedChanges();
}

void ABAddressBookRevert(const ABAddressBookRef &addressBook)
{
    if (addressBook)
        addressBook->revert();
}

std::vector<ABRecordRef> ABAddressBookCopyArrayOfAllPeople(const ABAddressBookRef &addressBook)
{
    return addressBook ? addressBook->copyArrayOfAllPeople() : std::vector<ABRecordRef>{};
}

std::optional<std::vector<ABRecordRef>> ABAddressBookReadAllPeople(const ABAddressBookRef &addressBook, ABError *error)
{
    if (!addressBook) {
        ABSetError(error, kABOperationNotPermittedByStoreError, QStringLiteral("no address book handle"));
        return std::nullopt;
    }
    return addressBook->readAllPeople(error);
}

long ABAddressBookGetPersonCount(const ABAddressBookRef &addressBook)
{
    return addressBook ? addressBook->personCount() : 0;
}

ABRecordRef ABAddressBookGetPersonWithRecordID(const ABAddressBookRef &addressBook, ABRecordID recordID)
{
    return addressBook ? addressBook->personWithRecordID(recordID) : nullptr;
}
