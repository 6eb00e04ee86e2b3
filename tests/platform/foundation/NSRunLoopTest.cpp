/*
 * Tests the main run loop under a virtual clock, where time moves only through advance. Timers
 * fire in order of fire date and then insertion, and repeating timers reschedule from their own
 * dates. Modes decide which timers fire, and blocks posted to the main queue run before timers.
 * Promises let other threads finish posting within an advance, and delayed calls can be cancelled
 * by target, selector and argument. Also covered are who holds a timer's block, tick observers,
 * and reset. One last test runs on the real clock and puts the virtual clock and a reset back when
 * done.
 */
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/ProcessReset_p.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

namespace {

class NSRunLoopTest : public ::testing::Test {
protected:
    // Each fixture test runs on the virtual clock, so advance moves time at once without waiting.
    void SetUp() override { loop.useVirtualClock(true); }

    // Records "name@time" for each firing.
    std::function<void()> note(const std::string &name)
    {
        return [this, name] { log.push_back(name + "@" + std::to_string(loop.now())); };
    }
    NSTimer::Block timerNote(const std::string &name)
    {
        // Timer version of note; the block receives the firing timer.
        return [this, name](NSTimer &) { log.push_back(name + "@" + std::to_string(loop.now())); };
    }
    // Expected entries must be formatted the same way, since std::to_string(1.0) gives "1.000000".
    static std::string at(const std::string &name, double t) { return name + "@" + std::to_string(t); }

    // Every test shares the single loop returned by mainRunLoop.
    NSRunLoop &loop = NSRunLoop::mainRunLoop();
    std::vector<std::string> log;
};

TEST_F(NSRunLoopTest, TimersFireInDateThenInsertionOrderAtTheirOwnTime)
{
    NSTimer::scheduledTimerWithTimeInterval(2.0, false, timerNote("c"));
    NSTimer::scheduledTimerWithTimeInterval(1.0, false, timerNote("a"));
    NSTimer::scheduledTimerWithTimeInterval(1.0, false, timerNote("b"));
    NSTimer::scheduledTimerWithTimeInterval(5.0, false, timerNote("late"));

    // a and b share date 1 and fire in the order they were added; "late" at 5 is not yet due at 3,
    // leaving 5 - 3 = 2 seconds.
    loop.advance(3.0);
    EXPECT_EQ(log, (std::vector<std::string>{at("a", 1), at("b", 1), at("c", 2)}));
    EXPECT_DOUBLE_EQ(loop.now(), 3.0);
    EXPECT_DOUBLE_EQ(loop.secondsUntilNextTimer(), 2.0);

    loop.advance(2.0);
    EXPECT_EQ(log.back(), at("late", 5));
    // With no timer left the value is negative.
    EXPECT_LT(loop.secondsUntilNextTimer(), 0);
}

TEST_F(NSRunLoopTest, DecimalStepsReachTheFireDateExactly)
{
    NSTimer::scheduledTimerWithTimeInterval(1.0, false, timerNote("t"));
    // Ten additions of 0.1 in double sum to 0.9999999999999999, yet the timer must still fire at
    // exactly 1.
    for (int i = 0; i < 10; ++i)
        loop.advance(0.1);
    EXPECT_EQ(log, std::vector<std::string>{at("t", 1)});
}

// Durations too long for the clock's nanoseconds end at kMaximumTime instead of wrapping the clock backwards.
TEST_F(NSRunLoopTest, HugeDurationsStopAtTheClocksEnd)
{
    NSTimer::scheduledTimerWithTimeInterval(1e12, false, timerNote("never"));
    NSTimer::scheduledTimerWithTimeInterval(5.0, false, timerNote("soon"));
    // The clock stops at kMaximumTime, and further advances, even infinite ones, keep it there;
    // the 1e12 timer never fires.
    loop.advance(9.3e9);
    EXPECT_DOUBLE_EQ(loop.now(), NSRunLoop::kMaximumTime);
    loop.advance(1e300);
    loop.advance(std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(loop.now(), NSRunLoop::kMaximumTime);
    EXPECT_EQ(log, std::vector<std::string>{at("soon", 5)});
}

TEST_F(NSRunLoopTest, RepeatingTimerReschedulesFromItsFireDate)
{
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1.0, true, timerNote("r"));
    loop.advance(0.4);
    loop.advance(3.0);
    // The loop stops at 3.4; the next date is 4.0, one interval after the last fire date, not 3.4
    // + 1.
    EXPECT_EQ(log, (std::vector<std::string>{at("r", 1), at("r", 2), at("r", 3)}));
    EXPECT_DOUBLE_EQ(timer->fireDate(), 4.0);
    EXPECT_TRUE(timer->isValid());

    timer->invalidate();
    loop.advance(5.0);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(NSRunLoopTest, MissedFiringsOfARepeatingTimerCollapseIntoOne)
{
    auto timer = NSTimer::timerWithTimeInterval(1.0, true, timerNote("r"));
    // The timer is only in Default, so nothing fires while the loop is in Tracking.
    loop.addTimer(timer, NSRunLoopMode::Default);
    loop.setCurrentMode(NSRunLoopMode::Tracking);
    loop.advance(3.5);
    EXPECT_TRUE(log.empty());

    loop.setCurrentMode(NSRunLoopMode::Default);
    loop.runPending();
    // The dates 1, 2 and 3 that passed give one firing at 3.5, and the next date is the next whole
    // interval, 4.0, not 4.5.
    EXPECT_EQ(log, std::vector<std::string>{at("r", 3.5)});
    EXPECT_DOUBLE_EQ(timer->fireDate(), 4.0);
}

TEST_F(NSRunLoopTest, ModesDecideWhichTimersFire)
{
    NSTimer::scheduledTimerWithTimeInterval(1.0, false, timerNote("default"));
    // In Tracking only the Tracking and Common timers fire.
    loop.addTimer(NSTimer::timerWithTimeInterval(1.0, false, timerNote("tracking")), NSRunLoopMode::Tracking);
    loop.addTimer(NSTimer::timerWithTimeInterval(1.0, false, timerNote("common")), NSRunLoopMode::Common);

    loop.setCurrentMode(NSRunLoopMode::Tracking);
    loop.advance(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{at("tracking", 1), at("common", 1)}));

    // The default timer waited out the drag and fires on the first turn after it.
    loop.setCurrentMode(NSRunLoopMode::Default);
    loop.advance(0.5);
    // The Default timer, due since 1, fires at 2, the start of the next advance.
    EXPECT_EQ(log.back(), at("default", 2));
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(NSRunLoopTest, TimerAddedToDefaultAndCommonFiresOnce)
{
    int fired = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1.5, false, [&](NSTimer &) { ++fired; });
    // The same timer is now in Default and Common, fires once in Tracking through Common, and is
    // then invalid.
    loop.addTimer(timer, NSRunLoopMode::Common);
    loop.setCurrentMode(NSRunLoopMode::Tracking);
    loop.advance(1.5);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());
    loop.setCurrentMode(NSRunLoopMode::Default);
    loop.advance(5);
    EXPECT_EQ(fired, 1);
}

