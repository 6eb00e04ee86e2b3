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

    // Each read gives nothing, with *error, when it fails.
    // Every person in record id order.
    std::optional<std::vector<StoredPerson>> readAll(ABError *error);
    // The person with that id, or an empty value when there is none.
    std::optional<std::optional<StoredPerson>> readPerson(ABRecordID id, ABError *error);
    // The person's image data, or an empty value when the person has no image.
    std::optional<std::optional<QByteArray>> readImage(ABRecordID id, ABError *error);
    std::optional<long> count(ABError *error);
    std::optional<bool> exists(ABRecordID id, ABError *error);

    struct Changes {
        std::vector<ABRecordID> removals;
        std::vector<const ABRecordPrivate *> updates; // stored records; the image only when imageChanged
        std::vector<const ABRecordPrivate *> inserts;
    };
    // All changes in one transaction: the new ids in the order of `inserts`; nothing, with *error, when the save
    // fails (then nothing of it is stored).
    std::optional<std::vector<ABRecordID>> save(const Changes &changes, ABError *error);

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
    std::optional<std::vector<ABRecordID>> saveInTransaction(const Changes &changes, ABError *error);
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
