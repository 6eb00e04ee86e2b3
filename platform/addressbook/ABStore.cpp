/*
 * Keeps the address book in a SQLite file, with people, their ordered phones and their images in
 * three tables. open prepares the connection (busy handler, write-ahead log, layout). Later calls
 * reuse prepared statements cached by statement(), each wrapped in a StatementScope so it is reset
 * after use. Reads run inside a read transaction so that people and phones agree. save applies
 * removals, then updates, then inserts inside one IMMEDIATE transaction and returns the new ids in
 * insert order. A process-wide busy timeout and an optional test observer govern how long any
 * connection waits for a lock.
 */
#include "platform/addressbook/ABStore_p.h"

#include "platform/foundation/ProcessReset_p.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <mutex>
#include <thread>

namespace {

// Layout version kept in PRAGMA user_version.
constexpr int kSchemaVersion = 1;

// Record ids come from AUTOINCREMENT so that an id is never handed out twice, even after the person with the
// highest id was removed; their order is the order in which people were stored.
constexpr const char *kSchema[] = {
    "CREATE TABLE IF NOT EXISTS people (id INTEGER PRIMARY KEY AUTOINCREMENT, first TEXT, last TEXT, email TEXT)",
    ("CREATE TABLE IF NOT EXISTS phones (person_id INTEGER NOT NULL, position INTEGER NOT NULL, label TEXT, "
     "value TEXT NOT NULL, PRIMARY KEY (person_id, position)) WITHOUT ROWID"),
    // Images live apart so that reading every person never pages through image bytes.
    "CREATE TABLE IF NOT EXISTS images (person_id INTEGER PRIMARY KEY, data BLOB NOT NULL)",
};

// The LEFT JOIN gives one row per person whether or not an image exists; the last column is 1 when
// one does, so hasImage is known without reading any image bytes.
constexpr const char *kSelectAllPeople =
    "SELECT p.id, p.first, p.last, p.email, i.person_id IS NOT NULL FROM people p "
    "LEFT JOIN images i ON i.person_id = p.id ORDER BY p.id";
// Sorted by person and then position, which is the order readAll's merge with the id-ordered
// people list relies on.
constexpr const char *kSelectAllPhones = "SELECT person_id, label, value FROM phones ORDER BY person_id, position";
constexpr const char *kSelectPerson =
    "SELECT p.id, p.first, p.last, p.email, i.person_id IS NOT NULL FROM people p "
    "LEFT JOIN images i ON i.person_id = p.id WHERE p.id = ?1";
// Position order rebuilds the phone list in the order writePhones stored it.
constexpr const char *kSelectPhones = "SELECT person_id, label, value FROM phones WHERE person_id = ?1 ORDER BY position";
constexpr const char *kSelectImage = "SELECT data FROM images WHERE person_id = ?1";
constexpr const char *kCountPeople = "SELECT count(*) FROM people";
constexpr const char *kPersonExists = "SELECT 1 FROM people WHERE id = ?1";
// New ids come from AUTOINCREMENT; saveInTransaction reads each one back with
// sqlite3_last_insert_rowid.
constexpr const char *kInsertPerson = "INSERT INTO people (first, last, email) VALUES (?1, ?2, ?3)";
constexpr const char *kUpdatePerson = "UPDATE people SET first = ?1, last = ?2, email = ?3 WHERE id = ?4";
constexpr const char *kDeletePerson = "DELETE FROM people WHERE id = ?1";
constexpr const char *kInsertPhone = "INSERT INTO phones (person_id, position, label, value) VALUES (?1, ?2, ?3, ?4)";
// Phones and images are replaced wholesale: they are deleted first and then reinserted, so
// positions start again at 0.
constexpr const char *kDeletePhones = "DELETE FROM phones WHERE person_id = ?1";
constexpr const char *kInsertImage = "INSERT INTO images (person_id, data) VALUES (?1, ?2)";
constexpr const char *kDeleteImage = "DELETE FROM images WHERE person_id = ?1";

// These are process-wide: every store shares one timeout and one observer, so a change also
// reaches connections that are already open.
constexpr int kDefaultBusyTimeoutMs = 5000;
std::atomic<int> g_busyTimeoutMs{kDefaultBusyTimeoutMs};
std::mutex g_observerMutex;
// g_observerMutex guards g_busyObserver; the timeout is atomic and needs no lock.
std::function<bool(int)> g_busyObserver;

// The function-local static registers the reset only once, on the first setter call; the callback
// restores the default timeout and drops the observer.
void registerBusyReset()
{
    static const bool registered = ProcessReset::add(ProcessReset::AddressBook, [] {
        g_busyTimeoutMs = kDefaultBusyTimeoutMs;
        std::lock_guard lock(g_observerMutex);
        g_busyObserver = nullptr;
    });
    (void)registered;
}

// A monotonic clock, so a change of wall-clock time cannot shorten or stretch a busy wait.
std::int64_t steadyNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Resets a cached statement when the scope ends, so that it releases its read snapshot and its bindings.
class StatementScope {
public:
    // A null statement is allowed and makes the destructor do nothing.
    explicit StatementScope(sqlite3_stmt *statement)
        : statement_(statement)
    {
    }
    ~StatementScope()
    {
        if (statement_) {
            // Resetting ends the statement's step sequence and so its read. Clearing the bindings
            // means a parameter left unbound on the next use is NULL instead of the previous
            // value.
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
        }
    }
    StatementScope(const StatementScope &) = delete;
    StatementScope &operator=(const StatementScope &) = delete;

private:
    sqlite3_stmt *statement_;
};

void bindText(sqlite3_stmt *statement, int index, const std::optional<QString> &text)
{
    if (!text) {
        sqlite3_bind_null(statement, index);
        return;
    }
    // An empty text is bound as "" (not NULL): a present but empty name stays present.
    static const char16_t empty[] = u"";
    // A static empty buffer makes sure a non-null pointer is passed for empty text.
    const void *data = text->isEmpty() ? static_cast<const void *>(empty) : static_cast<const void *>(text->utf16());
    // size() * 2 is the length of the UTF-16 data in bytes, so "Ann" gives 6. SQLITE_TRANSIENT
    // makes SQLite copy the text, so the QString may go away afterwards.
    sqlite3_bind_text16(statement, index, data, int(text->size() * 2), SQLITE_TRANSIENT);
}

std::optional<QString> columnText(sqlite3_stmt *statement, int column)
{
    // Checked first because a NULL column would otherwise read as empty text, losing the
    // difference between none and "".
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return std::nullopt;
    const auto *data = static_cast<const char16_t *>(sqlite3_column_text16(statement, column));
    const int bytes = sqlite3_column_bytes16(statement, column);
    // bytes16 counts bytes, so halving it gives UTF-16 code units.
    return QString::fromUtf16(data, bytes / 2);
}

} // namespace

