#pragma once
// One SQLite connection on the address-book store. Every statement binds its values; a save is one
// IMMEDIATE transaction, so a concurrent writer makes it wait (busy handler) rather than fail half-way.

#include "platform/addressbook/ABError.h"
#include "platform/addressbook/ABRecord_p.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class ABStore {
public:
    // Opens the store at `path`, creating its folder, the file and the tables when missing. Null, with *error,
    // when that fails (an unreadable or foreign file is left untouched).
    static std::shared_ptr<ABStore> open(const QString &path, ABError *error);
    ~ABStore();
    ABStore(const ABStore &) = delete;
    ABStore &operator=(const ABStore &) = delete;

    struct StoredPerson {
        ABRecordID id = kABRecordInvalidID;
        ABPersonData data; // the image is not read (imageLoaded false)
    };

    // Every person in record id order.
    bool readAll(std::vector<StoredPerson> &people, ABError *error);
    // The person with that id; found is false when there is none.
    bool readPerson(ABRecordID id, StoredPerson &person, bool &found, ABError *error);
    bool readImage(ABRecordID id, std::optional<QByteArray> &image, ABError *error);
    bool count(long &people, ABError *error);
    bool exists(ABRecordID id, bool &found, ABError *error);

    struct Changes {
        std::vector<ABRecordID> removals;
        std::vector<const ABRecordPrivate *> updates; // stored records; the image only when imageChanged
        std::vector<const ABRecordPrivate *> inserts;
    };
    // All changes in one transaction; insertedIds receives the new ids in the order of `inserts`.
    bool save(const Changes &changes, std::vector<ABRecordID> &insertedIds, ABError *error);

    // Milliseconds a statement waits for another connection's lock before it fails (default 5000).
    static void setBusyTimeout(int milliseconds);
    static int busyTimeout();
    // Test hook, called on each wait for a lock with the attempt number (0 first); returning false ends the
    // wait at once with SQLITE_BUSY. An empty function restores the plain timeout.
    static void setBusyObserverForTesting(std::function<bool(int attempt)> observer);

private:
    // A transaction held by a scope: begin() opens it, commit() ends it; a scope left without a commit rolls back
    // what is still open.
    class Transaction {
    public:
        explicit Transaction(ABStore &store) : store_(store) {}
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        bool begin(const char *sql, ABError *error); // "BEGIN" or "BEGIN IMMEDIATE"
        bool commit(ABError *error);

    private:
        ABStore &store_;
    };

    ABStore() = default;
    sqlite3_stmt *statement(const char *sql, ABError *error);
    bool exec(const char *sql, ABError *error);
    bool useWriteAheadLog(ABError *error);
    bool fail(const char *what, ABError *error);
    bool saveInTransaction(const Changes &changes, std::vector<ABRecordID> &insertedIds, ABError *error);
    bool writePhones(ABRecordID id, const ABMultiValueRef &phones, ABError *error);
    bool writeImage(ABRecordID id, const std::optional<QByteArray> &image, ABError *error);
    QString internLabel(const QString &label);

    sqlite3 *db_ = nullptr;
    QString path_;
    std::unordered_map<const char *, sqlite3_stmt *> statements_;
    std::vector<QString> labels_; // shared copies of the labels read, so 50,000 "mobile" labels are one string
    std::int64_t busyStartNanos_ = 0;
    friend int abStoreBusyHandler(void *context, int attempt);
};
