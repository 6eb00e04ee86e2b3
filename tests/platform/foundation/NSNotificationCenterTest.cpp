/*
 * Tests NSNotificationCenter delivery. Observers register a handler with an optional name and
 * sender filter, and each post calls the matching handlers synchronously, in registration order,
 * on the posting thread. Observer logs "tag:name" into a shared vector so a test can compare the
 * exact sequence. Other cases check removal by name, in full or from a destructor, and that
 * registrations end with their observer. They also check that changes inside a handler affect only
 * later posts, and that a handler may drop its observer's last owner.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <thread>

// gtest finds this overload for QString, so failed comparisons print the text itself.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class Observer : public NSObject {
public:
    NS_CLASS_NAME(Observer)
    static std::shared_ptr<Observer> create(std::vector<QString> *log, QString tag)
    {
        auto o = NSObject::make<Observer>();
        o->log = log;
        o->tag = std::move(tag);
        return o;
    }
    void listen(NSNotificationCenter &center, const std::optional<QString> &name, const NSObject *object = nullptr)
    {
        // The handler holds this as a raw pointer, so it relies on the registration ending with
        // the observer, as RegistrationEndsWithTheObserver checks.
        center.addObserver(self(), name, object, [this](const NSNotification &n) { log->push_back(tag + ":" + n.name); });
    }
    // Left null for observers whose handlers never log.
    std::vector<QString> *log = nullptr;
    QString tag;
};

class ObserverThatUnregisters : public NSObject {
public:
    // Unregisters from the shared center while it is being destroyed; the test checks the count
    // returns to its earlier value.
    ~ObserverThatUnregisters() override { NSNotificationCenter::defaultCenter().removeObserver(this); }
};

TEST(NSNotificationCenterTest, DeliversInsideThePostInRegistrationOrderFilteredByNameAndObject)
{
    NSNotificationCenter center;
    std::vector<QString> log;
    auto sender = Observer::create(&log, "sender");
    auto a = Observer::create(&log, "a");
    auto b = Observer::create(&log, "b");
    auto any = Observer::create(&log, "any");
    auto fromSender = Observer::create(&log, "fromSender");
    // b registers before a, so the log order shows registration order rather than creation order.
    b->listen(center, QString("importSucess"));
    a->listen(center, QString("importSucess"));
    // No name means every notification, whatever its name or sender.
    any->listen(center, std::nullopt);
    fromSender->listen(center, QString("importSucess"), sender.get());

    center.postNotificationName("importSucess");
    // fromSender stays silent, because this post carries no object.
    EXPECT_EQ(log, (std::vector<QString>{"b:importSucess", "a:importSucess", "any:importSucess"}));

    log.clear();
    center.postNotificationName("importSucess", sender);
    EXPECT_EQ(log, (std::vector<QString>{"b:importSucess", "a:importSucess", "any:importSucess",
                                         "fromSender:importSucess"}));

    log.clear();
    center.postNotificationName("other");
    EXPECT_EQ(log, std::vector<QString>{"any:other"});
}

TEST(NSNotificationCenterTest, NotificationCarriesObjectAndUserInfo)
{
    NSNotificationCenter center;
    auto observer = Observer::create(nullptr, "");
    auto sender = Observer::create(nullptr, "");
    std::optional<NSNotification> seen;
    center.addObserver(observer, QString("n"), nullptr, [&](const NSNotification &n) { seen = n; });
    center.postNotificationName("n", sender, QVariantMap{{"count", 3}});
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->object, sender);
    ASSERT_TRUE(seen->userInfo);
    EXPECT_EQ(seen->userInfo->value("count").toInt(), 3);
}

TEST(NSNotificationCenterTest, RegistrationEndsWithTheObserver)
{
    NSNotificationCenter center;
    std::vector<QString> log;
    auto keeper = Observer::create(&log, "keeper");
    auto gone = Observer::create(&log, "gone");
    gone->listen(center, QString("n"));
    keeper->listen(center, QString("n"));
    // The count is checked again only after a post, so the dead registration may be pruned as late
    // as that post.
    EXPECT_EQ(center.observerCount(), 2u);
    gone.reset();
    center.postNotificationName("n");
    EXPECT_EQ(log, std::vector<QString>{"keeper:n"});
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST(NSNotificationCenterTest, RemoveObserverByNameOrEntirelyAlsoFromItsDestructor)
{
    NSNotificationCenter center;
    std::vector<QString> log;
    auto o = Observer::create(&log, "o");
    o->listen(center, QString("x"));
    o->listen(center, QString("y"));
    // Only the "x" registration goes; "y" still delivers.
    center.removeObserver(o.get(), "x");
    center.postNotificationName("x");
    center.postNotificationName("y");
    EXPECT_EQ(log, std::vector<QString>{"o:y"});
    center.removeObserver(o.get());
    center.postNotificationName("y");
    EXPECT_EQ(log.size(), 1u);

    auto &shared = NSNotificationCenter::defaultCenter();
    // The shared center lives across tests, so only the change in its count is compared.
    const size_t before = shared.observerCount();
    auto unregistering = NSObject::make<ObserverThatUnregisters>();
    // Fails the test if the handler ever runs after its observer is gone.
    shared.addObserver(unregistering, QString("z"), nullptr, [](const NSNotification &) { ADD_FAILURE(); });
    EXPECT_EQ(shared.observerCount(), before + 1);
    unregistering.reset();
    shared.postNotificationName("z");
    EXPECT_EQ(shared.observerCount(), before);
}

TEST(NSNotificationCenterTest, ChangesDuringAPostAffectOnlyWhatIsStillToCome)
{
    NSNotificationCenter center;
    std::vector<QString> log;
    auto first = Observer::create(&log, "first");
    auto second = Observer::create(&log, "second");
    auto late = Observer::create(&log, "late");
    // During a post, this removes second before its turn and adds a new registration for late.
    center.addObserver(first, QString("n"), nullptr, [&](const NSNotification &) {
        log.push_back("first");
        center.removeObserver(second.get());
        late->listen(center, QString("n"));
    });
    second->listen(center, QString("n"));

    center.postNotificationName("n");
    // second was registered when the post began, yet is skipped, and late's new registration is
    // not reached either.
    EXPECT_EQ(log, std::vector<QString>{"first"});
    log.clear();
    center.postNotificationName("n");
    // The registration made by the first post hears this one; the one this post makes does not.
    EXPECT_EQ(log, (std::vector<QString>{"first", "late:n"}));
}

TEST(NSNotificationCenterTest, ObserverMayDropItsLastOwnerInsideItsHandler)
{
    NSNotificationCenter center;
    // The shared_ptr is boxed so that the lambda keeps the box, not the observer, and reset() can
    // drop the observer's last outside owner.
    auto owner = std::make_shared<std::shared_ptr<Observer>>(Observer::create(nullptr, "self"));
    std::weak_ptr<Observer> watch = *owner;
    int calls = 0;
    center.addObserver(*owner, QString("n"), nullptr, [&, owner](const NSNotification &) {
        ++calls;
        owner->reset();
        EXPECT_FALSE(watch.expired()); // kept alive until the handler returns
    });
    center.postNotificationName("n");
    // The center let go of the observer once the handler returned.
    EXPECT_TRUE(watch.expired());
    center.postNotificationName("n");
    // The registration ended with the observer, so the second post calls nothing.
    EXPECT_EQ(calls, 1);
}

TEST(NSNotificationCenterTest, PostsFromAnotherThreadRunOnThatThread)
{
    NSNotificationCenter center;
    auto o = Observer::create(nullptr, "");
    std::thread::id deliveredOn;
    center.addObserver(o, QString("n"), nullptr, [&](const NSNotification &) { deliveredOn = std::this_thread::get_id(); });
    std::thread::id poster;
    std::thread t([&] {
        poster = std::this_thread::get_id();
        center.postNotificationName("n");
    });
    // join() orders the thread's writes to poster and deliveredOn before the comparison reads
    // them.
    t.join();
    EXPECT_EQ(deliveredOn, poster);
}

} // namespace