// SQLite calls this while another connection holds a lock: returning 1 retries and returning 0
// gives up with SQLITE_BUSY. The clock starts at attempt 0, and each retry sleeps according to the
// back-off table, capped by the time left.
int abStoreBusyHandler(void *context, int attempt)
{
    auto *store = static_cast<ABStore *>(context);
    std::function<bool(int)> observer;
    {
        std::lock_guard lock(g_observerMutex);
        // Copied under the lock and called outside it, so an observer that sleeps or installs a
        // new observer cannot deadlock on g_observerMutex.
        observer = g_busyObserver;
    }
    // The observer can end the wait early by returning false; returning true lets the normal
    // timing continue.
    if (observer && !observer(attempt))
        return 0;
    const std::int64_t now = steadyNanos();
    if (attempt == 0)
        store->busyStartNanos_ = now;
    // Milliseconds become nanoseconds: the default 5000 gives 5,000,000,000.
    const std::int64_t timeoutNanos = std::int64_t(g_busyTimeoutMs.load()) * 1000000;
    const std::int64_t remaining = store->busyStartNanos_ + timeoutNanos - now;
    if (remaining <= 0)
        return 0;
    // Short waits first: a writer usually holds the lock for milliseconds.
    static constexpr int delaysMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    // Attempts past the end of the table keep using its last entry, 100 ms; attempt 3, for
    // example, waits 10 ms.
    const int delayMs = delaysMs[std::min<size_t>(size_t(attempt), std::size(delaysMs) - 1)];
    // The sleep never passes the deadline. With 30 ms left at attempt 11 it sleeps 30 ms, not 100,
    // and the next call then finds no time remaining and returns 0.
    std::this_thread::sleep_for(std::min(std::chrono::nanoseconds(std::int64_t(delayMs) * 1000000),
                                         std::chrono::nanoseconds(remaining)));
    return 1;
}

