// Run loop, main queue, text readers, regular expressions and the XML parser on the sizes the application meets.

#include "platform/foundation/NSRegularExpression.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/ProcessReset_p.h"
#include "platform/foundation/NSStringReaders.h"
#include "platform/foundation/NSXMLParser.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

// Each iteration resets the run loop and schedules `range(0)` one-shot timers, timer k due at
// 0.001*k seconds. It then advances the clock by `timers` seconds, far past the last deadline (for
// 100 timers, 0.099 s against 100 s), so every timer is due in one advance.
void BM_AdvanceThroughTimers(benchmark::State &state)
{
    auto &loop = NSRunLoop::mainRunLoop();
    const int timers = int(state.range(0));
    for (auto _ : state) {
        // The reset runs inside the timed loop, so each pass starts from a fresh run loop and the
        // reset's cost is measured with the work.
        ProcessReset::reset(ProcessReset::RunLoop);
        // The virtual clock is chosen after the reset, so advance() moves simulated time instead
        // of waiting.
        loop.useVirtualClock(true);
        int fired = 0;
        for (int k = 0; k < timers; ++k)
            NSTimer::scheduledTimerWithTimeInterval(0.001 * k, false, [&fired](NSTimer &) { ++fired; });
        loop.advance(double(timers));
        benchmark::DoNotOptimize(fired);
    }
    // Items are iterations times timers, so the reported rate is timers fired per second.
    state.SetItemsProcessed(state.iterations() * timers);
    // Leaves the main run loop reset for the next benchmark in the same process.
    ProcessReset::reset(ProcessReset::RunLoop);
}
BENCHMARK(BM_AdvanceThroughTimers)->Arg(100)->Arg(10000);

// One repeating timer at 1/60 s is scheduled once, outside the loop, and each iteration advances
// one simulated second. The items are the firings counted by the callback, not the iterations.
void BM_RepeatingTimerSixtyHertz(benchmark::State &state)
{
    auto &loop = NSRunLoop::mainRunLoop();
    ProcessReset::reset(ProcessReset::RunLoop);
    loop.useVirtualClock(true);
    long fired = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1.0 / 60, true, [&fired](NSTimer &) { ++fired; });
    for (auto _ : state)
        loop.advance(1.0); // 60 firings and their ticks
    state.SetItemsProcessed(fired);
    // The timer handle is kept only to invalidate it here, before the final reset.
    timer->invalidate();
    ProcessReset::reset(ProcessReset::RunLoop);
}
BENCHMARK(BM_RepeatingTimerSixtyHertz);

// A worker thread posts 10000 blocks to the main queue and is joined, then runPending drains them
// on this thread. UseRealTime reports wall time, which includes the worker's share.
void BM_MainQueueFromWorker(benchmark::State &state)
{
    auto &loop = NSRunLoop::mainRunLoop();
    ProcessReset::reset(ProcessReset::RunLoop);
    loop.useVirtualClock(true);
    const int posts = 10000;
    for (auto _ : state) {
        long ran = 0;
        std::thread worker([&] {
            MainQueuePromise promise;
            for (int k = 0; k < posts; ++k)
                dispatchAsyncMain([&ran] { ++ran; });
        });
        // Joining first means every post is queued before the drain, so one runPending sees all of
        // them.
        worker.join();
        loop.runPending();
        benchmark::DoNotOptimize(ran);
    }
    state.SetItemsProcessed(state.iterations() * posts);
    ProcessReset::reset(ProcessReset::RunLoop);
}
BENCHMARK(BM_MainQueueFromWorker)->UseRealTime();

// The text has two leading spaces before the digits, so the reader's skipping of leading space is
// part of each timed call.
void BM_IntValue(benchmark::State &state)
{
    const QString text = QStringLiteral("  13800138000");
    for (auto _ : state)
        benchmark::DoNotOptimize(NSStringReaders::longLongValue(text));
}
BENCHMARK(BM_IntValue);

void BM_SegmentValidation(benchmark::State &state)
{
    // The pattern is compiled once, outside the loop, so only the whole-string match is timed.
    auto digits = NSRegularExpression::regularExpressionWithPattern("^[0-9]*$");
    const QString text = QStringLiteral("1380013");
    for (auto _ : state)
        benchmark::DoNotOptimize(digits->matchesEntireString(text));
}
BENCHMARK(BM_SegmentValidation);

// Collects every character run the parser reports, so the decoded text is built in full. A fresh
// one per iteration keeps `text` from growing across iterations.
class Gather : public NSXMLParserDelegate {
public:
    void foundCharacters(NSXMLParser &, const QString &s) override { text += s; }
    QString text;
};

// The body repeats a chunk holding named entities, escaped bytes and a numeric reference until it
// reaches `range(0)` bytes, then it is wrapped in one element. Bytes processed count the whole
// document, tags included.
void BM_EntityDecoding(benchmark::State &state)
{
    QByteArray body;
    // The loop stops only once the size is reached, so the body can overshoot by up to one chunk.
    while (body.size() < state.range(0))
        body += "R&amp;D &lt;b&gt;\xe4\xb8\xad\xe6\x96\x87&#160; ";
    const QByteArray document = "<d>" + body + "</d>";
    for (auto _ : state) {
        auto parser = NSXMLParser::create(document);
        Gather gather;
        parser->setDelegate(&gather);
        benchmark::DoNotOptimize(parser->parse());
    }
    state.SetBytesProcessed(state.iterations() * document.size());
}
BENCHMARK(BM_EntityDecoding)->Arg(64)->Arg(1 << 20);

} // namespace

BENCHMARK_MAIN();
