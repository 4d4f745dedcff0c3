// The cost of one description (naming/describe/) of random colours: from
// the table made at build time, against the full search it holds the
// answers of, the exact gamut chroma that search once computed for every
// colour, and the OKLab conversion alone.

#include "bench/naming/BenchInputs.h"
#include "naming/describe/CentroidSearch.h"
#include "naming/describe/ColourDescription.h"
#include "naming/describe/GamutChroma.h"
#include "naming/perceptual/PerceptualColour.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace tintaro::naming {
namespace {

using bench::kQueryMask;
using bench::queries;

void describeColourBench(benchmark::State& state)
{
    const auto& q = queries();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(describeColour(q[i++ & kQueryMask]));
    state.SetItemsProcessed(state.iterations());
}

void fullSearchBench(benchmark::State& state)
{
    const auto& q = queries();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(describingCentroid(q[i++ & kQueryMask]));
    state.SetItemsProcessed(state.iterations());
}

void gamutChromaBench(benchmark::State& state)
{
    const auto& q = queries();
    std::size_t i = 0;
    for (auto _ : state) {
        const ColourPoint p = oklabFromSrgb(q[i++ & kQueryMask]);
        const double chroma = std::hypot(p.a, p.b);
        benchmark::DoNotOptimize(chroma > 0 ? gamutChroma(p.lightness, p.a / chroma, p.b / chroma) : 0.0);
    }
    state.SetItemsProcessed(state.iterations());
}

void oklabBench(benchmark::State& state)
{
    const auto& q = queries();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(oklabFromSrgb(q[i++ & kQueryMask]));
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(describeColourBench)->Name("describeColour");
BENCHMARK(fullSearchBench)->Name("fullSearch");
BENCHMARK(gamutChromaBench)->Name("oklabAndExactGamutChroma");
BENCHMARK(oklabBench)->Name("oklabOnly");

} // namespace
} // namespace tintaro::naming
