/*
 * Drives optionToPhoneBookObject's read, add and remove requests against an address book stored
 * under a fresh temporary device folder. The fixture grants access, puts the main run loop on a
 * virtual clock and points the bundle at a folder holding only the avatar image. Helpers seed
 * people through a handle of their own, read the whole store back with access granted for the
 * moment, and issue one request before advancing the run loop once, so queued work and its
 * completion run. The tests cover phone selection, record contents and order, main-queue ordering,
 * refusal, all-or-nothing saves, name-matched removal and stores that cannot open.
 */
#include "home/optionToPhoneBookObject.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABAddressBook_p.h"
#include "platform/addressbook/ABPermissionPrompt.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABStore_p.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/ProcessReset_p.h"
#include "platform/graphics/UIImage.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <thread>
#include <utility>
#include <vector>

// Lets gtest print a QString as quoted UTF-8 in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Outcome = optionToPhoneBookObject::Outcome;
using Phones = std::vector<std::pair<std::optional<QString>, QString>>; // (label, value)

// Encodes a solid blue square of the given side as PNG bytes; the side survives decoding, so a
// record can be seen to carry the person's own 3 × 3 picture rather than the 7 × 7 avatar.
QByteArray pngOfSide(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A person as the store keeps it, for seeding and for reading back.
struct Person {
    std::optional<QString> first;
    std::optional<QString> last;
    Phones phones;
    std::optional<QString> email;
    std::optional<QByteArray> image;

    // Defaulted equality compares every field, so an unset name differs from an empty one and
    // phone order matters.
    bool operator==(const Person &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Person &p)
{
    // Unset strings print as nil, so they stand apart from empty strings in failure output.
    auto text = [](const std::optional<QString> &s) { return s ? '"' + s->toStdString() + '"' : std::string("nil"); };
    os << "{" << text(p.first) << " " << text(p.last) << " email " << text(p.email) << " phones [";
    for (const auto &[label, value] : p.phones)
        os << text(label) << ":" << value.toStdString() << " ";
    return os << "]" << (p.image ? " image" : "") << "}";
}

// A null argument leaves the name unset rather than empty, which the removal cases use for
// nameless people.
Person named(const char *first, const char *last = nullptr)
{
    Person p;
    if (first)
        p.first = QString::fromUtf8(first);
    if (last)
        p.last = QString::fromUtf8(last);
    return p;
}

// Takes the person by value and returns it with one more entry under the mobile label.
Person withPhone(Person p, const char *mobile)
{
    p.phones.emplace_back(kABPersonPhoneMobileLabel, QString::fromUtf8(mobile));
    return p;
}

// A contact with names only, as the add and removal requests take them; removal matches on these
// names.
std::shared_ptr<RVContact> record(const char *first, const char *last = nullptr)
{
    auto contact = RVContact::create();
    if (first)
        contact->setFirstName(QString::fromUtf8(first));
    if (last)
        contact->setLastName(QString::fromUtf8(last));
    return contact;
}

// Builds a multi-string list in the given order; an unset label is passed as it is, giving an
// entry without one.
ABMultiValueRef phoneList(const Phones &phones)
{
    ABMutableMultiValueRef list = ABMultiValueCreateMutable(kABMultiStringPropertyType);
    for (const auto &[label, value] : phones)
        ABMultiValueAddValueAndLabel(list, value, label);
    return list;
}

// Answers the system's question as the test scripts it.
class ScriptedPrompt : public ABPermissionPrompt {
public:
    // Counts the question and keeps the answer callback until the test calls answer(); nothing is
    // answered by itself.
    void ask(std::function<void(bool)> answer) override
    {
        ++asked;
        pending = std::move(answer);
    }
    void answer(bool granted)
    {
        ASSERT_TRUE(pending);
        // The callback is cleared before it runs, so answering twice fails the assertion above.
        std::exchange(pending, nullptr)(granted);
    }
    int asked = 0;
    std::function<void(bool)> pending;
};

// Notes the thread that releases it.
struct ReleaseProbe {
    // Held through a shared_ptr captured by a lambda, its destructor runs when the last copy of
    // that lambda goes, recording that thread.
    explicit ReleaseProbe(std::thread::id *where) : where(where) {}
    ~ReleaseProbe() { *where = std::this_thread::get_id(); }
    std::thread::id *where;
};

// A second SQLite connection to the store's file, used to hold a write transaction that the
// store's own saves meet.
class RawConnection {
public:
    explicit RawConnection(const QString &path) { EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db_), SQLITE_OK); }
    // sqlite3_close on a null handle does nothing, so a failed open is still cleaned up here.
    ~RawConnection() { sqlite3_close(db_); }
    bool exec(const char *sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3 *db_ = nullptr;
};

} // namespace

