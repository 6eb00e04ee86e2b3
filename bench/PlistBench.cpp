// The sandbox list at its largest: 1,000,000 numbers, key = value = an 11-digit number (about 54 MB of XML).
// The file is written to $PLIST_BENCH_FILE (default: a fresh file under /tmp) so that plist_compare.sh can time
// Python's plistlib on the very same file.

#include "platform/foundation/LargeBlockAllocator_p.h"
#include "platform/foundation/NSPropertyListSerialization.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>

#include <unistd.h>

namespace {

constexpr long kCount = 1000000;

QString benchFile()
{
    static const QString path = [] {
        if (const char *env = std::getenv("PLIST_BENCH_FILE"))
            return QString::fromUtf8(env);
        return QDir::temp().filePath(QStringLiteral("sorvane-bench-%1/allNumber.plist").arg(::getpid()));
    }();
    return path;
}

// Segments 1380000-1380099 with every four-digit suffix, in the order the sandbox fill adds them. Written as
// plain text here so that building the file leaves no large heap behind before the memory measurement.
void writeSandboxFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    FILE *f = std::fopen(path.toUtf8().constData(), "wb");
    if (!f)
        std::abort();
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n<dict>\n",
               f);
    for (long i = 0; i < kCount; ++i) {
        const long long number = 13800000000LL + i;
        std::fprintf(f, "\t<key>%lld</key>\n\t<string>%lld</string>\n", number, number);
    }
    std::fputs("</dict>\n</plist>\n", f);
    // On disk before any load is timed: a load should not compete with the write-back of its own file.
    std::fflush(f);
    ::fsync(fileno(f));
    std::fclose(f);
}

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

std::optional<StringDictionary> &loaded()
{
    static std::optional<StringDictionary> d;
    return d;
}

void load(benchmark::State &state, const QString &path)
{
    NSPropertyListSerialization::clearCache();
    loaded().reset();
    loaded() = NSPropertyListSerialization::stringDictionaryWithContentsOfFile(path);
    if (!loaded() || loaded()->count() != kCount)
        state.SkipWithError("load failed");
}

// The first load in the process (the application's launch): its memory is fresh from the kernel. Also the
// resident memory the loaded list adds.
void BM_SandboxLoadFirst(benchmark::State &state)
{
    const QString path = benchFile();
    if (!QFile::exists(path))
        writeSandboxFile(path);
    NSPropertyListSerialization::clearCache();
    loaded().reset();
    malloc_trim(0);
    const long before = residentKiB();
    for (auto _ : state)
        load(state, path);
    // The list itself; the cache shares its storage.
    state.counters["rss_added_MB"] = double(residentKiB() - before) / 1024.0;
    state.counters["held_MB"] = double(loaded() ? loaded()->memoryUsage() : 0) / (1024.0 * 1024.0);
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SandboxLoadFirst)->Unit(benchmark::kMillisecond)->Iterations(1);

// Later loads (the counter update after each change), each parsing the file: the cache is cleared first.
void BM_SandboxLoad(benchmark::State &state)
{
    const QString path = benchFile();
    for (auto _ : state)
        load(state, path);
}
BENCHMARK(BM_SandboxLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

// A read of an unchanged file that the cache answers (the counter update after a write).
void BM_SandboxLoadCached(benchmark::State &state)
{
    const QString path = benchFile();
    NSPropertyListSerialization::stringDictionaryWithContentsOfFile(path);
    for (auto _ : state) {
        auto d = NSPropertyListSerialization::stringDictionaryWithContentsOfFile(path);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_SandboxLoadCached)->Unit(benchmark::kMicrosecond);

// The same file through the general reader, the road of a file the fast reader leaves to it (a comment, CDATA,
// another layout): a DOM first, then the values.
void BM_SandboxLoadGeneral(benchmark::State &state)
{
    const QString path = benchFile();
    for (auto _ : state) {
        const auto value = NSPropertyListSerialization::propertyListWithContentsOfFile(path);
        if (!value || value->toDictionary().count() != kCount)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_SandboxLoadGeneral)->Unit(benchmark::kMillisecond)->Iterations(3);

// Serialise and write into the temporary file (the measured time), then fsync, rename and fsync of the folder
// (reported apart as fsync_ms).
void BM_SandboxSave(benchmark::State &state)
{
    if (!loaded())
        loaded() = NSPropertyListSerialization::stringDictionaryWithContentsOfFile(benchFile());
    const StringDictionary list = *loaded();
    const QString target = QFileInfo(benchFile()).path() + QStringLiteral("/saved.plist");
    using Clock = std::chrono::steady_clock;
    double syncSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        Clock::time_point written;
        NSAtomicWriteHooks hooks;
        hooks.beforeSync = [&] { written = Clock::now(); };
        if (!NSPropertyListSerialization::writeToFile(list, target, true, hooks))
            state.SkipWithError("write failed");
        const Clock::time_point done = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(written - start).count());
        syncSeconds += std::chrono::duration<double>(done - written).count();
    }
    state.counters["fsync_ms"] = syncSeconds * 1000.0 / double(state.iterations());
}
BENCHMARK(BM_SandboxSave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Yardstick for the machine: 40 MB (what the loaded list holds) taken fresh from the kernel through the same
// huge-page allocator and written once. On a virtual machine this alone can cost as much as the parse.
void BM_FreshMemory40MB(benchmark::State &state)
{
    constexpr std::size_t bytes = std::size_t(40) << 20;
    for (auto _ : state) {
        void *p = LargeBlocks::allocate(bytes);
        for (std::size_t i = 0; i < bytes; i += 4096)
            static_cast<volatile char *>(p)[i] = 1;
        LargeBlocks::release(p, bytes);
    }
}
BENCHMARK(BM_FreshMemory40MB)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