void ABStore::setBusyTimeout(int milliseconds)
{
    registerBusyReset();
    // Negative values become 0, so the first busy call finds no time left and gives up at once.
    g_busyTimeoutMs = std::max(0, milliseconds);
}

int ABStore::busyTimeout()
{
    return g_busyTimeoutMs;
}

// The observer is called with the attempt number before every wait, including the WAL switch in
// useWriteAheadLog.
void ABStore::setBusyObserverForTesting(std::function<bool(int)> observer)
{
    registerBusyReset();
    std::lock_guard lock(g_observerMutex);
    g_busyObserver = std::move(observer);
}

// Returns null with *error when the folder, the file, the connection settings or the layout cannot
// be set up. The result is a shared_ptr so that records read from the store can keep it alive for
// loading images later.
std::shared_ptr<ABStore> ABStore::open(const QString &path, ABError *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        ABSetError(error, kABOperationNotPermittedByStoreError,
                   QStringLiteral("cannot create the folder %1").arg(folder));
        return nullptr;
    }
    std::shared_ptr<ABStore> store(new ABStore);
    store->path_ = path;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr);
    // sqlite3_open_v2 normally leaves a handle even when it fails, so fail can report its message;
    // the store's destructor then closes that handle.
    if (rc != SQLITE_OK) {
        store->fail("open", error);
        return nullptr;
    }
    // Extended codes keep the primary code in the low byte, which is why useWriteAheadLog masks rc
    // with 0xff.
    sqlite3_extended_result_codes(store->db_, 1);
    // The store itself is the handler's context, and the connection it serves is owned by that
    // same store.
    sqlite3_busy_handler(store->db_, abStoreBusyHandler, store.get());

    // The encoding applies only to a new file; texts then go in and out as UTF-16 without conversion.
    if (!store->exec("PRAGMA encoding = 'UTF-16le'", error) || !store->useWriteAheadLog(error)
        || !store->exec("PRAGMA synchronous = FULL", error))
        return nullptr;

    // Cached like any other statement and finalized in the destructor.
    sqlite3_stmt *version = store->statement("PRAGMA user_version", error);
    if (!version)
        return nullptr;
    int schemaVersion = 0;
    {
        StatementScope scope(version);
        if (sqlite3_step(version) != SQLITE_ROW) {
            store->fail("read the layout version", error);
            return nullptr;
        }
        schemaVersion = sqlite3_column_int(version, 0);
    }
    // A newer layout is refused rather than read, so this code never writes into tables it does
    // not know.
    if (schemaVersion > kSchemaVersion) {
        ABSetError(error, kABOperationNotPermittedByStoreError,
                   QStringLiteral("%1 was written by a newer version (layout %2)").arg(path).arg(schemaVersion));
        return nullptr;
    }
    // The schema uses IF NOT EXISTS, so a process that waited for the lock while another created
    // the tables runs it again without effect.
    if (schemaVersion < kSchemaVersion) {
        // Another process may be creating the tables at the same moment: IMMEDIATE makes one of them wait.
        Transaction transaction(*store);
        if (!transaction.begin("BEGIN IMMEDIATE", error))
            return nullptr;
        bool ok = true;
        for (const char *sql : kSchema)
            ok = ok && store->exec(sql, error);
        const QByteArray setVersion = "PRAGMA user_version = " + QByteArray::number(kSchemaVersion);
        // Any failure returns with the transaction still open; its destructor rolls it back, so no
        // partial layout is kept.
        if (!ok || !store->exec(setVersion.constData(), error) || !transaction.commit(error))
            return nullptr;
    }
    return store;
}

