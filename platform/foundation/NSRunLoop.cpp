#include "platform/foundation/NSRunLoop.h"

#include "platform/foundation/ProcessReset_p.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The clock runs in whole nanoseconds so that sums of decimal steps (ten advances of 0.1 s) land exactly on the
// fire dates computed from the same decimals.
constexpr std::int64_t kMaximumNanos = std::int64_t(NSRunLoop::kMaximumTime * 1e9);

// Durations saturate just past the clock's end, so that a sum of two stays far inside 64 bits.
std::int64_t toNanos(double seconds)
{
    if (!(seconds < NSRunLoop::kMaximumTime))
        return kMaximumNanos + 1;
    if (!(seconds > -NSRunLoop::kMaximumTime))
        return -kMaximumNanos - 1;
    return std::llround(seconds * 1e9);
}

// A time `seconds` after `nanos`; anything past the clock's end is one tick past it, which the clock never reaches.
std::int64_t later(std::int64_t nanos, double seconds)
{
    return std::min(nanos + toNanos(seconds), kMaximumNanos + 1);
}

double toSeconds(std::int64_t nanos)
{
    return double(nanos) / 1e9;
}

constexpr std::uint8_t kDefaultBit = 1;
constexpr std::uint8_t kTrackingBit = 2;

std::uint8_t modeMask(NSRunLoopMode mode)
{
    switch (mode) {
    case NSRunLoopMode::Default:
        return kDefaultBit;
    case NSRunLoopMode::Tracking:
        return kTrackingBit;
    case NSRunLoopMode::Common:
        return kDefaultBit | kTrackingBit;
    }
    return kDefaultBit;
}

// A repeating timer with a zero or negative interval would fire forever at one instant; the platform raises such
// intervals to 0.1 ms.
constexpr double kMinimumInterval = 0.0001;

struct DelayedCall {
    const void *target;
    QString selector;
    QVariant argument;
    std::function<void()> call;
};

struct Key {
    std::int64_t fireNanos;
    std::uint64_t seq;
    bool operator<(const Key &o) const { return fireNanos != o.fireNanos ? fireNanos < o.fireNanos : seq < o.seq; }
};

struct Item {
    std::shared_ptr<NSTimer> timer;
    std::shared_ptr<DelayedCall> call; // delayed calls run in the default mode only
};

} // namespace

struct NSRunLoop::Impl {
    // Main thread only.
    bool virtualClock = false;
    std::int64_t virtualNanos = 0;
    Clock::time_point realStart = Clock::now();
    NSRunLoopMode mode = NSRunLoopMode::Default;
    std::map<Key, Item> schedule;
    std::uint64_t nextSeq = 1;
    std::map<int, std::function<void()>> tickObservers;
    int nextTickId = 1;

    // Shared with other threads.
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::function<void()>> queue;
    int promises = 0;
    bool woken = false;

