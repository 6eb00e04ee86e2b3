#pragma once
// The main run loop: one clock (real or virtual), timers with modes, the main queue and delayed calls.
// Everything here runs on the main thread except dispatchAsyncMain and MainQueuePromise, which any thread
// may use. Times are seconds on the run loop's clock (monotonic; 0 at the clock's start).

#include "platform/foundation/NSObject.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>

enum class NSRunLoopMode {
    Default,  // NSDefaultRunLoopMode
    Tracking, // UITrackingRunLoopMode: the loop runs in it while a touch drags a scroll view
    Common,   // NSRunLoopCommonModes: fires in Default and in Tracking
};

class NSTimer : public std::enable_shared_from_this<NSTimer> {
public:
    using Block = std::function<void(NSTimer &)>;

    // A timer not yet added to a run loop; it fires `interval` seconds after it is added.
    static std::shared_ptr<NSTimer> timerWithTimeInterval(double interval, bool repeats, Block block);
    // Creates the timer and adds it to the main run loop in the default mode.
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, bool repeats, Block block);

    void fire();       // runs the block now; a one-shot timer is then invalidated
    void invalidate(); // the run loop drops the timer (and its block, with what the block holds)
    bool isValid() const;
    double timeInterval() const;
    double fireDate() const; // next firing time on the run loop's clock

private:
    friend class NSObject; // NSObject::make
    friend class NSRunLoop;
    NSTimer(double interval, bool repeats, Block block);

    double interval_;
    bool repeats_;
    Block block_;
    bool valid_ = true;
    bool scheduled_ = false;     // in the run loop's schedule (not while its block runs)
    std::uint8_t modes_ = 0;     // bit 0: Default, bit 1: Tracking
    std::int64_t fireNanos_ = 0; // next firing time, nanoseconds on the run loop's clock
    std::uint64_t seq_ = 0;      // insertion order among timers due at the same time
};

// Held by a thread that will post work to the main queue later (an address-book answer): under the virtual
// clock, advance() waits until every promise is released before it runs the queue, so tests stay
// deterministic. Release it after posting. Never hold one while waiting for the main thread (an alert's answer):
// advance() would wait for it in turn (it gives up with an error message after 30 s).
class MainQueuePromise {
public:
    MainQueuePromise();
    ~MainQueuePromise();
    MainQueuePromise(const MainQueuePromise &) = delete;
    MainQueuePromise &operator=(const MainQueuePromise &) = delete;
};

class NSRunLoop {
public:
    // The clock stops here (about 127 years): durations and dates beyond it are taken as this time.
    static constexpr double kMaximumTime = 4e9;

    static NSRunLoop &mainRunLoop();
    static NSRunLoop &currentRunLoop() { return mainRunLoop(); }

    // Clock. The default is the real clock; tests and scripts switch to the virtual clock, which starts at 0
    // (scheduled items keep the time they had left) and only moves in advance().
    void useVirtualClock(bool virtualClock);
    bool isVirtualClock() const;
    double now() const;

    void addTimer(const std::shared_ptr<NSTimer> &timer, NSRunLoopMode mode);

    // The mode the loop runs in now (Tracking while a scroll view is dragged); timers of other modes wait.
    NSRunLoopMode currentMode() const;
    void setCurrentMode(NSRunLoopMode mode);

    // Virtual clock: moves the clock forward by `seconds`, running in time order every block queued on the
    // main queue, every due timer (of the current mode) and delayed call, and the tick observers after each
    // step. Blocks queued while it runs are run too.
    void advance(double seconds);
    // Runs what is due now (queued blocks, due timers) without moving a virtual clock; returns whether
    // anything ran.
    bool runPending();
    // Real clock: waits at most maxWaitSeconds for the next due item or posted block, runs what is due.
    void runOnce(double maxWaitSeconds);
    // Seconds until the next timer or delayed call is due (negative: none).
    double secondsUntilNextTimer() const;

    // Called after every turn of the loop (layout, rendering). Returns an id for removeTickObserver.
    int addTickObserver(std::function<void()> observer);
    void removeTickObserver(int id);

    // Wakes a waiting runOnce (used by dispatchAsyncMain from other threads).
    void wakeUp();

    ~NSRunLoop();
private:
    NSRunLoop();
    // Between tests (ProcessReset): drops every timer, queued block and delayed call, restores the default mode
    // and restarts the clock at 0.
    void reset();
    struct Impl;
    std::unique_ptr<Impl> d;
    friend void dispatchAsyncMain(std::function<void()> block);
    friend void performSelectorAfterDelay(const void *, const QString &, const QVariant &, double,
                                          std::function<void()>);
    friend void cancelPreviousPerformRequests(const void *);
    friend void cancelPreviousPerformRequests(const void *, const QString &, const QVariant &);
    friend class MainQueuePromise;
    friend class NSTimer;
};

// dispatch_async(dispatch_get_main_queue(), block): safe from any thread; runs on the main thread in FIFO order.
void dispatchAsyncMain(std::function<void()> block);

// performSelector:withObject:afterDelay: — a delayed call on the main run loop in the default mode. The call
// holds what `call` captures (the target, strongly) until it has run or is cancelled. `target` identifies the
// receiver for cancellation; `selector` and `argument` identify the call.
void performSelectorAfterDelay(const void *target, const QString &selector, const QVariant &argument, double delay,
                               std::function<void()> call);
// cancelPreviousPerformRequestsWithTarget: all delayed calls of the target.
void cancelPreviousPerformRequests(const void *target);
// cancelPreviousPerformRequestsWithTarget:selector:object: — only calls with an equal selector and argument.
void cancelPreviousPerformRequests(const void *target, const QString &selector, const QVariant &argument);