// A fresh device folder with access granted, the virtual clock, and a bundle holding only the avatar image.
class optionToPhoneBookObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both temporary folders must exist before the store and the bundle are pointed at them.
        ASSERT_TRUE(device_.isValid());
        ASSERT_TRUE(bundle_.isValid());
        ABSetDeviceDirectory(device_.path());
        ASSERT_TRUE(ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusAuthorized));
        // With the virtual clock, advance(seconds) moves time and runs due work without waiting in
        // real time.
        runLoop().useVirtualClock(true);
        QFile avatar(QDir(bundle_.path()).filePath("icon-avatar-60x60.png"));
        ASSERT_TRUE(avatar.open(QIODevice::WriteOnly));
        avatar.write(pngOfSide(kAvatarSide));
        avatar.close();
        NSBundlePrivate::setMainBundlePath(bundle_.path());
    }

    static constexpr int kAvatarSide = 7;
    static NSRunLoop &runLoop() { return NSRunLoop::mainRunLoop(); }
    static void setAccess(ABAuthorizationStatus status) { ASSERT_TRUE(ABAddressBookSetAuthorizationStatus(status)); }

    // Stores the people through a handle of its own (access must be granted).
    static void seed(const std::vector<Person> &people)
    {
        // A handle of its own keeps seeding apart from the object under test; it opens only while
        // access is granted.
        ABAddressBookRef handle = ABAddressBookCreateWithOptions();
        ASSERT_TRUE(handle);
        for (const Person &p : people) {
            ABRecordRef person = ABPersonCreate();
            // Unset names and e-mail are passed as they are, so the stored person has them unset
            // too.
            ABRecordSetValue(person, kABPersonFirstNameProperty, p.first);
            ABRecordSetValue(person, kABPersonLastNameProperty, p.last);
            ABRecordSetValue(person, kABPersonEmailProperty, p.email);
            // The phone property is set only when there are phones, so a seeded person without one
            // has no phone list at all.
            if (!p.phones.empty())
                ABRecordSetValue(person, kABPersonPhoneProperty, phoneList(p.phones));
            if (p.image)
                ABPersonSetImageData(person, *p.image);
            ABAddressBookAddRecord(handle, person);
        }
        // All people go in with one save.
        ASSERT_TRUE(ABAddressBookSave(handle));
    }

    // Everything in the store, read with access granted for the moment.
    static std::vector<Person> stored()
    {
        // The current status is saved and put back at the end, so reading back does not undo a
        // refusal a test has set.
        const ABAuthorizationStatus status = ABAddressBookGetAuthorizationStatus();
        ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusAuthorized);
        std::vector<Person> people;
        if (ABAddressBookRef handle = ABAddressBookCreateWithOptions()) {
            // People come back in store order, which the comparisons against ordered vectors
            // depend on.
            for (const ABRecordRef &person : ABAddressBookCopyArrayOfAllPeople(handle)) {
                Person p;
                p.first = ABRecordCopyValue(person, kABPersonFirstNameProperty).toString();
                p.last = ABRecordCopyValue(person, kABPersonLastNameProperty).toString();
                p.email = ABRecordCopyValue(person, kABPersonEmailProperty).toString();
                const ABMultiValueRef list = ABRecordCopyValue(person, kABPersonPhoneProperty).toMultiValue();
                for (long i = 0; i < ABMultiValueGetCount(list); ++i)
                    p.phones.emplace_back(ABMultiValueCopyLabelAtIndex(list, i), *ABMultiValueCopyValueAtIndex(list, i));
                p.image = ABPersonCopyImageData(person);
                people.push_back(std::move(p));
            }
        }
        ABAddressBookSetAuthorizationStatus(status);
        return people;
    }

    // A whole read through a new access object: the lists the block was called with.
    static std::vector<RVContactList> read()
    {
        std::vector<RVContactList> calls;
        // The object is a temporary; the request keeps it alive until its block has run, as
        // another test checks.
        optionToPhoneBookObject::create()->getContactsFromAddressBookBlock(
            [&calls](const RVContactList &contacts) { calls.push_back(contacts); });
        // advance(0) runs the work already queued on the main run loop without moving the clock;
        // the block is called from there.
        runLoop().advance(0);
        return calls;
    }

    static Outcome add(RVContactList contacts)
    {
        std::vector<Outcome> outcomes;
        optionToPhoneBookObject::addContactsToAddressBook(std::move(contacts),
                                                          [&outcomes](Outcome o) { outcomes.push_back(o); });
        runLoop().advance(0);
        // A missing or repeated completion fails the test; with none, Failed is returned so the
        // caller's check fails too.
        EXPECT_EQ(outcomes.size(), 1u) << "one completion per request";
        return outcomes.empty() ? Outcome::Failed : outcomes.front();
    }

    static Outcome remove(RVContactList contacts)
    {
        std::vector<Outcome> outcomes;
        optionToPhoneBookObject::delContactsToAddressBook(std::move(contacts),
                                                          [&outcomes](Outcome o) { outcomes.push_back(o); });
        runLoop().advance(0);
        EXPECT_EQ(outcomes.size(), 1u) << "one completion per request";
        return outcomes.empty() ? Outcome::Failed : outcomes.front();
    }

    QString devicePath() const { return device_.path(); }

