/*
 * Exercises the address book handle API against a real SQLite store in the fixture's device
 * folder. Adds, edits and removals stay pending on their own handle until a save, and other
 * handles see only saved data. A save hands out ascending record ids and commits as one
 * transaction. A second raw SQLite connection stands in for another process: it installs an
 * aborting trigger, holds a write lock or counts rows directly. Further tests cover waiting for or
 * timing out on a busy writer, handles on several threads, authorization status gating reads and
 * saves, and refusal of a non-database file or an absent device folder.
 */
#include "AddressBookFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <atomic>
#include <set>
#include <thread>

namespace {

// A second connection on the store, as another process would hold it.
class RawConnection {
public:
    // Opens a connection on the store file that is separate from any handle, so a lock or trigger
    // it creates acts on the library as another writer's would.
    explicit RawConnection(const QString &path)
    {
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db_), SQLITE_OK);
    }
    ~RawConnection() { sqlite3_close(db_); }
    // Reports only success or failure; the error text is dropped, so tests assert on the boolean
    // alone.
    bool exec(const char *sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Returns the first column of the first row, or -1 when the statement yields no row; the tests
    // only pass count(*) queries, which always yield one row.
    long long scalar(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        long long value = -1;
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3 *db_ = nullptr;
};

} // namespace

// Empty subclass so that each test here gets the fixture's setup and its helpers such as open,
// makePerson, firstNames and phonesOf.
class ABAddressBookTest : public AddressBookFixture {};

// The store path is the device folder plus a fixed relative path. Opening a handle creates the
// file, the empty book counts zero, and a save with nothing pending still returns true.
TEST_F(ABAddressBookTest, CreatesTheStoreInTheDeviceFolder)
{
    EXPECT_EQ(ABAddressBookStorePath(), QDir(devicePath()).filePath("Library/AddressBook/AddressBook.sqlitedb"));
    ABAddressBookRef handle = open();
    ASSERT_TRUE(handle);
    EXPECT_TRUE(QFile::exists(ABAddressBookStorePath()));
    EXPECT_EQ(ABAddressBookGetPersonCount(handle), 0);
    EXPECT_TRUE(ABAddressBookCopyArrayOfAllPeople(handle).empty());
    EXPECT_FALSE(ABAddressBookHasUnsavedChanges(handle));
    EXPECT_TRUE(ABAddressBookSave(handle)); // nothing to store
}

TEST_F(ABAddressBookTest, AddsArePendingUntilSaveThenGetIdsInOrder)
{
    ABAddressBookRef handle = open();
    ABAddressBookRef other = open();
    std::vector<ABRecordRef> people = {makePerson(QStringLiteral("甲")), makePerson(QStringLiteral("乙")),
                                       makePerson(QStringLiteral("丙"))};
    for (const ABRecordRef &person : people)
        ASSERT_TRUE(ABAddressBookAddRecord(handle, person));
    // The repeated add returns true but does not queue a second insert, as the three names listed
    // after the save show.
    ASSERT_TRUE(ABAddressBookAddRecord(handle, people[0])); // twice is once

    EXPECT_TRUE(ABAddressBookHasUnsavedChanges(handle));
    EXPECT_EQ(ABRecordGetRecordID(people[0]), kABRecordInvalidID);
    // Added people appear only once saved, on this handle as on others.
    EXPECT_EQ(ABAddressBookGetPersonCount(handle), 0);
    EXPECT_TRUE(ABAddressBookCopyArrayOfAllPeople(handle).empty());
    EXPECT_TRUE(ABAddressBookCopyArrayOfAllPeople(other).empty());

    ABError error;
    ASSERT_TRUE(ABAddressBookSave(handle, &error)) << error.description.toStdString();
    EXPECT_FALSE(ABAddressBookHasUnsavedChanges(handle));
    // The save writes the new ids back into the very record objects the caller holds, so people[i]
    // can be compared directly.
    EXPECT_GT(ABRecordGetRecordID(people[0]), 0);
    EXPECT_LT(ABRecordGetRecordID(people[0]), ABRecordGetRecordID(people[1]));
    EXPECT_LT(ABRecordGetRecordID(people[1]), ABRecordGetRecordID(people[2]));

    EXPECT_EQ(firstNames(handle), (std::vector<QString>{"甲", "乙", "丙"}));
    EXPECT_EQ(firstNames(other), (std::vector<QString>{"甲", "乙", "丙"}));
    EXPECT_EQ(ABAddressBookGetPersonCount(other), 3);
    ABRecordRef found = ABAddressBookGetPersonWithRecordID(other, ABRecordGetRecordID(people[1]));
    ASSERT_TRUE(found);
    EXPECT_EQ(firstName(found), QStringLiteral("乙"));
    // Only three ids have been issued in this store, so 9999 matches nobody and the lookup returns
    // an empty reference.
    EXPECT_FALSE(ABAddressBookGetPersonWithRecordID(other, 9999));
}