TEST_F(NSRunLoopTest, TheRunLoopHoldsATimerAndItsBlockUntilItFires)
{
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    std::weak_ptr<NSTimer> weakTimer =
        NSTimer::scheduledTimerWithTimeInterval(1.0, false, [held](NSTimer &) { EXPECT_EQ(*held, 7); });
    // After this the loop is the only owner of the timer and of the block that holds held.
    held.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_FALSE(weakTimer.expired());
    loop.advance(1.0);
    // Once a one-shot timer has fired, the loop releases both the timer and its block.
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(weakTimer.expired());
}

TEST_F(NSRunLoopTest, InvalidateDropsTheBlockAndWhatItHolds)
{
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1.0, true, [held](NSTimer &) { ADD_FAILURE(); });
    held.reset();
    // Invalidating releases the block at once; the advance then shows it never runs.
    timer->invalidate();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(timer->isValid());
    loop.advance(3);
}

TEST_F(NSRunLoopTest, TimerMayInvalidateItselfWhileItRuns)
{
    auto held = std::make_shared<int>(3);
    std::weak_ptr<int> watch = held;
    int fired = 0;
    // The block invalidates itself on its first run, so the repeating timer fires only once.
    NSTimer::scheduledTimerWithTimeInterval(1.0, true, [held, &fired](NSTimer &t) {
        ++fired;
        t.invalidate();
        EXPECT_EQ(*held, 3); // the captures live until the block returns
    });
    held.reset();
    loop.advance(5);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(NSRunLoopTest, FireRunsTheBlockAtOnce)
{
    int oneShot = 0, repeating = 0;
    auto once = NSTimer::scheduledTimerWithTimeInterval(10, false, [&](NSTimer &) { ++oneShot; });
    auto again = NSTimer::scheduledTimerWithTimeInterval(10, true, [&](NSTimer &) { ++repeating; });
    // fire runs the block at once; the one-shot timer becomes invalid, while the repeating one
    // keeps its date 10.
    once->fire();
    again->fire();
    EXPECT_EQ(oneShot, 1);
    EXPECT_EQ(repeating, 1);
    EXPECT_FALSE(once->isValid());
    EXPECT_TRUE(again->isValid());
    loop.advance(10);
    EXPECT_EQ(oneShot, 1);
    // The repeating timer still fires at 10, so fire did not move its schedule.
    EXPECT_EQ(repeating, 2);
}

TEST_F(NSRunLoopTest, MainQueueRunsFirstInFifoOrderAndTakesBlocksPostedMeanwhile)
{
    NSTimer::scheduledTimerWithTimeInterval(0.5, false, [this](NSTimer &) {
        log.push_back(at("timer", loop.now()));
        // A block posted from a timer runs in the same advance at the timer's time.
        dispatchAsyncMain(note("fromTimer"));
    });
    dispatchAsyncMain(note("first"));
    dispatchAsyncMain([this] {
        log.push_back(at("second", loop.now()));
        // A block posted while the queue drains runs in that same drain at time 0, before any
        // timer.
        dispatchAsyncMain(note("nested"));
    });
    loop.advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{at("first", 0), at("second", 0), at("nested", 0), at("timer", 0.5),
                                             at("fromTimer", 0.5)}));
}