private:
    QTemporaryDir device_;
    QTemporaryDir bundle_;
};

TEST_F(optionToPhoneBookObjectTest, PhonePickTakesTheFirstMobileOrHomeEntry)
{
    const QString mobile = kABPersonPhoneMobileLabel;
    const QString home = kABHomeLabel;
    // Only an entry labelled exactly mobile or home counts, and the first such entry in list order
    // wins: in work, home, mobile the work entry is passed over and home's 2 comes before mobile's
    // 3. A lowercased mobile label, a bare Mobile, iPhone, main, other and work never count.
    struct Case {
        const char *name;
        Phones phones;
        std::optional<QString> expected;
    } cases[] = {
        {"work, home, mobile: home", {{kABWorkLabel, "1"}, {home, "2"}, {mobile, "3"}}, "2"},
        {"mobile, home: mobile", {{mobile, "1"}, {home, "2"}}, "1"},
        {"home before mobile wins", {{home, "1"}, {mobile, "2"}}, "1"},
        {"iPhone only", {{kABPersonPhoneIPhoneLabel, "1"}}, std::nullopt},
        {"mobile label in another case", {{mobile.toLower(), "1"}, {kABPersonPhoneMainLabel, "2"}}, std::nullopt},
        {"no label, then mobile", {{std::nullopt, "1"}, {mobile, "2"}}, "2"},
        {"other and work only", {{kABOtherLabel, "1"}, {kABWorkLabel, "2"}}, std::nullopt},
        {"the bare word Mobile", {{"Mobile", "1"}, {home, "2"}}, "2"},
        {"empty list", {}, std::nullopt},
    };
    auto object = optionToPhoneBookObject::create();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(object->getMobilePhoneProperty(phoneList(c.phones)), c.expected);
    }
    // A null list gives no phone rather than failing.
    EXPECT_EQ(object->getMobilePhoneProperty(nullptr), std::nullopt) << "no list";
}