TEST_F(ABAddressBookTest, ReopenFindsNamesPhonesEmailAndImage)
{
    // The explicit length makes the array keep the embedded NUL and the bytes after it, instead of
    // ending at the first NUL.
    const QByteArray image("\x89PNG\r\n\x1a\n\0image", 13);
    // A QChar NUL inside the text checks that the last name is stored by length rather than cut
    // short at the NUL.
    const QString withNul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    // The second character needs a UTF-16 surrogate pair, so the round trip must keep both halves
    // together.
    const QString emoji = QString::fromUtf16(u"王😀");
    ABRecordID fullId, bareId;
    {
        ABAddressBookRef handle = open();
        ABRecordRef full = makePerson(emoji, withNul,
                                      {{kABWorkLabel, QStringLiteral("010-1")},
                                       {kABHomeLabel, QStringLiteral("020-2")},
                                       {std::nullopt, QStringLiteral("030-3")},
                                       {kABPersonPhoneMobileLabel, QStringLiteral("13800138000")},
                                       {kABPersonPhoneIPhoneLabel, QStringLiteral("13900139000")}});
        ASSERT_TRUE(ABRecordSetValue(full, kABPersonEmailProperty, QStringLiteral("w@example.com")));
        ASSERT_TRUE(ABPersonSetImageData(full, image));
        // QString("") is empty but not null; it must come back as "", while the unset last name
        // must come back null.
        ABRecordRef bare = makePerson(QString(""), std::nullopt); // "" first name, no last name, nothing else
        ASSERT_TRUE(ABAddressBookAddRecord(handle, full));
        ASSERT_TRUE(ABAddressBookAddRecord(handle, bare));
        ASSERT_TRUE(ABAddressBookSave(handle));
        fullId = ABRecordGetRecordID(full);
        bareId = ABRecordGetRecordID(bare);
    }
    ABSetDeviceDirectory(devicePath()); // as a new process would: nothing remembered in memory

    ABAddressBookRef handle = open();
    auto people = ABAddressBookCopyArrayOfAllPeople(handle);
    // The listing is in id order, so index 0 is the full person and index 1 the bare one, which
    // the id checks confirm.
    ASSERT_EQ(people.size(), 2u);
    const ABRecordRef &full = people[0];
    const ABRecordRef &bare = people[1];
    EXPECT_EQ(ABRecordGetRecordID(full), fullId);
    EXPECT_EQ(ABRecordGetRecordID(bare), bareId);

    EXPECT_EQ(firstName(full), emoji);
    EXPECT_EQ(ABRecordCopyValue(full, kABPersonLastNameProperty).toString(), withNul);
    EXPECT_EQ(ABRecordCopyValue(full, kABPersonEmailProperty).toString(), QStringLiteral("w@example.com"));
    const Phones expected = {{kABWorkLabel, QStringLiteral("010-1")},
                             {kABHomeLabel, QStringLiteral("020-2")},
                             {std::nullopt, QStringLiteral("030-3")},
                             {kABPersonPhoneMobileLabel, QStringLiteral("13800138000")},
                             {kABPersonPhoneIPhoneLabel, QStringLiteral("13900139000")}};
    EXPECT_EQ(phonesOf(full), expected);
    EXPECT_TRUE(ABPersonHasImageData(full));
    EXPECT_EQ(ABPersonCopyImageData(full), image);

    EXPECT_EQ(firstName(bare), QString(""));
    EXPECT_TRUE(ABRecordCopyValue(bare, kABPersonLastNameProperty).isNull());
    EXPECT_TRUE(ABRecordCopyValue(bare, kABPersonEmailProperty).isNull());
    // A person with no phones reads back as null, not as an empty list.
    EXPECT_TRUE(ABRecordCopyValue(bare, kABPersonPhoneProperty).isNull());
    EXPECT_FALSE(ABPersonHasImageData(bare));
    EXPECT_EQ(ABPersonCopyImageData(bare), std::nullopt);

    // Lookup by id is checked separately so that it, too, returns the phones and the image, not
    // only the full listing.
    ABRecordRef single = ABAddressBookGetPersonWithRecordID(handle, fullId);
    ASSERT_TRUE(single);
    EXPECT_EQ(phonesOf(single), expected);
    EXPECT_EQ(ABPersonCopyImageData(single), image);
}