TEST_F(NSRunLoopTest, RunPendingRunsWhatIsDueWithoutMovingTheClock)
{
    NSTimer::scheduledTimerWithTimeInterval(0, false, timerNote("zero"));
    NSTimer::scheduledTimerWithTimeInterval(1, false, timerNote("later"));
    dispatchAsyncMain(note("block"));
    // Returns true because something ran; the zero-interval timer is due at 0 but "later" is not.
    EXPECT_TRUE(loop.runPending());
    EXPECT_EQ(log, (std::vector<std::string>{at("block", 0), at("zero", 0)}));
    EXPECT_DOUBLE_EQ(loop.now(), 0.0);
    // Nothing is left to run, so false.
    EXPECT_FALSE(loop.runPending());
}

TEST_F(NSRunLoopTest, PromisedWorkFromAnotherThreadRunsInTheSameAdvance)
{
    std::atomic<bool> go{false};
    std::vector<int> order;
    for (int round = 0; round < 20; ++round) {
        order.clear();
        go = false;
        auto promise = std::make_unique<MainQueuePromise>();
        // The worker owns the promise and releases it only after its three posts, so the advance
        // must wait for them and run them in order, whether it starts before or after they are
        // posted; twenty rounds vary that timing.
        std::thread worker([&, p = std::move(promise)]() mutable {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < 3; ++i)
                dispatchAsyncMain([&order, i] { order.push_back(i); });
            p.reset();
        });
        go = true;
        loop.advance(0);
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2})) << "round " << round;
        worker.join();
    }
}

TEST_F(NSRunLoopTest, PostsFromManyThreadsAllArriveInEachThreadsOrder)
{
    constexpr int kThreads = 4, kPosts = 500;
    std::vector<std::vector<int>> seen(kThreads);
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t, &seen] {
                // Each thread holds a promise while it posts its 500 blocks.
                MainQueuePromise promise;
                for (int i = 0; i < kPosts; ++i)
                    dispatchAsyncMain([t, i, &seen] { seen[t].push_back(i); });
            });
        }
        // This drain may run while threads are still posting; the one after the joins takes the
        // rest.
        loop.runPending();
        for (auto &thread : threads)
            thread.join();
    }
    loop.runPending();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kPosts));
        for (int i = 0; i < kPosts; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
}

TEST_F(NSRunLoopTest, DelayedCallsRunInTheDefaultModeOnly)
{
    int target = 0;
    // Due at 2, but delayed calls run only in Default.
    performSelectorAfterDelay(&target, "removeFromSuperview", QVariant(), 2.0, note("delayed"));
    loop.setCurrentMode(NSRunLoopMode::Tracking);
    loop.advance(3.0);
    EXPECT_TRUE(log.empty());
    loop.setCurrentMode(NSRunLoopMode::Default);
    loop.advance(0.25);
    // Held through Tracking, the call runs at 3, the start of the next Default advance.
    EXPECT_EQ(log, std::vector<std::string>{at("delayed", 3)});
}