TEST_F(optionToPhoneBookObjectTest, ReadGivesOneRecordPerPersonInStoreOrder)
{
    Person zhang = named("张", "三");
    zhang.phones = {{kABWorkLabel, "010-1"}, {kABPersonPhoneMobileLabel, "13800000001"}};
    zhang.email = "z@example.com";
    // A 3-pixel PNG for the first person, and bytes that do not decode for the third.
    zhang.image = pngOfSide(3);
    Person nobody;
    Person badImage = named("李四");
    badImage.phones = {{kABPersonPhoneIPhoneLabel, "13800000002"}};
    badImage.image = QByteArray("not an image");
    seed({zhang, nobody, badImage});

    std::vector<RVContactList> calls;
    auto object = optionToPhoneBookObject::create();
    object->getContactsFromAddressBookBlock([&](const RVContactList &contacts) {
        // The block is handed a reference to the very list the object keeps in contacts(), not a
        // copy.
        EXPECT_EQ(&contacts, object->contacts().get()) << "the block gets the very list kept in contacts";
        calls.push_back(contacts);
    });
    runLoop().advance(0);
    ASSERT_EQ(calls.size(), 1u);
    const RVContactList &records = calls.front();
    ASSERT_EQ(records.size(), 3u);

    ABAddressBookRef handle = ABAddressBookCreateWithOptions();
    const std::vector<ABRecordRef> people = ABAddressBookCopyArrayOfAllPeople(handle);
    const auto avatar = UIImage::imageNamed("icon-avatar-60x60");
    ASSERT_TRUE(avatar);
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        // Record IDs line up with the store's people by index, so the read keeps store order.
        EXPECT_EQ(records[i]->recordId(), ABRecordGetRecordID(people[i]));
        EXPECT_EQ(records[i]->email(), std::nullopt) << "the read leaves the e-mail empty";
        EXPECT_FALSE(records[i]->isSelected());
        EXPECT_EQ(records[i]->date(), std::nullopt);
        EXPECT_EQ(records[i]->dateUpdated(), std::nullopt);
    }
    EXPECT_EQ(records[0]->firstName(), "张");
    EXPECT_EQ(records[0]->lastName(), "三");
    // Of a work and a mobile entry, the mobile number is taken.
    EXPECT_EQ(records[0]->phone(), "13800000001");
    ASSERT_TRUE(records[0]->image());
    EXPECT_EQ(records[0]->image()->size(), CGSizeMake(3, 3)) << "the person's own picture";

    EXPECT_EQ(records[1]->firstName(), std::nullopt);
    EXPECT_EQ(records[1]->lastName(), std::nullopt);
    EXPECT_EQ(records[1]->phone(), std::nullopt);
    // The person without image data and the one with undecodable data both get the bundle's
    // avatar, compared as the same image object.
    EXPECT_EQ(records[1]->image(), avatar) << "no image data";

    EXPECT_EQ(records[2]->firstName(), "李四");
    EXPECT_EQ(records[2]->phone(), std::nullopt) << "an iPhone entry does not count";
    EXPECT_EQ(records[2]->image(), avatar) << "data that is not an image";
}

TEST_F(optionToPhoneBookObjectTest, ReadOfAnEmptyBookCallsTheBlockOnceAndEachReadMakesANewList)
{
    auto object = optionToPhoneBookObject::create();
    int calls = 0;
    object->getContactsFromAddressBookBlock([&calls](const RVContactList &contacts) {
        ++calls;
        EXPECT_TRUE(contacts.empty());
    });
    // Even a full second of run-loop time calls the block only once for one read.
    runLoop().advance(1);
    EXPECT_EQ(calls, 1);
    const auto first = object->contacts();
    ASSERT_TRUE(first);

    seed({named("王")});
    // With the block cleared, the direct call reads at once: contacts() is checked with no
    // run-loop advance.
    object->setAllpeopleBlock(nullptr);
    object->getContactsFromAddressBooksub(); // a read with no block set
    ASSERT_TRUE(object->contacts());
    // Each read makes a new list instead of refilling the old one, which keeps its earlier, empty
    // contents.
    EXPECT_NE(object->contacts(), first);
    EXPECT_TRUE(first->empty()) << "the earlier list is left as it was";
    ASSERT_EQ(object->contacts()->size(), 1u);
    EXPECT_EQ(calls, 1);
}