TEST_F(ABAddressBookTest, RemovalIsPendingOnItsHandleUntilSaved)
{
    ABAddressBookRef handle = open();
    std::vector<ABRecordRef> people;
    for (const char *name : {"一", "二", "三"}) {
        people.push_back(makePerson(QString::fromUtf8(name)));
        ABAddressBookAddRecord(handle, people.back());
    }
    ASSERT_TRUE(ABAddressBookSave(handle));
    const ABRecordID secondId = ABRecordGetRecordID(people[1]);

    ABAddressBookRef reader = open();
    // Records read through handle are the ones removed through it below; reader is a second handle
    // that sees only saved state.
    auto read = ABAddressBookCopyArrayOfAllPeople(handle);
    ASSERT_TRUE(ABAddressBookRemoveRecord(handle, read[1]));
    ASSERT_TRUE(ABAddressBookRemoveRecord(handle, read[1])); // twice is once
    EXPECT_TRUE(ABAddressBookHasUnsavedChanges(handle));

    // The handle's own view already leaves out the pending removal, while reader still lists all
    // three names until the save.
    EXPECT_EQ(firstNames(handle), (std::vector<QString>{"一", "三"}));
    EXPECT_EQ(ABAddressBookGetPersonCount(handle), 2);
    EXPECT_FALSE(ABAddressBookGetPersonWithRecordID(handle, secondId));
    EXPECT_EQ(firstNames(reader), (std::vector<QString>{"一", "二", "三"}));

    ASSERT_TRUE(ABAddressBookSave(handle));
    // Once the removal is saved, the removed record object no longer carries an id.
    EXPECT_EQ(ABRecordGetRecordID(read[1]), kABRecordInvalidID);
    EXPECT_EQ(firstNames(reader), (std::vector<QString>{"一", "三"}));
    EXPECT_EQ(ABAddressBookGetPersonCount(reader), 2);

    // Ids are never handed out again, even for the highest one.
    ASSERT_TRUE(ABAddressBookRemoveRecord(handle, ABAddressBookCopyArrayOfAllPeople(handle).back()));
    ASSERT_TRUE(ABAddressBookSave(handle));
    ABRecordRef next = makePerson(QStringLiteral("四"));
    ABAddressBookAddRecord(handle, next);
    ASSERT_TRUE(ABAddressBookSave(handle));
    // people[2] held the highest id and was removed. An id equal to it would mean reuse, so
    // "greater" shows the counter kept moving past it.
    EXPECT_GT(ABRecordGetRecordID(next), ABRecordGetRecordID(people[2]));
}

TEST_F(ABAddressBookTest, RemovingUnsavedAndForeignRecords)
{
    ABAddressBookRef handle = open();
    ABRecordRef added = makePerson(QStringLiteral("新"));
    ABAddressBookAddRecord(handle, added);
    // Removing a record that was added but never saved cancels the add, so nothing is left
    // pending.
    EXPECT_TRUE(ABAddressBookRemoveRecord(handle, added)); // takes the add back
    EXPECT_FALSE(ABAddressBookHasUnsavedChanges(handle));

    ABError error;
    EXPECT_FALSE(ABAddressBookRemoveRecord(handle, makePerson(QStringLiteral("外")), &error));
    EXPECT_FALSE(error.description.isEmpty());

    ABAddressBookRef other = open();
    ABRecordRef pending = makePerson(QStringLiteral("他"));
    ABAddressBookAddRecord(other, pending);
    // A record already pending on other cannot also be added through handle; the failure leaves it
    // pending on other alone.
    EXPECT_FALSE(ABAddressBookAddRecord(handle, pending, &error));

    ASSERT_TRUE(ABAddressBookSave(handle));
    ASSERT_TRUE(ABAddressBookSave(other));
    // handle's save stores nothing; other's save then stores its one record, which is all that
    // handle lists.
    EXPECT_EQ(firstNames(handle), std::vector<QString>{"他"});
}