// Loops until the mode is set or the busy handler gives up. The statement is prepared fresh on
// each attempt and finalized at once, so it holds nothing between tries.
bool ABStore::useWriteAheadLog(ABError *error)
{
    // Switching a new file to WAL needs every other connection out of the way, and SQLite reports SQLITE_BUSY
    // for it without asking the busy handler: the handler is asked here, as for any other lock.
    for (int attempt = 0;; ++attempt) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &statement, nullptr) != SQLITE_OK)
            return fail("prepare the journal mode", error);
        const int rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        // A row names the mode in force: WAL, or the rollback journal where the file system cannot share
        // memory; both are safe with several connections.
        if (rc == SQLITE_ROW)
            return true;
        if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
            return fail("use a write-ahead log", error);
        // attempt grows by one per loop, so the same back-off and deadline apply here as to the
        // locks SQLite waits for itself.
        if (!abStoreBusyHandler(this, attempt)) {
            ABSetError(error, kABOperationNotPermittedByStoreError,
                       QStringLiteral("%1: cannot use a write-ahead log: database is locked").arg(path_));
            return false;
        }
    }
}

// Cached statements are finalized before the close, since sqlite3_close refuses to close a
// connection that still has unfinalized statements.
ABStore::~ABStore()
{
    for (auto &[sql, statement] : statements_)
        sqlite3_finalize(statement);
    if (db_)
        sqlite3_close(db_);
}

// Always returns false, so callers can write return fail(...) or ok || fail(...). The message
// joins the path, the action and SQLite's own text.
bool ABStore::fail(const char *what, ABError *error)
{
    // db_ is null only when no connection handle was created at all.
    const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
    ABSetError(error, kABOperationNotPermittedByStoreError,
               QStringLiteral("%1: cannot %2: %3").arg(path_, QString::fromUtf8(what), message));
    return false;
}

bool ABStore::exec(const char *sql, ABError *error)
{
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sql, error);
    return true;
}

// Autocommit off means a transaction is still open, that is, begin succeeded and commit did not;
// rolling back here undoes the work of every early return in a caller.
ABStore::Transaction::~Transaction()
{
    if (!sqlite3_get_autocommit(store_.db_))
        sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool ABStore::Transaction::begin(const char *sql, ABError *error)
{
    return store_.exec(sql, error);
}

bool ABStore::Transaction::commit(ABError *error)
{
    return store_.exec("COMMIT", error);
}

// Prepared on first use and kept in statements_ until the store is destroyed; later calls return
// the same statement object, which each user resets through a StatementScope.
sqlite3_stmt *ABStore::statement(const char *sql, ABError *error)
{
    auto it = statements_.find(sql);
    if (it != statements_.end())
        return it->second;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        fail("prepare a statement", error);
        return nullptr;
    }
    statements_.emplace(sql, statement);
    return statement;
}

// Returns an equal QString that was already seen, so repeated phone labels share one string's
// data. At most 32 distinct labels are remembered, and later ones are returned as given.
QString ABStore::internLabel(const QString &label)
{
    for (const QString &known : labels_) {
        if (known == label)
            return known;
    }
    if (labels_.size() < 32)
        labels_.push_back(label);
    return label;
}

namespace {

// Reads one row of kSelectAllPeople / kSelectPerson.
ABStore::StoredPerson personFromRow(sqlite3_stmt *statement)
{
    ABStore::StoredPerson person;
    person.id = ABRecordID(sqlite3_column_int64(statement, 0));
    person.data.firstName = columnText(statement, 1);
    person.data.lastName = columnText(statement, 2);
    person.data.email = columnText(statement, 3);
    person.data.hasImage = sqlite3_column_int(statement, 4) != 0;
    // The image itself is not read here; imageLoaded false makes the first request for it fetch it
    // through readImage.
    person.data.imageLoaded = false;
    return person;
}

} // namespace