TEST_F(optionToPhoneBookObjectTest, WorkRunsOnTheMainQueueAfterTheCallersTurnInAnswerOrder)
{
    seed({named("李四"), named("赵六")});
    // Two rounds: one with access already granted, one with access undetermined, so the prompt
    // must be answered first.
    for (ABAuthorizationStatus status : {kABAuthorizationStatusAuthorized, kABAuthorizationStatusNotDetermined}) {
        SCOPED_TRACE(status);
        // The run loop is reset so no work from the previous round carries over.
        ProcessReset::reset(ProcessReset::RunLoop);
        auto prompt = std::make_shared<ScriptedPrompt>();
        ABSetPermissionPrompt(prompt);
        setAccess(status);
        const std::thread::id mainThread = std::this_thread::get_id();
        std::vector<std::string> order;

        auto object = optionToPhoneBookObject::create();
        std::weak_ptr<optionToPhoneBookObject> weakObject = object;
        object->getContactsFromAddressBookBlock([&](const RVContactList &contacts) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            order.push_back("read " + std::to_string(contacts.size()));
        });
        // Dropping the last outside reference must not cancel the read: the request holds the
        // object, as the weak pointer shows.
        object.reset(); // the caller drops it; the request holds it
        optionToPhoneBookObject::addContactsToAddressBook({record("周七")}, [&](Outcome o) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            order.push_back(o == Outcome::Saved ? "added" : "add failed");
        });
        optionToPhoneBookObject::delContactsToAddressBook({record("李四")}, [&](Outcome o) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            order.push_back(o == Outcome::Saved ? "removed" : "remove failed");
        });
        order.push_back("caller");
        EXPECT_FALSE(weakObject.expired());

        if (status == kABAuthorizationStatusNotDetermined) {
            runLoop().advance(1);
            // While the question is open nothing runs, even after a second of run-loop time, and
            // the three requests share one question.
            EXPECT_EQ(order, std::vector<std::string>{"caller"}) << "nothing before the answer";
            EXPECT_EQ(prompt->asked, 1) << "one question for the three requests";
            prompt->answer(true);
        }
        // Even after the answer, the work waits for the next run-loop turn, so the caller's code
        // comes first.
        EXPECT_EQ(order, std::vector<std::string>{"caller"});
        runLoop().advance(0);
        // Work runs in request order: the read still sees two people because the removal of 李四
        // comes after it.
        EXPECT_EQ(order, (std::vector<std::string>{"caller", "read 2", "added", "removed"}));
        EXPECT_TRUE(weakObject.expired()) << "released once its block has run";
        // After the add and the removal the store holds 赵六 and the record-only 周七, who has no
        // phone.
        EXPECT_EQ(stored(), (std::vector<Person>{named("赵六"), named("周七")}))
            << "a record without a phone adds a person without one";

        // Back to the two people for the next round.
        seed({named("李四")});
        ASSERT_EQ(remove({record("周七")}), Outcome::Saved);
        ABSetPermissionPrompt(nullptr);
    }
}

TEST_F(optionToPhoneBookObjectTest, RefusedAccessChangesNothingAndCallsNoBlock)
{
    const std::vector<Person> people{named("李四"), named("王五")};
    seed(people);
    for (bool throughPrompt : {false, true}) {
        SCOPED_TRACE(throughPrompt);
        auto prompt = std::make_shared<ScriptedPrompt>();
        ABSetPermissionPrompt(prompt);
        // One round refuses through a stored denial, the other through the prompt answering no.
        setAccess(throughPrompt ? kABAuthorizationStatusNotDetermined : kABAuthorizationStatusDenied);

        bool blockCalled = false;
        std::thread::id blockReleasedOn, recordsReleasedOn;
        auto object = optionToPhoneBookObject::create();
        std::weak_ptr<optionToPhoneBookObject> weakObject = object;
        std::vector<Outcome> outcomes;
        object->getContactsFromAddressBookBlock(
            [&, probe = std::make_shared<ReleaseProbe>(&blockReleasedOn)](const RVContactList &) { blockCalled = true; },
            [&](Outcome o) { outcomes.push_back(o); });
        object.reset();
        optionToPhoneBookObject::addContactsToAddressBook({record("周七")}, [&](Outcome o) { outcomes.push_back(o); });
        optionToPhoneBookObject::delContactsToAddressBook(
            {record("李四"), record("王五")},
            [&, probe = std::make_shared<ReleaseProbe>(&recordsReleasedOn)](Outcome o) { outcomes.push_back(o); });
        runLoop().advance(1);
        if (throughPrompt) {
            EXPECT_EQ(prompt->asked, 1);
            prompt->answer(false);
            runLoop().advance(1);
        } else {
            // With a stored refusal the prompt is not asked.
            EXPECT_EQ(prompt->asked, 0) << "a stored refusal asks nothing";
        }
        EXPECT_FALSE(blockCalled);
        // The read reports its refusal through its second callback, and the block itself is never
        // called.
        EXPECT_EQ(outcomes, (std::vector<Outcome>{Outcome::Refused, Outcome::Refused, Outcome::Refused}))
            << "the read's refusal, the add's and the removal's, in the order asked";
        EXPECT_TRUE(weakObject.expired()) << "released after the refusal";
        // Both captured lambdas are released on the test's own thread, the main one.
        EXPECT_EQ(blockReleasedOn, std::this_thread::get_id()) << "what a request holds is released on the main thread";
        EXPECT_EQ(recordsReleasedOn, std::this_thread::get_id());
        EXPECT_EQ(stored(), people);

        // Without completions a refusal is silent.
        optionToPhoneBookObject::addContactsToAddressBook({record("周七")});
        optionToPhoneBookObject::delContactsToAddressBook({record("李四")});
        runLoop().advance(1);
        EXPECT_EQ(stored(), people);
        ABSetPermissionPrompt(nullptr);
    }
}

