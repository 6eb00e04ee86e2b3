// The segment catalogue as the launch loads it from the bundle (target: the four lists in under 150 ms), and
// the seven-digit chooser's full-scan look-up on the loaded segment table.

#include "app/CommentMethord.h"
#include "numberlibrary/SegmentCatalogue.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSPropertyListSerialization.h"

#include <benchmark/benchmark.h>

#include <clocale>

namespace {

void useShippedBundle()
{
    NSBundle::setMainBundlePathForTesting(QString(SORVANE_BUNDLE_DIR));
    // A launch reads each list once: nothing may come from the reader's cache.
    NSPropertyListSerialization::setCacheEnabled(false);
}

void BM_CatalogueLoad(benchmark::State &state)
{
    useShippedBundle();
    long segments = 0;
    for (auto _ : state) {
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
    for (auto _ : state)
        benchmark::DoNotOptimize(CommentMethord::getStringDataInmuluFileName(SegmentCatalogue::segmentTableName()));
}
BENCHMARK(BM_SegmentTableLoad)->Unit(benchmark::kMillisecond);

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
