/*
 * Tests how an address-book access request is answered. When the status is not yet determined, the
 * first request raises a permission prompt on the main queue. Every request still waiting gets the
 * same answer on another thread, and the answer is written to Library/Privacy.plist under
 * AddressBook. Later requests are then answered from that file without a prompt. ScriptedPrompt
 * holds each answer until the test gives it, and Request records what a completion saw and the
 * order of its main-queue work. The virtual clock makes main-queue work run only inside advance.
 */
#include "AddressBookFixture.h"

#include "platform/addressbook/ABPermissionPrompt.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSRunLoop.h"

#include <QDir>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// Answers when the test says so.
class ScriptedPrompt : public ABPermissionPrompt {
public:
    // Stores the callback instead of answering, so the test decides when the answer arrives. It
    // also records which thread asked.
    void ask(std::function<void(bool)> answer) override
    {
        ++asked;
        askedOnThread = std::this_thread::get_id();
        pending = std::move(answer);
    }
    void answer(bool granted)
    {
        // Fails if nothing is waiting, for example when answer is called twice.
        ASSERT_TRUE(pending);
        auto answer = std::move(pending);
        // Clears pending before running the callback, so an ask made from inside the callback is
        // kept rather than wiped.
        pending = nullptr;
        answer(granted);
    }
    int asked = 0;
    std::thread::id askedOnThread;
    std::function<void(bool)> pending;
};

// What one request saw: its answers (the completion must run once), the thread, and the work it posted to the
// main queue.
struct Request {
    // Guards the fields the completion writes from its worker thread.
    std::mutex mutex;
    std::vector<bool> answers;
    std::thread::id thread;
    bool mainQueueWorkRan = false;
    // Optional shared log of tags; when it is null the main-queue work records nothing.
    std::vector<int> *order = nullptr;
    int tag = 0;
};

void request(const std::shared_ptr<Request> &r)
{
    ABAddressBookRequestAccessWithCompletion(nullptr, [r](bool granted, const ABError *error) {
        EXPECT_EQ(error, nullptr);
        {
            std::lock_guard lock(r->mutex);
            r->answers.push_back(granted);
            r->thread = std::this_thread::get_id();
        }
        // The posted work runs on a later advance, so order records when the main queue ran it,
        // not when the completion fired.
        dispatchAsyncMain([r] {
            r->mainQueueWorkRan = true;
            if (r->order)
                r->order->push_back(r->tag);
        });
    });
}

} // namespace

class ABAccessTest : public AddressBookFixture {
protected:
    void SetUp() override
    {
        AddressBookFixture::SetUp();
        // With the virtual clock, queued main work runs only when the test calls advance.
        runLoop().useVirtualClock(true);
        // Starts from an undetermined status, so a request has to ask.
        ASSERT_TRUE(ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusNotDetermined));
        prompt = std::make_shared<ScriptedPrompt>();
        // Installs the scripted prompt, so no real prompt is shown.
        ABSetPermissionPrompt(prompt);
    }
    static NSRunLoop &runLoop() { return NSRunLoop::mainRunLoop(); }

    std::optional<QString> storedAnswer() const
    {
        const auto settings = NSPropertyListSerialization::dictionaryWithContentsOfFile(
            QDir(devicePath()).filePath("Library/Privacy.plist"));
        // Empty when the file is missing or it holds no AddressBook entry.
        return settings ? settings->stringForKey("AddressBook") : std::nullopt;
    }

    std::shared_ptr<ScriptedPrompt> prompt;
};

TEST_F(ABAccessTest, FirstRequestPromptsAndEveryWaitingRequestGetsTheSameAnswer)
{
    // Runs once per answer. The status and the prompt count are reset each pass, so the second
    // pass asks afresh.
    for (bool granted : {true, false}) {
        SCOPED_TRACE(granted);
        ASSERT_TRUE(ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusNotDetermined));
        prompt->asked = 0;
        std::vector<int> order;
        auto first = std::make_shared<Request>();
        auto second = std::make_shared<Request>();
        first->order = second->order = &order;
        first->tag = 1;
        second->tag = 2;

        request(first);
        EXPECT_EQ(prompt->asked, 0); // the prompt goes up on the main queue, after the caller's turn
        runLoop().advance(0);
        EXPECT_EQ(prompt->asked, 1);
        EXPECT_EQ(prompt->askedOnThread, std::this_thread::get_id());
        request(second);
        // A request made while the prompt is up joins the waiting requests and does not prompt
        // again.
        runLoop().advance(1);
        EXPECT_EQ(prompt->asked, 1);
        EXPECT_TRUE(first->answers.empty());
        EXPECT_EQ(ABAddressBookGetAuthorizationStatus(), kABAuthorizationStatusNotDetermined);

        prompt->answer(granted);
        // A single advance delivers both answers and runs their main-queue work.
        runLoop().advance(0);
        for (const auto &r : {first, second}) {
            EXPECT_EQ(r->answers, std::vector<bool>{granted});
            EXPECT_NE(r->thread, std::this_thread::get_id());
            EXPECT_TRUE(r->mainQueueWorkRan);
        }
        // The main-queue work runs in the order the requests were made.
        EXPECT_EQ(order, (std::vector<int>{1, 2}));
        EXPECT_EQ(ABAddressBookGetAuthorizationStatus(),
                  granted ? kABAuthorizationStatusAuthorized : kABAuthorizationStatusDenied);
        EXPECT_EQ(storedAnswer(), granted ? QStringLiteral("granted") : QStringLiteral("denied"));

        // Remembered: the next request is answered without asking.
        auto later = std::make_shared<Request>();
        request(later);
        runLoop().advance(0);
        EXPECT_EQ(prompt->asked, 1);
        EXPECT_EQ(later->answers, std::vector<bool>{granted});
        EXPECT_NE(later->thread, std::this_thread::get_id());
    }
}