TEST_F(optionToPhoneBookObjectTest, AddMakesOnePersonPerRecordWithOneMobileEntry)
{
    // Attribute names map onto the record's properties; this one has no last name or e-mail.
    auto zhang = RVContact::createWithAttributes({{"firstName", QString("张三")}, {"phone", QString("13800000000")}});
    auto full = record("王", "五");
    full->setPhone(QStringLiteral("13900000000"));
    full->setEmail(QStringLiteral("wang@example.com"));
    // Each record becomes one person with a single phone entry under the mobile label; the e-mail
    // is stored when set.
    ASSERT_EQ(add({zhang, full}), Outcome::Saved);

    Person expectedZhang = named("张三");
    expectedZhang.phones = {{kABPersonPhoneMobileLabel, "13800000000"}};
    Person expectedFull = named("王", "五");
    expectedFull.phones = {{kABPersonPhoneMobileLabel, "13900000000"}};
    expectedFull.email = "wang@example.com";
    EXPECT_EQ(stored(), (std::vector<Person>{expectedZhang, expectedFull}));

    // An empty request still saves and reports Saved, adding nobody.
    EXPECT_EQ(add({}), Outcome::Saved) << "an empty list still saves";
    EXPECT_EQ(stored().size(), 2u);
}

TEST_F(optionToPhoneBookObjectTest, OneSaveStoresAllOrNothing)
{
    seed({named("李四")});
    RawConnection other(ABAddressBookStorePath());
    // BEGIN IMMEDIATE takes SQLite's write lock on the other connection, so the store cannot write
    // until COMMIT.
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    // With the busy observer answering false, the saves below meet the lock and report Failed.
    ABStore::setBusyObserverForTesting([](int) { return false; });

    // None of the three people is stored: the add is one save, not three.
    EXPECT_EQ(add({record("甲"), record("乙"), record("丙")}), Outcome::Failed);
    EXPECT_EQ(remove({record("李四")}), Outcome::Failed);
    ASSERT_TRUE(other.exec("COMMIT"));
    EXPECT_EQ(stored(), std::vector<Person>{named("李四")}) << "no person of a failed save is stored";

    // With the observer cleared and the lock gone, the same three are added, giving four people.
    ABStore::setBusyObserverForTesting({});
    ASSERT_EQ(add({record("甲"), record("乙"), record("丙")}), Outcome::Saved);
    EXPECT_EQ(stored().size(), 4u);
}

