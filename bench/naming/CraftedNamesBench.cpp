// Building a table from names chosen to collide in the name look-up, against
// random names of the same length. The crafted names are eight bytes each and
// all share one slot under the name hash as it was before it took a seed
// (whose steps can be undone, so a name can be made for any hash value): a
// file of such names once made loading quadratic in their number.

#include "naming/table/ColourTable.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint64_t inverseOf(uint64_t odd)
{
    uint64_t inverse = odd;  // right in the lowest 3 bits; each step doubles them
    for (int step = 0; step < 5; ++step)
        inverse *= 2 - odd * inverse;
    return inverse;
}

// The eight-byte name whose unseeded hash is `hash`: that hash's steps undone.
std::string nameWithUnseededHash(uint64_t hash)
{
    uint64_t x = hash ^ (hash >> 33);
    x *= inverseOf(0xff51afd7ed558ccdULL);
    const uint64_t folded = x ^ (x >> 33);
    const uint64_t product = folded ^ (folded >> 29) ^ (folded >> 58);
    const uint64_t word = (product * inverseOf(0x9fb21c651e98df25ULL)) ^ (0x243f6a8885a308d3ULL ^ 8);
    std::string name(8, '\0');
    std::memcpy(name.data(), &word, 8);
    return name;
}

// Hashes whose low half, which picks the first slot, is the same.
std::vector<std::string> craftedNames(std::size_t count)
{
    std::vector<std::string> names;
    for (uint64_t i = 1; names.size() < count; ++i)
        names.push_back(nameWithUnseededHash(i << 32));
    return names;
}

std::vector<std::string> randomNames(std::size_t count)
{
    std::mt19937_64 random(5);
    std::vector<std::string> names;
    while (names.size() < count) {
        const uint64_t word = random();
        std::string name(8, '\0');
        std::memcpy(name.data(), &word, 8);
        names.push_back(std::move(name));
    }
    return names;
}

void build(benchmark::State& state, const std::vector<std::string>& names)
{
    for (auto _ : state) {
        tintaro::naming::ColourTableBuilder builder(names.size(), names.size() * 15);
        for (const std::string& name : names)
            builder.add(name, "#ff8000");
        benchmark::DoNotOptimize(builder.build().count());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}

void craftedNamesBench(benchmark::State& state)
{
    build(state, craftedNames(static_cast<std::size_t>(state.range(0))));
}

void randomNamesBench(benchmark::State& state)
{
    build(state, randomNames(static_cast<std::size_t>(state.range(0))));
}

} // namespace

BENCHMARK(craftedNamesBench)->Arg(20000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);
BENCHMARK(randomNamesBench)->Arg(20000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);