// Returns every person in id order with their phones attached, or none with *error on any failure.
std::optional<std::vector<ABStore::StoredPerson>> ABStore::readAll(ABError *error)
{
    sqlite3_stmt *selectPeople = statement(kSelectAllPeople, error);
    sqlite3_stmt *selectPhones = statement(kSelectAllPhones, error);
    if (!selectPeople || !selectPhones)
        return std::nullopt;
    // One read transaction, so that people and phones come from the same state of the store.
    Transaction transaction(*this);
    if (!transaction.begin("BEGIN", error))
        return std::nullopt;
    std::vector<StoredPerson> people;
    bool ok = true;
    {
        StatementScope scope(selectPeople);
        int rc;
        while ((rc = sqlite3_step(selectPeople)) == SQLITE_ROW)
            people.push_back(personFromRow(selectPeople));
        // fail returns false, so ok is true only when the loop ended at SQLITE_DONE.
        ok = rc == SQLITE_DONE || fail("read people", error);
    }
    if (ok) {
        StatementScope scope(selectPhones);
        size_t index = 0;
        std::shared_ptr<ABMultiValue> phones;
        int rc;
        while ((rc = sqlite3_step(selectPhones)) == SQLITE_ROW) {
            const auto personId = ABRecordID(sqlite3_column_int64(selectPhones, 0));
            // Both lists are in id order: move to the phone's owner, skipping people without phones.
            if (index < people.size() && people[index].id < personId) {
                phones.reset();
                while (index < people.size() && people[index].id < personId)
                    ++index;
            }
            if (index == people.size() || people[index].id != personId)
                continue; // a phone whose person is gone
            if (!phones) {
                phones = ABMultiValue::create(kABMultiStringPropertyType, false);
                people[index].data.phones = phones;
            }
            std::optional<QString> label = columnText(selectPhones, 1);
            if (label)
                label = internLabel(*label);
            // The value column is NOT NULL, so value_or only satisfies the type; labels may be
            // none.
            phones->append(columnText(selectPhones, 2).value_or(QString()), std::move(label));
        }
        ok = rc == SQLITE_DONE || fail("read phones", error);
    }
    // Committing releases the read snapshot; on failure the Transaction destructor rolls back
    // instead.
    if (!ok || !transaction.commit(error))
        return std::nullopt;
    return people;
}

// An outer none means the store failed and an inner none means no person has that id. Phones stay
// null for a person without any, which matches how ABRecordSetValue stores an empty list.
std::optional<std::optional<ABStore::StoredPerson>> ABStore::readPerson(ABRecordID id, ABError *error)
{
    sqlite3_stmt *selectPerson = statement(kSelectPerson, error);
    sqlite3_stmt *selectPhones = statement(kSelectPhones, error);
    if (!selectPerson || !selectPhones)
        return std::nullopt;
    Transaction transaction(*this);
    if (!transaction.begin("BEGIN", error))
        return std::nullopt;
    std::optional<StoredPerson> person;
    {
        StatementScope scope(selectPerson);
        sqlite3_bind_int64(selectPerson, 1, id);
        const int rc = sqlite3_step(selectPerson);
        if (rc == SQLITE_ROW) {
            person = personFromRow(selectPerson);
        } else if (rc != SQLITE_DONE) {
            fail("read a person", error);
            return std::nullopt;
        }
    }
    if (person) {
        StatementScope scope(selectPhones);
        sqlite3_bind_int64(selectPhones, 1, id);
        int rc;
        while ((rc = sqlite3_step(selectPhones)) == SQLITE_ROW) {
            if (!person->data.phones)
                person->data.phones = ABMultiValue::create(kABMultiStringPropertyType, false);
            std::optional<QString> label = columnText(selectPhones, 1);
            if (label)
                label = internLabel(*label);
            person->data.phones->append(columnText(selectPhones, 2).value_or(QString()), std::move(label));
        }
        if (rc != SQLITE_DONE) {
            fail("read phones", error);
            return std::nullopt;
        }
    }
    if (!transaction.commit(error))
        return std::nullopt;
    return person;
}