TEST_F(optionToPhoneBookObjectTest, RemovalTakesAtMostOnePersonPerJoinedName)
{
    // A record's first and last names are joined with no separator and compared, case counting,
    // with each person's joined name; each record removes at most one person, the first match in
    // store order. So 张 + 三丰 removes 张三 + 丰 but not 张 + 三, two records take two namesakes, and a
    // record with no names takes the first person with no names.
    struct Case {
        const char *name;
        std::vector<Person> people;
        std::vector<std::pair<const char *, const char *>> records;
        std::vector<Person> left;
    } cases[] = {
        {"names join without a separator", {named("张三", "丰"), named("张", "三")}, {{"张", "三丰"}}, {named("张", "三")}},
        {"two records, two namesakes", {named("李四"), named("王五"), named("李四")}, {{"李四", nullptr}, {"李四", nullptr}},
         {named("王五")}},
        {"two records, one namesake", {named("李四"), named("王五")}, {{"李四", nullptr}, {"李四", nullptr}},
         {named("王五")}},
        {"the first namesake goes", {named("李", "四"), named(nullptr, "李四"), named("李四")}, {{"李四", nullptr}},
         {named(nullptr, "李四"), named("李四")}},
        {"no names removes the first nameless person", {named("甲"), withPhone(Person{}, "1"), withPhone(Person{}, "2")},
         {{nullptr, nullptr}}, {named("甲"), withPhone(Person{}, "2")}},
        {"case counts", {named("Li"), named("li")}, {{"li", nullptr}}, {named("Li")}},
        {"no match", {named("李四")}, {{"李", "五"}}, {named("李四")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        seed(c.people);
        RVContactList records;
        for (const auto &[first, last] : c.records)
            records.push_back(record(first, last));
        // A removal that matches nothing still reports Saved.
        EXPECT_EQ(remove(records), Outcome::Saved);
        EXPECT_EQ(stored(), c.left);

        // Empty the book for the next case: every stored person by its own name.
        RVContactList all;
        // Each stored person is removed through a record with its own names; duplicates go too, as
        // each record takes one match.
        for (const Person &p : stored()) {
            auto contact = RVContact::create();
            contact->setFirstName(p.first);
            contact->setLastName(p.last);
            all.push_back(contact);
        }
        ASSERT_EQ(remove(all), Outcome::Saved);
        ASSERT_TRUE(stored().empty());
    }
}

TEST_F(optionToPhoneBookObjectTest, ClearingHandsAReadToTheRemovalAndEmptiesTheBook)
{
    seed({named("李四"), named("王五"), named("李四"), Person{}, named("李", "四")});
    std::vector<Outcome> outcomes;
    // The block starts a removal of the very list it was given, emptying the book from inside the
    // read's callback.
    optionToPhoneBookObject::create()->getContactsFromAddressBookBlock([&outcomes](const RVContactList &contacts) {
        optionToPhoneBookObject::delContactsToAddressBook(contacts, [&outcomes](Outcome o) { outcomes.push_back(o); });
    });
    // The removal is asked for inside the first advance; the run loop waits for its promised answer at the
    // start of the next one.
    runLoop().advance(0);
    runLoop().advance(0);
    EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::Saved});
    EXPECT_TRUE(stored().empty());
    // A fresh read afterwards finds nobody.
    EXPECT_EQ(read().front().size(), 0u);
}

TEST_F(optionToPhoneBookObjectTest, NoHandleInTheWorkStep)
{
    seed({named("李四")});
    // Access withdrawn between the answer and the work step: no handle opens.
    std::vector<Outcome> outcomes;
    std::vector<std::size_t> reads;
    optionToPhoneBookObject::create()->getContactsFromAddressBookBlock(
        [&reads](const RVContactList &contacts) { reads.push_back(contacts.size()); },
        [&](Outcome o) { outcomes.push_back(o); });
    optionToPhoneBookObject::addContactsToAddressBook({record("周七")}, [&](Outcome o) { outcomes.push_back(o); });
    optionToPhoneBookObject::delContactsToAddressBook({record("李四")}, [&](Outcome o) { outcomes.push_back(o); });
    // Access is withdrawn after the requests are queued but before they run, so each work step
    // finds no handle and reports Refused.
    setAccess(kABAuthorizationStatusDenied);
    runLoop().advance(0);
    EXPECT_TRUE(reads.empty()) << "a read that could not happen is no empty address book";
    EXPECT_EQ(outcomes, (std::vector<Outcome>{Outcome::Refused, Outcome::Refused, Outcome::Refused}));

    // A store that cannot be opened: its folder is a file.
    ASSERT_TRUE(QDir().mkpath(devicePath() + "/elsewhere/Library"));
    QFile blocker(devicePath() + "/elsewhere/Library/AddressBook");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ABSetDeviceDirectory(devicePath() + "/elsewhere");
    setAccess(kABAuthorizationStatusAuthorized);
    // With access granted but no store, the add and the removal report Failed rather than Refused.
    EXPECT_EQ(add({record("周七")}), Outcome::Failed);
    EXPECT_EQ(remove({record("李四")}), Outcome::Failed);
    optionToPhoneBookObject::create()->getContactsFromAddressBookBlock(
        [&reads](const RVContactList &contacts) { reads.push_back(contacts.size()); },
        [&](Outcome o) { outcomes.push_back(o); });
    runLoop().advance(0);
    EXPECT_TRUE(reads.empty());
    // A read with no store calls its second callback with Failed and never the block.
    EXPECT_EQ(outcomes.back(), Outcome::Failed);
}