    std::int64_t nowNanos() const
    {
        if (virtualClock)
            return virtualNanos;
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - realStart).count();
    }

    Key insert(std::int64_t fireNanos, Item item)
    {
        Key key{fireNanos, nextSeq++};
        schedule.emplace(key, std::move(item));
        return key;
    }

    static std::uint8_t modesOf(const Item &item) { return item.timer ? item.timer->modes_ : kDefaultBit; }

    // The earliest item the current mode lets fire.
    std::map<Key, Item>::iterator firstEligible()
    {
        const std::uint8_t current = modeMask(mode);
        for (auto it = schedule.begin(); it != schedule.end(); ++it) {
            if (modesOf(it->second) & current)
                return it;
        }
        return schedule.end();
    }

    void waitForPromises()
    {
        std::unique_lock lock(mutex);
        if (promises == 0)
            return;
        // A promise that is never released is a bug in the holder; report it rather than hang a test run.
        if (!cv.wait_for(lock, std::chrono::seconds(30), [this] { return promises == 0; }))
            qCritical("NSRunLoop: %d main-queue promise(s) still outstanding after 30 s", promises);
    }

    std::deque<std::function<void()>> takeQueue()
    {
        std::lock_guard lock(mutex);
        std::deque<std::function<void()>> taken;
        taken.swap(queue);
        return taken;
    }

    bool queueEmpty()
    {
        std::lock_guard lock(mutex);
        return queue.empty();
    }

    void fireTimer(const std::shared_ptr<NSTimer> &timer, std::int64_t now)
    {
        // The block runs from a local copy: it may invalidate its own timer, which drops timer->block_.
        NSTimer::Block block = std::move(timer->block_);
        timer->block_ = nullptr;
        if (block)
            block(*timer);
        if (!timer->valid_)
            return;
        if (!timer->repeats_) {
            timer->valid_ = false;
            return;
        }
        timer->block_ = std::move(block);
        if (timer->scheduled_)
            return;
        // Rescheduled from its own fire date; firing dates missed while the loop was busy or in another mode
        // collapse into the one firing that just happened.
        const std::int64_t step = std::max<std::int64_t>(1, toNanos(std::max(timer->interval_, kMinimumInterval)));
        std::int64_t next = timer->fireNanos_ + step;
        if (next <= now)
            next += ((now - next) / step + 1) * step;
        timer->fireNanos_ = next;
        timer->scheduled_ = true;
        timer->seq_ = insert(next, Item{timer, nullptr}).seq;
    }

    // One turn at the current time: the blocks queued so far, then every due item of the current mode.
    bool runTurn()
    {
        bool ran = false;
        if (virtualClock)
            waitForPromises();
        auto blocks = takeQueue();
        while (!blocks.empty()) {
            auto block = std::move(blocks.front());
            blocks.pop_front();
            block();
            ran = true;
        }
        const std::int64_t now = nowNanos();
        for (;;) {
            auto it = firstEligible();
            if (it == schedule.end() || it->first.fireNanos > now)
                break;
            Item item = std::move(it->second);
            schedule.erase(it);
            ran = true;
            if (item.timer) {
                item.timer->scheduled_ = false;
                fireTimer(item.timer, now);
            } else {
                auto call = std::move(item.call->call);
                call();
            }
        }
        return ran;
    }

    void tick()
    {
        std::vector<int> ids;
        ids.reserve(tickObservers.size());
        for (const auto &entry : tickObservers)
            ids.push_back(entry.first);
        for (int id : ids) {
            auto it = tickObservers.find(id);
            if (it == tickObservers.end())
                continue;
            auto observer = it->second; // the observer may remove itself while it runs
            observer();
        }
    }

    // Removes every item for which `match` holds; the removed items are destroyed after the schedule is
    // consistent again, since what they hold may call back into the run loop as it goes.
    template <class Pred>
    std::vector<Item> removeIf(Pred match)
    {
        std::vector<Item> removed;
        for (auto it = schedule.begin(); it != schedule.end();) {
            if (match(it->second)) {
                removed.push_back(std::move(it->second));
                it = schedule.erase(it);
            } else {
                ++it;
            }
        }
        return removed;
    }
};

// NSTimer

NSTimer::NSTimer(double interval, bool repeats, Block block)
    : interval_(interval)
    , repeats_(repeats)
    , block_(std::move(block))
{
}