// An outer none means the store failed and an inner none means there is no image row. A single
// statement reads one row, so no transaction is opened.
std::optional<std::optional<QByteArray>> ABStore::readImage(ABRecordID id, ABError *error)
{
    sqlite3_stmt *select = statement(kSelectImage, error);
    if (!select)
        return std::nullopt;
    StatementScope scope(select);
    sqlite3_bind_int64(select, 1, id);
    const int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(select, 0));
        // The bytes are copied into the QByteArray before the scope resets the statement and frees
        // the column.
        return QByteArray(data, sqlite3_column_bytes(select, 0));
    }
    if (rc != SQLITE_DONE) {
        fail("read an image", error);
        return std::nullopt;
    }
    return std::optional<QByteArray>();
}

std::optional<long> ABStore::count(ABError *error)
{
    sqlite3_stmt *select = statement(kCountPeople, error);
    if (!select)
        return std::nullopt;
    StatementScope scope(select);
    if (sqlite3_step(select) != SQLITE_ROW) {
        fail("count people", error);
        return std::nullopt;
    }
    return long(sqlite3_column_int64(select, 0));
}

// Returns true when the row exists, false when it does not, and none on failure.
std::optional<bool> ABStore::exists(ABRecordID id, ABError *error)
{
    sqlite3_stmt *select = statement(kPersonExists, error);
    if (!select)
        return std::nullopt;
    StatementScope scope(select);
    sqlite3_bind_int64(select, 1, id);
    const int rc = sqlite3_step(select);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        fail("look up a person", error);
        return std::nullopt;
    }
    return rc == SQLITE_ROW;
}

// Null phones means nothing is stored. Positions count from 0 in list order, the same order
// kSelectPhones reads them back.
bool ABStore::writePhones(ABRecordID id, const ABMultiValueRef &phones, ABError *error)
{
    if (!phones)
        return true;
    sqlite3_stmt *insert = statement(kInsertPhone, error);
    if (!insert)
        return false;
    std::int64_t position = 0;
    for (const auto &entry : phones->entries()) {
        StatementScope scope(insert);
        sqlite3_bind_int64(insert, 1, id);
        sqlite3_bind_int64(insert, 2, position++);
        bindText(insert, 3, entry.label);
        bindText(insert, 4, entry.value);
        if (sqlite3_step(insert) != SQLITE_DONE)
            return fail("store a phone", error);
    }
    return true;
}

// None inserts nothing, so removing an image comes down to the delete that runs before this call.
bool ABStore::writeImage(ABRecordID id, const std::optional<QByteArray> &image, ABError *error)
{
    if (!image)
        return true;
    sqlite3_stmt *insert = statement(kInsertImage, error);
    if (!insert)
        return false;
    StatementScope scope(insert);
    sqlite3_bind_int64(insert, 1, id);
    // A null pointer would bind NULL: empty image data is bound as a zero-length blob.
    if (image->isEmpty())
        sqlite3_bind_zeroblob(insert, 2, 0);
    else
        sqlite3_bind_blob(insert, 2, image->constData(), int(image->size()), SQLITE_TRANSIENT);
    if (sqlite3_step(insert) != SQLITE_DONE)
        return fail("store an image", error);
    return true;
}

