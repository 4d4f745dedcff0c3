// Speed of naming a colour by OKLab and by CIE ΔE 2000: the shipped table
// (140 entries) and a random table of 31,881 entries (fixed seed), against
// a plain pass over the table for comparison, and the cost of preparing
// each search. TINTARO_BENCH_NAME_LIST names a table file (any format) to
// use instead of the random one, such as a real list of 31,881 names.

#include "bench/naming/BenchInputs.h"
#include "naming/table/ColourTable.h"
#include "naming/perceptual/PerceptualColour.h"
#include "naming/perceptual/PerceptualSearch.h"
#include "tables/ColourTableLoading.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tintaro::naming {
namespace {

using bench::Pairs;
using bench::kQueryMask;
using bench::queries;
using bench::shippedEntries;

constexpr int64_t kShipped = 0;  // the table in resources/colors.plist

Pairs randomEntries(int64_t count)
{
    std::mt19937 random(static_cast<uint32_t>(count));
    std::uniform_int_distribution<int32_t> component(0, 255);
    Pairs entries;
    for (int64_t i = 0; i < count; ++i)
        entries.emplace_back("colour" + std::to_string(i),
            writeColourText(component(random), component(random), component(random)));
    return entries;
}

const ColourTable& tableOf(int64_t size)
{
    static std::map<int64_t, std::unique_ptr<ColourTable>> made;
    auto& table = made[size];
    if (!table && size != kShipped && std::getenv("TINTARO_BENCH_NAME_LIST"))
        table = std::make_unique<ColourTable>(
            std::move(tables::loadColourTableFileInAnyFormat(std::getenv("TINTARO_BENCH_NAME_LIST")).table));
    if (!table)
        table = std::make_unique<ColourTable>(ColourTable::fromEntries(size == kShipped ? shippedEntries() : randomEntries(size)));
    return *table;
}

template <ColourMetric metric>
void nameByMetricBench(benchmark::State& state)
{
    const ColourTable& table = tableOf(state.range(0));
    const PerceptualSearch search(table, metric);
    const auto& q = queries();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(search.nearest(q[i++ & kQueryMask]));
    state.SetLabel(std::to_string(table.count()) + " entries");
}

template <ColourMetric metric>
void topTenByMetricBench(benchmark::State& state)
{
    const ColourTable& table = tableOf(state.range(0));
    const PerceptualSearch search(table, metric);
    const auto& q = queries();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(search.nearestEntries(q[i++ & kQueryMask], 10));
    state.SetLabel(std::to_string(table.count()) + " entries");
}

// What the sweep saves: every entry measured by the full formula.
void ciede2000PlainPassBench(benchmark::State& state)
{
    const ColourTable& table = tableOf(state.range(0));
    std::vector<ColourPoint> labs;
    for (const ColourTable::Entry& entry : table.entries())
        labs.push_back(cieLabFromSrgb(entry.components()));
    const auto& q = queries();
    std::size_t i = 0;
    for (auto _ : state) {
        const ColourPoint query = cieLabFromSrgb(q[i++ & kQueryMask]);
        double best = 1e300;
        for (const ColourPoint& lab : labs)
            best = std::min(best, deltaE2000(query, lab));
        benchmark::DoNotOptimize(best);
    }
    state.SetLabel(std::to_string(table.count()) + " entries");
}

// The part of every query that does not depend on the table.
void convertQueryToOklabBench(benchmark::State& state)
{
    const auto& q = queries();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(oklabFromSrgb(q[i++ & kQueryMask]));
}

template <ColourMetric metric>
void prepareSearchBench(benchmark::State& state)
{
    const ColourTable& table = tableOf(state.range(0));
    for (auto _ : state) {
        const PerceptualSearch search(table, metric);
        benchmark::DoNotOptimize(&search);
    }
    state.SetLabel(std::to_string(table.count()) + " entries");
}

BENCHMARK(nameByMetricBench<ColourMetric::Oklab>)->Name("nameOklab")->Arg(kShipped)->Arg(31881);
BENCHMARK(nameByMetricBench<ColourMetric::Ciede2000>)->Name("nameCiede2000")->Arg(kShipped)->Arg(31881)->Unit(benchmark::kMicrosecond);
BENCHMARK(topTenByMetricBench<ColourMetric::Oklab>)->Name("topTenOklab")->Arg(kShipped)->Arg(31881)->Unit(benchmark::kMicrosecond);
BENCHMARK(topTenByMetricBench<ColourMetric::Ciede2000>)->Name("topTenCiede2000")->Arg(kShipped)->Arg(31881)->Unit(benchmark::kMicrosecond);
BENCHMARK(ciede2000PlainPassBench)->Arg(kShipped)->Arg(31881)->Unit(benchmark::kMicrosecond);
BENCHMARK(convertQueryToOklabBench);
BENCHMARK(prepareSearchBench<ColourMetric::Oklab>)->Name("prepareOklab")->Arg(31881)->Unit(benchmark::kMillisecond);
BENCHMARK(prepareSearchBench<ColourMetric::Ciede2000>)->Name("prepareCiede2000")->Arg(31881)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tintaro::naming