TEST_F(NSRunLoopTest, CancellationMatchesTargetSelectorAndArgument)
{
    int label = 0, other = 0;
    struct Case {
        const void *target;
        QString selector;
        QVariant argument;
        std::string name;
    };
    const std::vector<Case> calls = {
        {&label, "revertText", QVariant(QString("A")), "label-revert-A"},
        {&label, "revertText", QVariant(QString("B")), "label-revert-B"},
        {&label, "revertText", QVariant(), "label-revert-nil"},
        {&label, "other", QVariant(QString("A")), "label-other-A"},
        {&other, "revertText", QVariant(QString("A")), "other-revert-A"},
    };
    for (const auto &c : calls)
        performSelectorAfterDelay(c.target, c.selector, c.argument, 1.0, note(c.name));

    cancelPreviousPerformRequests(&label, "revertText", QVariant(QString("A")));
    // An empty argument cancels only the call made with an empty argument, so "B" survives.
    cancelPreviousPerformRequests(&label, "revertText", QVariant());
    loop.advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{at("label-revert-B", 1), at("label-other-A", 1), at("other-revert-A", 1)}));

    log.clear();
    for (const auto &c : calls)
        performSelectorAfterDelay(c.target, c.selector, c.argument, 1.0, note(c.name));
    // With only a target, every call for that target is cancelled.
    cancelPreviousPerformRequests(&label);
    loop.advance(1.0);
    EXPECT_EQ(log, std::vector<std::string>{at("other-revert-A", 2)});
}

TEST_F(NSRunLoopTest, CancelledCallReleasesItsTargetAndACallMayCancelOthers)
{
    auto target = std::make_shared<int>(0);
    std::weak_ptr<int> watch = target;
    performSelectorAfterDelay(target.get(), "x", QVariant(), 1.0, [target] {});
    const void *key = target.get();
    target.reset();
    EXPECT_FALSE(watch.expired());
    // Cancelling releases the block at once, and with it the last owner of target.
    cancelPreviousPerformRequests(key);
    EXPECT_TRUE(watch.expired());

    int bar = 0;
    performSelectorAfterDelay(&bar, "first", QVariant(), 1.0, [&] {
        log.push_back("first");
        // "second" is due at the same time but cancelled by "first" before it runs.
        cancelPreviousPerformRequests(&bar);
    });
    performSelectorAfterDelay(&bar, "second", QVariant(), 1.0, note("second"));
    loop.advance(2.0);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(NSRunLoopTest, TickObserversRunAfterTurnsAndMayRemoveThemselves)
{
    int ticks = 0;
    int id = 0;
    id = loop.addTickObserver([&] {
        ++ticks;
        // The first observer removes itself while it runs on its second call.
        if (ticks == 2)
            loop.removeTickObserver(id);
    });
    std::vector<std::string> seenAtTick;
    const int other = loop.addTickObserver([&] { seenAtTick.push_back(std::to_string(log.size())); });
    dispatchAsyncMain(note("block"));
    NSTimer::scheduledTimerWithTimeInterval(1, false, timerNote("timer"));
    loop.advance(2);
    loop.removeTickObserver(other);
    EXPECT_EQ(ticks, 2);
    // After the block's turn, after the timer's turn, and once at the end of the advance.
    EXPECT_EQ(seenAtTick, (std::vector<std::string>{"1", "2", "2"}));
}

TEST_F(NSRunLoopTest, ResetDropsEverythingAndRestartsTheClock)
{
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1, true, [held](NSTimer &) {});
    performSelectorAfterDelay(nullptr, "x", QVariant(), 1, [held] {});
    dispatchAsyncMain([held] {});
    held.reset();
    loop.advance(0.5);
    loop.setCurrentMode(NSRunLoopMode::Tracking);

    // Reset releases the timer, the delayed call and the queued block with their captures, moves
    // the clock to 0 and the mode to Default.
    ProcessReset::reset(ProcessReset::RunLoop);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(timer->isValid());
    EXPECT_DOUBLE_EQ(loop.now(), 0.0);
    EXPECT_EQ(loop.currentMode(), NSRunLoopMode::Default);
    EXPECT_FALSE(loop.runPending());
}

TEST(NSRunLoopRealClockTest, RunOnceRunsABlockPostedFromAnotherThread)
{
    auto &loop = NSRunLoop::mainRunLoop();
    // Clears whatever earlier tests left before switching to the real clock.
    ProcessReset::reset(ProcessReset::RunLoop);
    loop.useVirtualClock(false);
    std::atomic<bool> ran{false};
    std::thread poster([&] { dispatchAsyncMain([&] { ran = true; }); });
    // The post wakes the wait; the bound only matters if wake-up is broken.
    while (!ran)
        loop.runOnce(60);
    poster.join();
    EXPECT_TRUE(ran);

    int fired = 0;
    // A zero-interval timer is due at once, so one runOnce fires it.
    NSTimer::scheduledTimerWithTimeInterval(0, false, [&](NSTimer &) { ++fired; });
    loop.runOnce(60);
    EXPECT_EQ(fired, 1);
    // Puts back the virtual clock and an empty loop for the tests that follow.
    loop.useVirtualClock(true);
    ProcessReset::reset(ProcessReset::RunLoop);
}

} // namespace