TEST_F(ABAddressBookTest, RevertDropsPendingChanges)
{
    ABAddressBookRef handle = open();
    ABRecordRef kept = makePerson(QStringLiteral("留"));
    ABAddressBookAddRecord(handle, kept);
    ASSERT_TRUE(ABAddressBookSave(handle));

    ABRecordRef stored = ABAddressBookCopyArrayOfAllPeople(handle).front();
    ABRecordSetValue(stored, kABPersonFirstNameProperty, QStringLiteral("改"));
    ABAddressBookRemoveRecord(handle, stored);
    ABAddressBookAddRecord(handle, makePerson(QStringLiteral("弃")));
    // One revert drops all three kinds of pending change together: the edit, the removal and the
    // add.
    ABAddressBookRevert(handle);

    EXPECT_FALSE(ABAddressBookHasUnsavedChanges(handle));
    ASSERT_TRUE(ABAddressBookSave(handle));
    // The name reads as 留, which shows the edit was undone and the removal cancelled, and the
    // discarded add never reached the store.
    EXPECT_EQ(firstNames(handle), std::vector<QString>{"留"});
}

TEST_F(ABAddressBookTest, ChangesToStoredPeopleAreSavedOrReverted)
{
    ABAddressBookRef handle = open();
    ABAddressBookAddRecord(handle, makePerson(QStringLiteral("旧"), {}, {{kABHomeLabel, QStringLiteral("1")}}));
    ASSERT_TRUE(ABAddressBookSave(handle));

    ABRecordRef person = ABAddressBookCopyArrayOfAllPeople(handle).front();
    ABRecordSetValue(person, kABPersonFirstNameProperty, QStringLiteral("新"));
    ABPersonSetImageData(person, QByteArray("img"));
    EXPECT_TRUE(ABAddressBookHasUnsavedChanges(handle));
    // The handle shows its own unsaved change; another handle does not.
    EXPECT_EQ(firstNames(handle), std::vector<QString>{"新"});
    // open() gives a new handle, which reads only saved data and so still lists the old name.
    EXPECT_EQ(firstNames(open()), std::vector<QString>{"旧"});

    ABAddressBookRevert(handle);
    EXPECT_EQ(firstName(person), QStringLiteral("旧"));
    // The revert also undoes the image set on a person that had none stored.
    EXPECT_FALSE(ABPersonHasImageData(person));

    // The new list replaces the stored home entry "1" with a single mobile entry "2", as the
    // reread below checks.
    ABMutableMultiValueRef phones = ABMultiValueCreateMutable(kABMultiStringPropertyType);
    ABMultiValueAddValueAndLabel(phones, QStringLiteral("2"), kABPersonPhoneMobileLabel);
    ABRecordSetValue(person, kABPersonFirstNameProperty, QStringLiteral("新"));
    ABRecordSetValue(person, kABPersonPhoneProperty, phones);
    ABPersonSetImageData(person, QByteArray("img"));
    ASSERT_TRUE(ABAddressBookSave(handle));

    ABRecordRef reread = ABAddressBookCopyArrayOfAllPeople(open()).front();
    EXPECT_EQ(firstName(reread), QStringLiteral("新"));
    EXPECT_EQ(phonesOf(reread), (Phones{{kABPersonPhoneMobileLabel, QStringLiteral("2")}}));
    EXPECT_EQ(ABPersonCopyImageData(reread), QByteArray("img"));
}