TEST_F(ABAccessTest, StoredAnswerIsReadFromPrivacyPlist)
{
    struct Case {
        const char *stored;
        ABAuthorizationStatus status;
        bool granted;
    };
    for (const Case &c : {Case{"granted", kABAuthorizationStatusAuthorized, true},
                          Case{"denied", kABAuthorizationStatusDenied, false},
                          Case{"restricted", kABAuthorizationStatusRestricted, false}}) {
        SCOPED_TRACE(c.stored);
        PlistDictionary settings;
        settings.setObject(QStringLiteral("kept"), QStringLiteral("OtherService"));
        settings.setObject(QString::fromUtf8(c.stored), QStringLiteral("AddressBook"));
        ASSERT_TRUE(NSPropertyListSerialization::writeToFile(settings, QDir(devicePath()).filePath("Library/Privacy.plist")));
        ABSetDeviceDirectory(devicePath()); // a new process reads the file

        EXPECT_EQ(ABAddressBookGetAuthorizationStatus(), c.status);
        auto r = std::make_shared<Request>();
        request(r);
        runLoop().advance(0);
        EXPECT_EQ(r->answers, std::vector<bool>{c.granted});
        EXPECT_TRUE(r->mainQueueWorkRan);
        EXPECT_EQ(prompt->asked, 0);
    }

    // Forgetting removes only the answer: the next request asks again.
    ASSERT_TRUE(ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusNotDetermined));
    const auto settings = NSPropertyListSerialization::dictionaryWithContentsOfFile(
        QDir(devicePath()).filePath("Library/Privacy.plist"));
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->contains("AddressBook"));
    EXPECT_EQ(settings->stringForKey("OtherService"), QStringLiteral("kept"));
    auto r = std::make_shared<Request>();
    request(r);
    runLoop().advance(0);
    EXPECT_EQ(prompt->asked, 1);
}

// The promise makes the answer's main-queue work part of the very next advance, however the threads are
// scheduled.
TEST_F(ABAccessTest, AnswersArriveDeterministicallyUnderTheVirtualClock)
{
    ASSERT_TRUE(ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusAuthorized));
    std::vector<int> order;
    std::vector<std::shared_ptr<Request>> requests;
    // Posts 100 requests. After each batch of ten, one advance must have run all work so far, so
    // order.size() is i + 1, for example 10 after i = 9.
    for (int i = 0; i < 100; ++i) {
        auto r = std::make_shared<Request>();
        r->order = &order;
        r->tag = i;
        requests.push_back(r);
        request(r);
        if (i % 10 == 9) {
            runLoop().advance(0);
            EXPECT_EQ(order.size(), size_t(i + 1));
        }
    }
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(order[size_t(i)], i);
}

TEST_F(ABAccessTest, StoredAnswerSetWhileThePromptIsQueuedAnswersWithoutAsking)
{
    auto r = std::make_shared<Request>();
    request(r);
    // Sets the status after the prompt was queued but before it runs.
    ASSERT_TRUE(ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusAuthorized));
    runLoop().advance(0); // the queued prompt finds the answer and hands it to the worker
    runLoop().advance(0); // which has delivered it by the next advance
    EXPECT_EQ(prompt->asked, 0);
    EXPECT_EQ(r->answers, std::vector<bool>{true});
}

TEST_F(ABAccessTest, RequestFromAnotherThreadStillPromptsOnTheMainThread)
{
    auto r = std::make_shared<Request>();
    // join makes sure the request is made before the main thread advances.
    std::thread([r] { request(r); }).join();
    runLoop().advance(0);
    ASSERT_EQ(prompt->asked, 1);
    EXPECT_EQ(prompt->askedOnThread, std::this_thread::get_id());
    prompt->answer(true);
    runLoop().advance(0);
    EXPECT_EQ(r->answers, std::vector<bool>{true});
}
