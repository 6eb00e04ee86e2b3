/*
 * Tests the store layer directly with private record data, bypassing handles. save takes a
 * brace-built change set whose third part lists the records to insert, and it returns their new
 * ids in that order. Every call returns an optional: an empty one means failure, with the reason
 * in ABError. readPerson and readImage nest a second optional, so "nobody" or "no image" is an
 * answer rather than a failure. A second connection installs an aborting trigger and drops the
 * tables to force failures.
 */
#include "AddressBookFixture.h"

#include "platform/addressbook/ABRecord_p.h"

#include <sqlite3.h>

namespace {

// std::nullopt means no image at all; an empty QByteArray means an image with no bytes, which the
// store keeps distinct.
ABRecordPrivate personNamed(const QString &first, std::optional<QByteArray> image = std::nullopt)
{
    ABRecordPrivate person;
    person.data.firstName = first;
    person.data.image = std::move(image);
    return person;
}

// Runs SQL on a second connection, as another process would.
bool execElsewhere(const QString &path, const char *sql)
{
    // The && skips the exec when the open fails; the close runs either way.
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK
              && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

class ABStoreTest : public AddressBookFixture {
protected:
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros cannot return from a function
    // that yields a value; callers ASSERT on the result.
    static std::shared_ptr<ABStore> openStore()
    {
        ABError error;
        std::shared_ptr<ABStore> store = ABStore::open(ABAddressBookStorePath(), &error);
        EXPECT_TRUE(store) << error.description.toStdString();
        return store;
    }
};

TEST_F(ABStoreTest, SaveGivesTheNewIdsInTheOrderOfTheInserts)
{
    std::shared_ptr<ABStore> store = openStore();
    ASSERT_TRUE(store);
    ABRecordPrivate first = personNamed(QStringLiteral("甲"));
    ABRecordPrivate second = personNamed(QStringLiteral("乙"));
    ABError error;
    // The first two parts of the change set are empty, so only the two inserts run; ids come back
    // in the same order, first then second.
    std::optional<std::vector<ABRecordID>> ids = store->save({{}, {}, {&first, &second}}, &error);
    ASSERT_TRUE(ids) << error.description.toStdString();
    ASSERT_EQ(ids->size(), 2u);
    EXPECT_LT((*ids)[0], (*ids)[1]);

    std::optional<std::optional<ABStore::StoredPerson>> read = store->readPerson((*ids)[1], &error);
    ASSERT_TRUE(read && *read) << error.description.toStdString();
    EXPECT_EQ((*read)->data.firstName, QStringLiteral("乙"));

    std::optional<std::vector<ABStore::StoredPerson>> all = store->readAll(&error);
    ASSERT_TRUE(all) << error.description.toStdString();
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[0].id, (*ids)[0]);
    EXPECT_EQ((*all)[1].id, (*ids)[1]);
    EXPECT_EQ(store->count(&error), 2L);

    // Nothing to save still answers, with no ids.
    std::optional<std::vector<ABRecordID>> none = store->save({}, &error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_F(ABStoreTest, NobodyAndNoImageAreAnswersNotFailures)
{
    std::shared_ptr<ABStore> store = openStore();
    ASSERT_TRUE(store);
    ABRecordPrivate plain = personNamed(QStringLiteral("无图"));
    ABRecordPrivate empty = personNamed(QStringLiteral("空图"), QByteArray());
    ABRecordPrivate pictured = personNamed(QStringLiteral("有图"), QByteArray("\x89PNG", 4));
    ABError error;
    const std::optional<std::vector<ABRecordID>> ids = store->save({{}, {}, {&plain, &empty, &pictured}}, &error);
    ASSERT_TRUE(ids) << error.description.toStdString();
    // 100 past the last id issued, so no person has this id.
    const ABRecordID missing = ids->back() + 100;

    const std::optional<std::optional<ABStore::StoredPerson>> nobody = store->readPerson(missing, &error);
    ASSERT_TRUE(nobody);
    EXPECT_FALSE(*nobody);
    // exists gives an optional bool; comparing it with false checks for a real "no" rather than a
    // failure.
    EXPECT_EQ(store->exists(missing, &error), false);
    EXPECT_EQ(store->exists((*ids)[0], &error), true);

    const std::optional<std::optional<QByteArray>> noImage = store->readImage((*ids)[0], &error);
    ASSERT_TRUE(noImage);
    EXPECT_FALSE(*noImage);
    // Empty image data is an image.
    const std::optional<std::optional<QByteArray>> emptyImage = store->readImage((*ids)[1], &error);
    ASSERT_TRUE(emptyImage && *emptyImage);
    EXPECT_TRUE((*emptyImage)->isEmpty());
    const std::optional<std::optional<QByteArray>> image = store->readImage((*ids)[2], &error);
    ASSERT_TRUE(image && *image);
    EXPECT_EQ(**image, QByteArray("\x89PNG", 4));
}

TEST_F(ABStoreTest, FailuresGiveNothingAndSayWhy)
{
    std::shared_ptr<ABStore> store = openStore();
    ASSERT_TRUE(store);
    ABRecordPrivate kept = personNamed(QStringLiteral("先"));
    ABError error;
    const std::optional<std::vector<ABRecordID>> ids = store->save({{}, {}, {&kept}}, &error);
    ASSERT_TRUE(ids) << error.description.toStdString();

    // A save that fails part-way gives no ids and stores none of its people.
    ASSERT_TRUE(execElsewhere(ABAddressBookStorePath(),
                              "CREATE TRIGGER refuse BEFORE INSERT ON people WHEN NEW.first = 'poison' "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    ABRecordPrivate before = personNamed(QStringLiteral("a"));
    ABRecordPrivate poison = personNamed(QStringLiteral("poison"));
    error = {};
    // The trigger refuses the second insert, and count stays 1, which shows the first insert, 'a',
    // was rolled back too.
    EXPECT_FALSE(store->save({{}, {}, {&before, &poison}}, &error));
    EXPECT_TRUE(error.description.contains(QStringLiteral("refused"))) << error.description.toStdString();
    EXPECT_EQ(store->count(&error), 1L);

    // Every read fails once its tables are gone; none of them answers "nobody" or zero.
    ASSERT_TRUE(execElsewhere(ABAddressBookStorePath(), "DROP TABLE people; DROP TABLE phones; DROP TABLE images"));
    const ABRecordID id = ids->front();
    // True only when the outer result is empty and a reason was given; an answer of "nobody",
    // false or zero would fail this check.
    const auto failsWithReason = [](const auto &result, const ABError &why) {
        return !result && !why.description.isEmpty();
    };
    ABError readAllError, readPersonError, readImageError, countError, existsError;
    EXPECT_TRUE(failsWithReason(store->readAll(&readAllError), readAllError));
    EXPECT_TRUE(failsWithReason(store->readPerson(id, &readPersonError), readPersonError));
    EXPECT_TRUE(failsWithReason(store->readImage(id, &readImageError), readImageError));
    EXPECT_TRUE(failsWithReason(store->count(&countError), countError));
    EXPECT_TRUE(failsWithReason(store->exists(id, &existsError), existsError));
}