// A save is one transaction: a failure on the third of four people stores none of them, keeps every change
// pending, and the next save stores all four once.
TEST_F(ABAddressBookTest, SaveIsAllOrNothingAndKeepsChangesAfterFailure)
{
    ABAddressBookRef handle = open();
    ABRecordRef doomed = makePerson(QStringLiteral("去"));
    ABAddressBookAddRecord(handle, doomed);
    ASSERT_TRUE(ABAddressBookSave(handle));

    // The trigger aborts any insert whose first name is 'poison', so the third of the four inserts
    // fails partway through the save.
    RawConnection raw(ABAddressBookStorePath());
    ASSERT_TRUE(raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON people WHEN NEW.first = 'poison' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    // The same save also carries the removal of 去, so the count of 1 below shows the removal was
    // rolled back as well.
    ABAddressBookRemoveRecord(handle, ABAddressBookCopyArrayOfAllPeople(handle).front());
    std::vector<ABRecordRef> people = {makePerson(QStringLiteral("a")), makePerson(QStringLiteral("b")),
                                       makePerson(QStringLiteral("poison")), makePerson(QStringLiteral("c"))};
    for (const ABRecordRef &person : people)
        ABAddressBookAddRecord(handle, person);

    ABError error;
    EXPECT_FALSE(ABAddressBookSave(handle, &error));
    EXPECT_EQ(error.code, kABOperationNotPermittedByStoreError);
    EXPECT_TRUE(error.description.contains("refused")) << error.description.toStdString();
    EXPECT_TRUE(ABAddressBookHasUnsavedChanges(handle));
    for (const ABRecordRef &person : people)
        EXPECT_EQ(ABRecordGetRecordID(person), kABRecordInvalidID);
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM people"), 1);
    // No phone rows means nothing from the aborted save was left partly written.
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM phones"), 0);
    EXPECT_EQ(firstNames(open()), std::vector<QString>{"去"});

    // With the trigger gone, the same pending changes save without being added again; the removal
    // of 去 lands too, leaving exactly the four new names.
    ASSERT_TRUE(raw.exec("DROP TRIGGER refuse"));
    ASSERT_TRUE(ABAddressBookSave(handle, &error)) << error.description.toStdString();
    EXPECT_EQ(firstNames(open()), (std::vector<QString>{"a", "b", "poison", "c"}));
}

TEST_F(ABAddressBookTest, SaveWaitsForAnotherWriterThenSucceeds)
{
    ABAddressBookRef handle = open();
    RawConnection other(ABAddressBookStorePath());
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    // The other connection holds a write transaction with an uncommitted row, so the handle's save
    // has to wait for it.
    ASSERT_TRUE(other.exec("INSERT INTO people (first) VALUES ('other')"));

    // Reading goes on while the other connection writes.
    EXPECT_EQ(ABAddressBookGetPersonCount(handle), 0);

    int waits = 0;
    // The observer is called each time the save finds the store busy; it commits the other
    // transaction on attempt 2 and returns true to keep waiting, so the next attempt succeeds.
    ABStore::setBusyObserverForTesting([&](int attempt) {
        ++waits;
        if (attempt == 2) {
            EXPECT_TRUE(other.exec("COMMIT"));
        }
        return true;
    });
    ABAddressBookAddRecord(handle, makePerson(QStringLiteral("mine")));
    ABError error;
    ASSERT_TRUE(ABAddressBookSave(handle, &error)) << error.description.toStdString();
    EXPECT_GE(waits, 3);
    // 'other' committed first and so got the lower id, which puts it ahead of 'mine' in the
    // id-ordered list.
    EXPECT_EQ(firstNames(handle), (std::vector<QString>{"other", "mine"}));
}

TEST_F(ABAddressBookTest, SavePastTheBusyTimeoutFailsCleanlyAndLosesNothing)
{
    ABAddressBookRef handle = open();
    ABAddressBookAddRecord(handle, makePerson(QStringLiteral("先")));
    ASSERT_TRUE(ABAddressBookSave(handle));

    RawConnection other(ABAddressBookStorePath());
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(other.exec("INSERT INTO people (first) VALUES ('other')"));

    // A short busy timeout makes the save give up while the other connection still holds its write
    // transaction.
    ABStore::setBusyTimeout(20);
    ABRecordRef mine = makePerson(QStringLiteral("mine"));
    ABAddressBookAddRecord(handle, mine);
    // The failing save carries both an add and the removal of 先; after the commit the retried save
    // applies both, which leaves other and mine.
    ABAddressBookRemoveRecord(handle, ABAddressBookCopyArrayOfAllPeople(handle).front());
    ABError error;
    EXPECT_FALSE(ABAddressBookSave(handle, &error));
    EXPECT_EQ(error.code, kABOperationNotPermittedByStoreError);
    EXPECT_TRUE(error.description.contains("locked")) << error.description.toStdString();
    EXPECT_TRUE(ABAddressBookHasUnsavedChanges(handle));
    EXPECT_EQ(ABRecordGetRecordID(mine), kABRecordInvalidID);

    ASSERT_TRUE(other.exec("COMMIT"));
    ASSERT_TRUE(ABAddressBookSave(handle, &error)) << error.description.toStdString();
    EXPECT_EQ(firstNames(open()), (std::vector<QString>{"other", "mine"}));
}

TEST_F(ABAddressBookTest, HandlesOnSeveralThreadsStoreEverything)
{
    constexpr int kThreads = 4;
    constexpr int kPeople = 200;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            // Each thread creates and uses its own handle; no handle is shared across threads.
            ABAddressBookRef handle = ABAddressBookCreateWithOptions();
            if (!handle) {
                ++failures;
                return;
            }
            // Several small saves per thread so that the writers interleave.
            for (int batch = 0; batch < 4; ++batch) {
                // kPeople / 4 = 50 people per batch. The names "thread-batch-index" keep all 4 ×
                // 200 = 800 distinct, so the set size below can detect a lost or doubled insert.
                for (int i = 0; i < kPeople / 4; ++i)
                    ABAddressBookAddRecord(handle, makePerson(QStringLiteral("%1-%2-%3").arg(t).arg(batch).arg(i)));
                if (!ABAddressBookSave(handle))
                    ++failures;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);

    ABAddressBookRef handle = open();
    auto people = ABAddressBookCopyArrayOfAllPeople(handle);
    ASSERT_EQ(people.size(), size_t(kThreads * kPeople));
    std::set<QString> names;
    for (size_t i = 0; i < people.size(); ++i) {
        names.insert(*firstName(people[i]));
        if (i > 0) {
            // Ids must strictly ascend through the listing even though the four writers' saves
            // interleave.
            EXPECT_LT(ABRecordGetRecordID(people[i - 1]), ABRecordGetRecordID(people[i]));
        }
    }
    EXPECT_EQ(names.size(), people.size());
}

TEST_F(ABAddressBookTest, WithoutAccessNothingIsReadOrStored)
{
    ABAddressBookRef handle = open();
    ABAddressBookAddRecord(handle, makePerson(QStringLiteral("在")));
    ASSERT_TRUE(ABAddressBookSave(handle));
    const ABRecordID id = ABRecordGetRecordID(ABAddressBookCopyArrayOfAllPeople(handle).front());

    // Once access is withdrawn, the open handle lists nothing, counts zero and finds no one by id,
    // although the data is still on disk.
    ASSERT_TRUE(ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusNotDetermined));
    EXPECT_TRUE(ABAddressBookCopyArrayOfAllPeople(handle).empty());
    EXPECT_EQ(ABAddressBookGetPersonCount(handle), 0);
    EXPECT_FALSE(ABAddressBookGetPersonWithRecordID(handle, id));
    ABAddressBookAddRecord(handle, makePerson(QStringLiteral("新")));
    ABError error;
    EXPECT_FALSE(ABAddressBookSave(handle, &error));
    EXPECT_EQ(error.code, kABOperationNotPermittedByUserError);

    for (ABAuthorizationStatus status : {kABAuthorizationStatusDenied, kABAuthorizationStatusRestricted}) {
        ASSERT_TRUE(ABAddressBookSetAuthorizationStatus(status));
        // The error is cleared for each status, so the code checked below comes from that status's
        // failed create.
        error = {};
        EXPECT_FALSE(ABAddressBookCreateWithOptions(nullptr, &error));
        EXPECT_EQ(error.code, kABOperationNotPermittedByUserError);
    }

    ASSERT_TRUE(ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusAuthorized));
    // The add made while access was withdrawn was kept pending, so the save now stores it after 在.
    ASSERT_TRUE(ABAddressBookSave(handle)); // the pending add was kept
    EXPECT_EQ(firstNames(handle), (std::vector<QString>{"在", "新"}));
}

TEST_F(ABAddressBookTest, ForeignFileIsReportedAndLeftAlone)
{
    const QString path = ABAddressBookStorePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    // 4096 'x' bytes do not form a SQLite database, so opening the store must fail.
    const QByteArray garbage(4096, 'x');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    ABError error;
    EXPECT_FALSE(ABAddressBookCreateWithOptions(nullptr, &error));
    EXPECT_FALSE(error.description.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The failed open must leave the foreign file's bytes exactly as they were written.
    EXPECT_EQ(file.readAll(), garbage);
}

TEST_F(ABAddressBookTest, NoDeviceFolderGivesNoHandle)
{
    // An empty device directory leaves no place for the store, so creating a handle fails and
    // gives a reason.
    ABSetDeviceDirectory(QString());
    ABError error;
    EXPECT_FALSE(ABAddressBookCreateWithOptions(nullptr, &error));
    EXPECT_FALSE(error.description.isEmpty());
}