std::shared_ptr<NSTimer> NSTimer::timerWithTimeInterval(double interval, bool repeats, Block block)
{
    return NSObject::make<NSTimer>(interval, repeats, std::move(block));
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(double interval, bool repeats, Block block)
{
    auto timer = timerWithTimeInterval(interval, repeats, std::move(block));
    NSRunLoop::mainRunLoop().addTimer(timer, NSRunLoopMode::Default);
    return timer;
}

void NSTimer::fire()
{
    if (!valid_)
        return;
    const auto keep = weak_from_this().lock();
    Block block = std::move(block_);
    block_ = nullptr;
    if (block)
        block(*this);
    if (!valid_)
        return;
    if (repeats_)
        block_ = std::move(block);
    else
        invalidate();
}

void NSTimer::invalidate()
{
    if (!valid_)
        return;
    valid_ = false;
    Block dropped = std::move(block_);
    block_ = nullptr;
    if (scheduled_) {
        // The schedule may hold the last reference to this timer.
        const auto keep = shared_from_this();
        scheduled_ = false;
        auto &d = NSRunLoop::mainRunLoop().d;
        auto it = d->schedule.find(Key{fireNanos_, seq_});
        if (it != d->schedule.end()) {
            Item removed = std::move(it->second);
            d->schedule.erase(it);
        }
    }
}

bool NSTimer::isValid() const
{
    return valid_;
}

double NSTimer::timeInterval() const
{
    return interval_;
}

double NSTimer::fireDate() const
{
    return toSeconds(fireNanos_);
}

// MainQueuePromise

MainQueuePromise::MainQueuePromise()
{
    auto &d = NSRunLoop::mainRunLoop().d;
    std::lock_guard lock(d->mutex);
    ++d->promises;
}

MainQueuePromise::~MainQueuePromise()
{
    auto &d = NSRunLoop::mainRunLoop().d;
    // Notified under the lock: once the count reaches zero the main thread may leave waitForPromises and, at exit,
    // destroy the run loop and its condition variable.
    std::lock_guard lock(d->mutex);
    --d->promises;
    d->cv.notify_all();
}

// NSRunLoop

NSRunLoop::NSRunLoop()
    : d(std::make_unique<Impl>())
{
}

NSRunLoop::~NSRunLoop() = default;

NSRunLoop &NSRunLoop::mainRunLoop()
{
    // Never destroyed: the address book's worker may still post to the main queue or release a promise while the
    // process exits, and blocks left in the queue must not run their captures' destructors after other statics.
    static NSRunLoop *loop = new NSRunLoop;
    static const bool resetRegistered =
        ProcessReset::add(ProcessReset::RunLoop, [] { mainRunLoop().reset(); });
    (void)resetRegistered;
    return *loop;
}

void NSRunLoop::useVirtualClock(bool virtualClock)
{
    if (virtualClock == d->virtualClock)
        return;
    const std::int64_t now = d->nowNanos();
    d->virtualClock = virtualClock;
    if (!virtualClock) {
        d->realStart = Clock::now() - std::chrono::nanoseconds(now);
        return;
    }
    // The virtual clock starts at 0; scheduled items keep the time they had left.
    d->virtualNanos = 0;
    std::map<Key, Item> shifted;
    for (auto &entry : d->schedule) {
        Key key{entry.first.fireNanos - now, entry.first.seq};
        if (auto &timer = entry.second.timer)
            timer->fireNanos_ = key.fireNanos;
        shifted.emplace(key, std::move(entry.second));
    }
    d->schedule.swap(shifted);
}

bool NSRunLoop::isVirtualClock() const
{
    return d->virtualClock;
}

double NSRunLoop::now() const
{
    return toSeconds(d->nowNanos());
}

void NSRunLoop::reset()
{
    // Destroying a dropped block may schedule or post again; repeat until nothing is left.
    for (int round = 0; round < 8; ++round) {
        auto schedule = std::exchange(d->schedule, {});
        auto queue = d->takeQueue();
        if (schedule.empty() && queue.empty())
            break;
        std::vector<NSTimer::Block> timerBlocks;
        for (auto &entry : schedule) {
            if (auto &timer = entry.second.timer) {
                timer->scheduled_ = false;
                timer->valid_ = false;
                timerBlocks.push_back(std::exchange(timer->block_, nullptr));
            }
        }
    }
    d->mode = NSRunLoopMode::Default;
    d->virtualNanos = 0;
    d->realStart = Clock::now();
    std::lock_guard lock(d->mutex);
    d->woken = false;
}

void NSRunLoop::addTimer(const std::shared_ptr<NSTimer> &timer, NSRunLoopMode mode)
{
    if (!timer || !timer->valid_)
        return;
    if (timer->scheduled_) {
        auto it = d->schedule.find(Key{timer->fireNanos_, timer->seq_});
        Q_ASSERT_X(it != d->schedule.end(), "NSRunLoop::addTimer", "a scheduled timer is missing from the schedule");
        timer->modes_ |= modeMask(mode);
        return;
    }
    timer->modes_ = modeMask(mode);
    timer->fireNanos_ = later(d->nowNanos(), std::max(timer->interval_, 0.0));
    timer->scheduled_ = true;
    timer->seq_ = d->insert(timer->fireNanos_, Item{timer, nullptr}).seq;
}

NSRunLoopMode NSRunLoop::currentMode() const
{
    return d->mode;
}

void NSRunLoop::setCurrentMode(NSRunLoopMode mode)
{
    Q_ASSERT_X(mode != NSRunLoopMode::Common, "NSRunLoop::setCurrentMode", "the loop runs in one mode, not the common modes");
    d->mode = mode;
}

void NSRunLoop::advance(double seconds)
{
    if (!d->virtualClock) {
        const auto deadline = Clock::now() + std::chrono::nanoseconds(toNanos(std::max(seconds, 0.0)));
        for (auto left = deadline - Clock::now(); left.count() > 0; left = deadline - Clock::now())
            runOnce(std::chrono::duration<double>(left).count());
        return;
    }
    const std::int64_t end = std::min(later(d->virtualNanos, std::max(seconds, 0.0)), kMaximumNanos);
    for (;;) {
        if (d->runTurn())
            d->tick();
        // Work promised by another thread during this turn (a request made inside a block) lands before the
        // clock moves on.
        d->waitForPromises();
        if (!d->queueEmpty())
            continue;
        auto it = d->firstEligible();
        if (it == d->schedule.end() || it->first.fireNanos > end)
            break;
        d->virtualNanos = std::max(d->virtualNanos, it->first.fireNanos);
    }
    d->virtualNanos = std::max(d->virtualNanos, end);
    d->tick();
}

bool NSRunLoop::runPending()
{
    bool ran = false;
    do {
        ran |= d->runTurn();
        if (d->virtualClock)
            d->waitForPromises();
    } while (!d->queueEmpty());
    d->tick();
    return ran;
}

void NSRunLoop::runOnce(double maxWaitSeconds)
{
    if (!d->virtualClock) {
        auto deadline = Clock::now() + std::chrono::nanoseconds(toNanos(std::max(maxWaitSeconds, 0.0)));
        auto it = d->firstEligible();
        if (it != d->schedule.end())
            deadline = std::min(deadline, d->realStart + std::chrono::nanoseconds(it->first.fireNanos));
        std::unique_lock lock(d->mutex);
        d->cv.wait_until(lock, deadline, [this] { return !d->queue.empty() || d->woken; });
        d->woken = false;
    }
    runPending();
}

double NSRunLoop::secondsUntilNextTimer() const
{
    auto it = d->firstEligible();
    if (it == d->schedule.end())
        return -1;
    return std::max(0.0, toSeconds(it->first.fireNanos - d->nowNanos()));
}

int NSRunLoop::addTickObserver(std::function<void()> observer)
{
    const int id = d->nextTickId++;
    d->tickObservers.emplace(id, std::move(observer));
    return id;
}

void NSRunLoop::removeTickObserver(int id)
{
    auto it = d->tickObservers.find(id);
    if (it == d->tickObservers.end())
        return;
    auto dropped = std::move(it->second);
    d->tickObservers.erase(it);
}

void NSRunLoop::wakeUp()
{
    {
        std::lock_guard lock(d->mutex);
        d->woken = true;
    }
    d->cv.notify_all();
}

void dispatchAsyncMain(std::function<void()> block)
{
    auto &d = NSRunLoop::mainRunLoop().d;
    // Notified under the lock, as for promises: the main thread may run the block and end the process at once.
    std::lock_guard lock(d->mutex);
    d->queue.push_back(std::move(block));
    d->cv.notify_all();
}

void performSelectorAfterDelay(const void *target, const QString &selector, const QVariant &argument, double delay,
                               std::function<void()> call)
{
    auto &d = NSRunLoop::mainRunLoop().d;
    auto entry = std::make_shared<DelayedCall>(DelayedCall{target, selector, argument, std::move(call)});
    d->insert(later(d->nowNanos(), std::max(delay, 0.0)), Item{nullptr, std::move(entry)});
}

void cancelPreviousPerformRequests(const void *target)
{
    auto &d = NSRunLoop::mainRunLoop().d;
    auto removed = d->removeIf([target](const Item &item) { return item.call && item.call->target == target; });
}

void cancelPreviousPerformRequests(const void *target, const QString &selector, const QVariant &argument)
{
    auto &d = NSRunLoop::mainRunLoop().d;
    auto removed = d->removeIf([&](const Item &item) {
        return item.call && item.call->target == target && item.call->selector == selector
            && item.call->argument == argument;
    });
}
