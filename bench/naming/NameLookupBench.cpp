// The colour table's exact name look-up (an open-addressing hash of entry
// indices) against the standard unordered set doing the same job the same
// way: indices into the table's own name storage, found by name through a
// transparent hash. Building is what a table load does for every entry (a
// look-up for a repeated name, then an add); finding is a look-up by name.

#include "naming/table/NameLookup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

using tintaro::naming::NameLookup;

// Times two indexes over one shared list of names, both holding entry numbers rather than text and
// both hashing with NameLookup::hashOf, so the container makes the difference. The building cases
// make a whole index per iteration; the finding cases build one before timing, then look names up
// in a shuffled order that is the same for both. The indexes read the names through the list, so
// it must stay unchanged while one is in use.
const std::vector<std::string>& namesOf(std::size_t count)
{
    static std::vector<std::string> names;
    // One list is kept, for the size asked for last: repeated runs of a size reuse it, and another
    // size refills the same vector, changing what earlier references see. Seeding with the count
    // gives a size the same names each time.
    if (names.size() != count) {
        names.clear();
        std::mt19937_64 random(count);
        // The first number repeats across entries, but the trailing i makes each name unique, so
        // the look-ups made while building find no duplicate.
        for (std::size_t i = 0; i < count; ++i)
            names.push_back("Colour " + std::to_string(random() % 1000) + " " + std::to_string(i));
    }
    return names;
}

std::vector<uint32_t> shuffledIndices(std::size_t count)
{
    std::vector<uint32_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = static_cast<uint32_t>(i);
    std::shuffle(order.begin(), order.end(), std::mt19937_64(7));
    return order;
}

struct NameHash {
    using is_transparent = void;
    const std::vector<std::string>* names;
    // A name and its index must hash alike, or a search by text would look in the wrong bucket for
    // the stored index.
    std::size_t operator()(std::string_view name) const { return NameLookup::hashOf(name); }
    std::size_t operator()(uint32_t index) const { return NameLookup::hashOf((*names)[index]); }
};

struct NameEqual {
    using is_transparent = void;
    const std::vector<std::string>* names;
    std::string_view nameOf(std::string_view name) const { return name; }
    std::string_view nameOf(uint32_t index) const { return (*names)[index]; }
    // Either side may be a text or an index; nameOf turns both into text before comparing.
    template <class A, class B>
    bool operator()(const A& a, const B& b) const { return nameOf(a) == nameOf(b); }
};

using StandardSet = std::unordered_set<uint32_t, NameHash, NameEqual>;

NameLookup builtLookup(const std::vector<std::string>& names)
{
    NameLookup lookup(names.size());
    const auto nameAt = [&names](uint32_t i) -> std::string_view { return names[i]; };
    for (uint32_t i = 0; i < names.size(); ++i) {
        // Hashed once for both the search and the add; builtSet leaves the set to hash the text
        // for find and the index for insert.
        const uint64_t hash = NameLookup::hashOf(names[i]);
        if (!lookup.find(names[i], hash, nameAt))
            lookup.add(hash, i);
    }
    return lookup;
}

StandardSet builtSet(const std::vector<std::string>& names)
{
    // Asking for a bucket per name up front avoids rehashing during the inserts, at the default
    // maximum load factor of 1.
    StandardSet set(names.size(), NameHash{&names}, NameEqual{&names});
    for (uint32_t i = 0; i < names.size(); ++i) {
        if (set.find(std::string_view(names[i])) == set.end())
            set.insert(i);
    }
    return set;
}

void buildingOpenAddressing(benchmark::State& state)
{
    const auto& names = namesOf(static_cast<std::size_t>(state.range(0)));
    // The index is a temporary, so freeing it is timed along with building it.
    for (auto _ : state)
        benchmark::DoNotOptimize(builtLookup(names).memoryBytes());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void buildingUnorderedSet(benchmark::State& state)
{
    const auto& names = namesOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(builtSet(names).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void findingOpenAddressing(benchmark::State& state)
{
    const auto& names = namesOf(static_cast<std::size_t>(state.range(0)));
    const NameLookup lookup = builtLookup(names);
    const std::vector<uint32_t> order = shuffledIndices(names.size());
    const auto nameAt = [&names](uint32_t i) -> std::string_view { return names[i]; };
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& name = names[order[next]];
        benchmark::DoNotOptimize(lookup.find(name, NameLookup::hashOf(name), nameAt));
        // Wraps by comparison, without a division in the timed loop: with three names, next runs
        // 0, 1, 2, 0.
        next = next + 1 == order.size() ? 0 : next + 1;
    }
}

void findingUnorderedSet(benchmark::State& state)
{
    const auto& names = namesOf(static_cast<std::size_t>(state.range(0)));
    const StandardSet set = builtSet(names);
    const std::vector<uint32_t> order = shuffledIndices(names.size());
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& name = names[order[next]];
        benchmark::DoNotOptimize(set.find(std::string_view(name)));
        next = next + 1 == order.size() ? 0 : next + 1;
    }
}

} // namespace

BENCHMARK(buildingOpenAddressing)->Arg(140)->Arg(30000)->Arg(1000000)->Arg(16777216)->Unit(benchmark::kMicrosecond);
BENCHMARK(buildingUnorderedSet)->Arg(140)->Arg(30000)->Arg(1000000)->Arg(16777216)->Unit(benchmark::kMicrosecond);
BENCHMARK(findingOpenAddressing)->Arg(140)->Arg(30000)->Arg(1000000);
BENCHMARK(findingUnorderedSet)->Arg(140)->Arg(30000)->Arg(1000000);