// Must run inside save's transaction. It returns the ids for changes.inserts in the same order, or
// none with *error set, and leaves the rollback to the caller.
std::optional<std::vector<ABRecordID>> ABStore::saveInTransaction(const Changes &changes, ABError *error)
{
    auto runWithId = [&](const char *sql, std::int64_t id, const char *what) {
        sqlite3_stmt *statement = this->statement(sql, error);
        if (!statement)
            return false;
        StatementScope scope(statement);
        sqlite3_bind_int64(statement, 1, id);
        return sqlite3_step(statement) == SQLITE_DONE || fail(what, error);
    };

    // Phones and the image are deleted together with the person row; an id that is already gone
    // deletes nothing and still succeeds.
    for (ABRecordID id : changes.removals) {
        if (!runWithId(kDeletePhones, id, "remove phones") || !runWithId(kDeleteImage, id, "remove an image")
            || !runWithId(kDeletePerson, id, "remove a person"))
            return std::nullopt;
    }

    sqlite3_stmt *update = statement(kUpdatePerson, error);
    if (!update)
        return std::nullopt;
    for (const ABRecordPrivate *record : changes.updates) {
        {
            StatementScope scope(update);
            bindText(update, 1, record->data.firstName);
            bindText(update, 2, record->data.lastName);
            bindText(update, 3, record->data.email);
            sqlite3_bind_int64(update, 4, record->id);
            if (sqlite3_step(update) != SQLITE_DONE) {
                fail("update a person", error);
                return std::nullopt;
            }
        }
        // sqlite3_changes counts the rows the UPDATE touched, so 0 means there is no such person.
        if (sqlite3_changes(db_) == 0)
            continue; // removed meanwhile through another handle; a change does not bring it back
        // Phones are always rewritten for an updated person; the image is rewritten only when
        // imageChanged is set, so an image never loaded from the store is left as it is.
        if (!runWithId(kDeletePhones, record->id, "replace phones") || !writePhones(record->id, record->data.phones, error))
            return std::nullopt;
        if (record->imageChanged
            && (!runWithId(kDeleteImage, record->id, "replace an image")
                || !writeImage(record->id, record->data.image, error)))
            return std::nullopt;
    }

    sqlite3_stmt *insert = statement(kInsertPerson, error);
    if (!insert)
        return std::nullopt;
    std::vector<ABRecordID> insertedIds;
    insertedIds.reserve(changes.inserts.size());
    for (const ABRecordPrivate *record : changes.inserts) {
        {
            StatementScope scope(insert);
            bindText(insert, 1, record->data.firstName);
            bindText(insert, 2, record->data.lastName);
            bindText(insert, 3, record->data.email);
            if (sqlite3_step(insert) != SQLITE_DONE) {
                fail("add a person", error);
                return std::nullopt;
            }
        }
        // The AUTOINCREMENT id of the row just inserted; ABRecordID is 32 bits wide, so a larger
        // id cannot be handed out.
        const sqlite3_int64 rowid = sqlite3_last_insert_rowid(db_);
        if (rowid > INT32_MAX) {
            ABSetError(error, kABOperationNotPermittedByStoreError,
                       QStringLiteral("%1: record ids are used up").arg(path_));
            return std::nullopt;
        }
        const auto id = ABRecordID(rowid);
        if (!writePhones(id, record->data.phones, error))
            return std::nullopt;
        // The image is written only when imageLoaded is set, and an image of none inserts nothing.
        if (record->data.imageLoaded && !writeImage(id, record->data.image, error))
            return std::nullopt;
        insertedIds.push_back(id);
    }
    return insertedIds;
}

// All changes commit together or not at all: any failure leaves the transaction open, and its
// destructor rolls it back.
std::optional<std::vector<ABRecordID>> ABStore::save(const Changes &changes, ABError *error)
{
    // IMMEDIATE takes the write lock up front: a deferred transaction that reads first could not wait for a
    // writer (SQLITE_BUSY_SNAPSHOT) once it has a snapshot.
    Transaction transaction(*this);
    if (!transaction.begin("BEGIN IMMEDIATE", error))
        return std::nullopt;
    std::optional<std::vector<ABRecordID>> insertedIds = saveInTransaction(changes, error);
    if (!insertedIds || !transaction.commit(error))
        return std::nullopt;
    return insertedIds;
}
