// The segment catalogue as the launch loads it from the bundle (target: the four lists in under 150 ms), and
// the seven-digit chooser's full-scan look-up on the loaded segment table.

#include "app/CommentMethord.h"
#include "numberlibrary/SegmentCatalogue.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPropertyListSerialization.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <clocale>
#include <memory>

namespace {

void useShippedBundle() { NSBundlePrivate::setMainBundlePath(QString(SORVANE_BUNDLE_DIR)); }

// A launch finds the reader's cache empty; each iteration starts the same way.
void emptyReadCache(benchmark::State &state)
{
    state.PauseTiming();
    NSPropertyListSerialization::clearCache();
    state.ResumeTiming();
}

void BM_CatalogueLoad(benchmark::State &state)
{
    useShippedBundle();
    long segments = 0;
    for (auto _ : state) {
        emptyReadCache(state);
        SegmentCatalogue c = SegmentCatalogue::load();
        if (!c.shengFenDic || !c.shengArray || !c.haoDuan3Dic || !c.haoDuan7Dic) {
            state.SkipWithError("a catalogue list did not load (is the bundle generated?)");
            return;
        }
        segments = c.haoDuan7Dic->count();
        benchmark::DoNotOptimize(c);
    }
    state.counters["segments"] = double(segments);
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMillisecond);

void BM_SegmentTableLoad(benchmark::State &state)
{
    useShippedBundle();
    for (auto _ : state) {
        emptyReadCache(state);
        benchmark::DoNotOptimize(CommentMethord::getStringDataInmuluFileName(SegmentCatalogue::segmentTableName()));
    }
}
BENCHMARK(BM_SegmentTableLoad)->Unit(benchmark::kMillisecond);

// Yardstick for the machine's speed in the same run: the segment list's bytes read and parsed into a DOM by
// pugixml, building no dictionary.
void BM_SegmentTableXmlParseOnly(benchmark::State &state)
{
    const QString path = QString(SORVANE_BUNDLE_DIR) + "/" + SegmentCatalogue::segmentTableName() + ".plist";
    for (auto _ : state) {
        const auto bytes = NSFileManager::defaultManager()->contentsAtPath(path);
        if (!bytes) {
            state.SkipWithError("the segment list is missing");
            return;
        }
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(bytes->constData(), size_t(bytes->size())));
    }
}
BENCHMARK(BM_SegmentTableXmlParseOnly)->Unit(benchmark::kMillisecond);

// Yardstick: first touch of 32 MB of fresh memory, about what the loaded segment table and the file's bytes
// occupy together; one write per 4 KiB page.
void BM_TouchFreshMemory32MB(benchmark::State &state)
{
    constexpr size_t size = size_t(32) << 20;
    for (auto _ : state) {
        std::unique_ptr<char[]> block(new char[size]);
        for (size_t i = 0; i < size; i += 4096)
            block[i] = 1;
        benchmark::DoNotOptimize(block.get());
    }
}
BENCHMARK(BM_TouchFreshMemory32MB)->Unit(benchmark::kMillisecond);

void BM_SmallListsLoad(benchmark::State &state)
{
    useShippedBundle();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CommentMethord::getDataInmuluFileName(SegmentCatalogue::cityTableName()));
        benchmark::DoNotOptimize(CommentMethord::getDataInmuluFileName(SegmentCatalogue::provinceListName()));
        benchmark::DoNotOptimize(CommentMethord::getDataInmuluFileName(SegmentCatalogue::prefixTableName()));
    }
}
BENCHMARK(BM_SmallListsLoad)->Unit(benchmark::kMillisecond);

void BM_SegmentLookUp(benchmark::State &state)
{
    useShippedBundle();
    const SegmentCatalogue c = SegmentCatalogue::load();
    long found = 0;
    for (auto _ : state) {
        const QStringList segments = SegmentCatalogue::segmentsOfCity(c.haoDuan7Dic, "广东省", "深圳市", "186");
        found = segments.size();
        benchmark::DoNotOptimize(segments);
    }
    state.counters["segments"] = double(found);
}
BENCHMARK(BM_SegmentLookUp)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    setlocale(LC_ALL, "");
    setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
