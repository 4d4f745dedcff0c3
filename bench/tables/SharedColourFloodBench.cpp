// Finding the names that share a colour (a note of every table load and of
// `tintaro check-table`), for colours chosen to crowd one run of its slots
// against random colours. The crafted colours are those whose slot under
// the unkeyed multiply the look-up once used (the colour times 2^64/phi,
// bits 40 up) is among the first few: open addressing then walks the whole
// crowd at every colour, and the time grew with the square of the entries.
// Under the seeded hash they cost what random colours cost.

#include "naming/table/ColourTable.h"
#include "naming/text/ColourText.h"
#include "tables/ColourTableFile.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// As the look-up sizes itself: a power of two, at least twice the entries.
std::size_t slotsFor(std::size_t entries)
{
    return std::bit_ceil(std::max<std::size_t>(16, entries * 2));
}

std::vector<uint32_t> craftedColours(std::size_t count)
{
    const std::size_t mask = slotsFor(count) - 1;
    std::vector<uint32_t> colours;
    // Slots below `window` hold about 2^24 / slots colours each.
    for (std::size_t window = 1; colours.size() < count; window *= 2) {
        colours.clear();
        for (uint32_t colour = 0; colour < (1u << 24) && colours.size() < count; ++colour)
            if (((uint64_t {colour} * 0x9E3779B97F4A7C15u) >> 40 & mask) < window)
                colours.push_back(colour);
    }
    return colours;
}

std::vector<uint32_t> randomColours(std::size_t count)
{
    std::mt19937 random(3);
    std::vector<uint32_t> colours(count);
    for (uint32_t& colour : colours)
        colour = random() & 0xFFFFFF;
    return colours;
}

tintaro::naming::ColourTable tableOf(const std::vector<uint32_t>& colours)
{
    tintaro::naming::ColourTableBuilder builder(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const uint32_t c = colours[i];
        builder.add("colour " + std::to_string(i),
            std::string(tintaro::naming::writeColourText(
                static_cast<int32_t>(c >> 16), static_cast<int32_t>(c >> 8 & 0xFF), static_cast<int32_t>(c & 0xFF))));
    }
    return builder.build();
}

void findShared(benchmark::State& state, const std::vector<uint32_t>& colours)
{
    const tintaro::naming::ColourTable table = tableOf(colours);
    for (auto _ : state) {
        std::size_t shared = 0;
        tintaro::forEachSharedColour(table, [&shared](std::size_t, std::size_t) { ++shared; });
        benchmark::DoNotOptimize(shared);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(colours.size()));
}

void craftedColoursBench(benchmark::State& state)
{
    findShared(state, craftedColours(static_cast<std::size_t>(state.range(0))));
}

void randomColoursBench(benchmark::State& state)
{
    findShared(state, randomColours(static_cast<std::size_t>(state.range(0))));
}

} // namespace

BENCHMARK(craftedColoursBench)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(randomColoursBench)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
