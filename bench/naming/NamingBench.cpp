// Speed of naming a colour and of building a table: the shipped table, random
// tables of several sizes (fixed seed) and a table of every 24-bit colour.

#include "naming/search/ColourGrid.h"
#include "bench/naming/BenchInputs.h"
#include "naming/table/ColourTable.h"
#include "naming/search/RgbSearch.h"
#include "naming/search/LinearSearch.h"
#include "naming/search/NearestName.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tintaro::naming {
namespace {

using bench::Pairs;
using bench::kQueryMask;
using bench::queries;
using bench::shippedEntries;

constexpr int64_t kShipped = 0;          // the table in resources/colors.plist
constexpr int64_t kWholeCube = 1 << 24;  // every 24-bit colour once, shuffled
// A real list of names: the XML property list TINTARO_BENCH_NAME_PLIST names
// (such as the 31,881 names of color-name-list); skipped when it is not set.
constexpr int64_t kRealList = -1;
// Clustered tables of a million colours: every colour of the corner
// (0..99)^3, and a million of the slab of red 0-15, each shuffled.
constexpr int64_t kCorner = -2;
constexpr int64_t kSlab = -3;

// <key>name</key> <string>text</string> pairs, as a simple writer lays them out.
Pairs realListEntries()
{
    const char* path = std::getenv("TINTARO_BENCH_NAME_PLIST");
    // An unset variable gives an empty list, and so a table without entries, which nameColourBench
    // checks for before it searches.
    if (!path)
        return {};
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const std::string plist = text.str();
    Pairs entries;
    // Returns the text between the two tags and moves `at` past the closing one, or returns
    // nothing and leaves `at` alone. For "<key>Red</key>" at 0, `from` is 0 and `to` is 8, so the
    // text is the 3 characters from 5 and `at` becomes 14.
    const auto between = [&plist](std::size_t& at, const std::string& open, const std::string& close) {
        const std::size_t from = plist.find(open, at);
        if (from == std::string::npos)
            return std::optional<std::string>();
        const std::size_t to = plist.find(close, from + open.size());
        if (to == std::string::npos)
            return std::optional<std::string>();
        at = to + close.size();
        return std::optional<std::string>(plist.substr(from + open.size(), to - from - open.size()));
    };
    std::size_t at = 0;
    // The test is whether a name was found, not whether it has text: an empty <key></key> still
    // counts. Both calls share `at`, so each value is sought after its own key.
    while (const auto name = between(at, "<key>", "</key>")) {
        const auto value = between(at, "<string>", "</string>");
        // A key with no string after it ends the reading; the pairs gathered so far are kept.
        if (!value)
            break;
        entries.emplace_back(*name, *value);
    }
    return entries;
}

Pairs generatedEntries(int64_t count)
{
    std::mt19937 random(static_cast<uint32_t>(count));
    std::vector<uint32_t> colours(count > 0 ? static_cast<std::size_t>(count) : 0);
    if (count == kCorner || count == kSlab) {
        for (uint32_t r = 0; r < 256; ++r)
            for (uint32_t g = 0; g < 256; ++g)
                for (uint32_t b = 0; b < 256; ++b)
                    if (count == kCorner ? r < 100 && g < 100 && b < 100 : r < 16)
                        colours.push_back(r << 16 | g << 8 | b);
        std::shuffle(colours.begin(), colours.end(), random);
        colours.resize(1000000);
    } else if (count == kWholeCube) {
        std::iota(colours.begin(), colours.end(), 0u);
        std::shuffle(colours.begin(), colours.end(), random);
    } else {
        std::uniform_int_distribution<uint32_t> anyColour(0, 0xffffff);
        for (uint32_t& c : colours)
            c = anyColour(random);
    }
    Pairs entries;
    entries.reserve(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto c = static_cast<int32_t>(colours[i]);
        entries.emplace_back("colour" + std::to_string(i), writeColourText(c >> 16, (c >> 8) & 0xff, c & 0xff));
    }
    return entries;
}

const Pairs& entriesOf(int64_t size)
{
    static std::map<int64_t, Pairs> made;
    // try_emplace puts in an empty list only if the size is new, and `added` then says to fill it.
    // An empty real list is therefore remembered too and not read again. References handed out
    // stay valid, as a std::map does not move its elements when others are added.
    auto [it, added] = made.try_emplace(size);
    if (added)
        it->second = size == kShipped ? shippedEntries() : size == kRealList ? realListEntries() : generatedEntries(size);
    return it->second;
}

const ColourTable& tableOf(int64_t size)
{
    static std::map<int64_t, std::unique_ptr<ColourTable>> made;
    auto& table = made[size];
    if (!table)
        table = std::make_unique<ColourTable>(ColourTable::fromEntries(entriesOf(size)));
    return *table;
}

// The table's search with every stage built: not what the searches measure.
const RgbSearch& searchOf(int64_t size)
{
    static std::map<int64_t, std::unique_ptr<RgbSearch>> made;
    auto& search = made[size];
    if (!search) {
        search = std::make_unique<RgbSearch>(tableOf(size));
        if (const ColourGrid* grid = search->grid())
            grid->prepareCellLists();
    }
    return *search;
}

// The table's components packed for a plain pass (a table with a grid keeps none).
const PackedComponents& packedOf(const ColourTable& table)
{
    static std::map<const ColourTable*, std::unique_ptr<PackedComponents>> made;
    // Keyed by address, so the table passed in must live as long as this map. Those from tableOf
    // do.
    auto& packed = made[&table];
    if (!packed) {
        const auto entries = table.entries();
        packed = std::make_unique<PackedComponents>(
            entries.size(), [entries](std::size_t i) { return entries[i].components(); });
    }
    return *packed;
}

// Builds a separate grid from the table's entries, whether or not the table's own index has one.
// It sets no limit on the bytes of candidate lists; callers that want one must set it.
ColourGrid gridOf(const ColourTable& table)
{
    const auto entries = table.entries();
    return ColourGrid(entries.size(), [entries](std::size_t i) { return entries[i].components(); });
}

void setLabel(benchmark::State& state, const RgbSearch& search)
{
    const ColourGrid* grid = search.grid();
    std::string label = std::to_string(search.table().count()) + " entries";
    if (grid) {
        label += ", grid of " + std::to_string(1 << grid->bitsPerAxis()) + "^3";
        const auto [with, cells] = grid->cellsWithLists();
        if (cells > 0)
            label += ", lists in " + std::to_string(with) + " of " + std::to_string(cells) + " cells";
    }
    state.SetLabel(label);
}

// The floor every search is measured against: a table with an answer for
// each of the 2^24 colours (64 MiB), answering the searches' own stream of
// independent random queries.
void lookupTableFloorBench(benchmark::State& state)
{
    static const std::vector<uint32_t> answers = [] {
        std::vector<uint32_t> made(std::size_t {1} << 24);
        std::mt19937 random(99);
        // The values do not matter, since only the reads are timed, but writing them makes the
        // whole array real memory before the loop starts.
        for (uint32_t& a : made)
            a = random();
        return made;
    }();
    const auto& q = queries();
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask works as a remainder because the query count is a power of two: query 2,097,152
        // is query 0 again.
        const Components& c = q[i++ & kQueryMask];
        // Packs the components into one index, red highest: (1, 2, 3) gives 65,536 + 512 + 3 =
        // 66,051. Each must lie within 0 to 255 to stay inside the array, as the shared queries
        // do.
        benchmark::DoNotOptimize(answers[static_cast<std::size_t>(c.red) << 16
            | static_cast<std::size_t>(c.green) << 8 | static_cast<std::size_t>(c.blue)]);
    }
}
BENCHMARK(lookupTableFloorBench);

void nameColourBench(benchmark::State& state)
{
    const ColourTable& table = tableOf(state.range(0));
    if (table.count() == 0) {
        state.SkipWithError("no table (TINTARO_BENCH_NAME_PLIST names the real list)");
        return;
    }
    const auto& q = queries();
    std::size_t i = 0;
    const RgbSearch& search = searchOf(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(nameColour(search, q[i++ & kQueryMask]));
    }
    setLabel(state, searchOf(state.range(0)));
    // What the table and its search structures hold beyond the names' own bytes.
    std::size_t nameBytes = 0;
    for (const ColourTable::Entry& entry : table.entries())
        nameBytes += entry.name().size();
    state.counters["bytes_per_entry"]
        = static_cast<double>(table.memoryBytes() + search.memoryBytes() - nameBytes) / static_cast<double>(table.count());
}

void nameColourOutsideCubeBench(benchmark::State& state)
{
    auto q = queries();
    for (Components& c : q)
        c.red = c.red * 3 - 300;
    std::size_t i = 0;
    const RgbSearch& search = searchOf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(nameColour(search, q[i++ & kQueryMask]));
    setLabel(state, searchOf(state.range(0)));
}

void linearPassBench(benchmark::State& state)
{
    const ColourTable& table = tableOf(state.range(0));
    const auto& q = queries();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(nearestByLinearPass(packedOf(table), q[i++ & kQueryMask]));
    setLabel(state, searchOf(state.range(0)));
}

// What a table's first searches take, before its grid is built: set against
// buildGridBench, it fixes how many of them come before the grid.
void entryPassBench(benchmark::State& state)
{
    const ColourTable& table = tableOf(state.range(0));
    const auto& q = queries();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(nearestByPassOver(table.entries(), q[i++ & kQueryMask]));
    setLabel(state, searchOf(state.range(0)));
}

void gridSearchBench(benchmark::State& state)
{
    const ColourTable& table = tableOf(state.range(0));
    const ColourGrid grid = gridOf(table);
    const auto& q = queries();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.nearestByWalk(q[i++ & kQueryMask]));
    state.SetLabel(std::to_string(table.count()) + " entries, grid of "
        + std::to_string(1 << grid.bitsPerAxis()) + "^3, " + std::to_string(grid.memoryBytes() >> 10) + " KiB");
}

// The grid with its candidate lists built (no byte budget), for any size.
void gridListSearchBench(benchmark::State& state)
{
    const ColourTable& table = tableOf(state.range(0));
    const ColourGrid grid = gridOf(table);
    // Done before the loop, so the searches do not pay for building the lists.
    grid.prepareCellLists();
    const auto& q = queries();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.nearest(q[i++ & kQueryMask]));
    const auto [with, cells] = grid.cellsWithLists();
    state.SetLabel(std::to_string(table.count()) + " entries, lists in " + std::to_string(with) + " of "
        + std::to_string(cells) + " cells, " + std::to_string(grid.memoryBytes()) + " bytes");
}

void nearestEntriesBench(benchmark::State& state)
{
    const RgbSearch& search = searchOf(state.range(0));
    const auto& q = queries();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(nearestEntries(search, q[i++ & kQueryMask], 10));
    setLabel(state, searchOf(state.range(0)));
}

void buildTableBench(benchmark::State& state)
{
    // Fetched before the loop, so generating or reading the entries is not timed.
    const Pairs& entries = entriesOf(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // The build consumes its input, so each iteration needs a fresh copy, made while the clock
        // is stopped.
        Pairs copy = entries;
        state.ResumeTiming();
        ColourTable table = ColourTable::fromEntries(std::move(copy));
        benchmark::DoNotOptimize(table.count());
        state.PauseTiming();
        table = ColourTable();  // freeing is not building
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(entries.size()) + " entries");
}

void buildGridBench(benchmark::State& state)
{
    const ColourTable& table = tableOf(state.range(0));
    for (auto _ : state) {
        const ColourGrid grid = gridOf(table);
        benchmark::DoNotOptimize(grid.distinctColourCount());
    }
    setLabel(state, searchOf(state.range(0)));
}

// The per-cell candidate lists a grid builds once enough searches have come,
// within the byte budget its table gives it.
void buildCellListsBench(benchmark::State& state)
{
    const ColourTable& table = tableOf(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<ColourGrid> grid;
        const auto entries = table.entries();
        grid.emplace(entries.size(), [entries](std::size_t i) { return entries[i].components(); });
        // Within the table's own budget, as its search builds them.
        grid->limitCellListBytes(searchOf(state.range(0)).grid()->cellListBytesLimit());
        state.ResumeTiming();
        grid->prepareCellLists();
        benchmark::DoNotOptimize(grid->hasCellLists());
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    setLabel(state, searchOf(state.range(0)));
}

// The same on a given number of threads (the second argument), as a bulk
// naming builds them up front on every thread it has.
void buildCellListsOnThreadsBench(benchmark::State& state)
{
    const ColourTable& table = tableOf(state.range(0));
    const auto threads = static_cast<unsigned>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<ColourGrid> grid;
        const auto entries = table.entries();
        grid.emplace(entries.size(), [entries](std::size_t i) { return entries[i].components(); });
        grid->limitCellListBytes(searchOf(state.range(0)).grid()->cellListBytesLimit());
        state.ResumeTiming();
        grid->prepareCellLists(threads);
        benchmark::DoNotOptimize(grid->hasCellLists());
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    setLabel(state, searchOf(state.range(0)));
}

// Includes the real list, which may be empty, so a benchmark given these sizes must handle a table
// without entries as nameColourBench does.
void searchSizes(benchmark::internal::Benchmark* b)
{
    for (const int64_t size : {kShipped, int64_t {1000}, int64_t {1566}, int64_t {4096}, int64_t {8192},
             int64_t {30000}, int64_t {31881}, kRealList, int64_t {1000000}, kWholeCube})
        b->Arg(size);
}

// Closely spaced from 200 to 1000 entries. The linear pass, the grid and the grid with lists all
// run at these sizes, so their times can be set side by side to see where one overtakes another.
void crossoverSizes(benchmark::internal::Benchmark* b)
{
    for (const int64_t size : {kShipped, int64_t {200}, int64_t {300}, int64_t {400}, int64_t {500},
             int64_t {700}, int64_t {1000}, int64_t {1566}, int64_t {4096}, int64_t {31881}})
        b->Arg(size);
}

BENCHMARK(nameColourBench)->Apply(searchSizes);
BENCHMARK(nameColourBench)->Arg(kCorner)->Arg(kSlab);
// Every stage built, set against linearPassBench: where the packed pass stops
// beating the best index a table's byte budget allows.
BENCHMARK(nameColourBench)->Apply(crossoverSizes);
BENCHMARK(nameColourOutsideCubeBench)->Arg(kShipped)->Arg(31881)->Arg(kWholeCube);
BENCHMARK(linearPassBench)->Apply(crossoverSizes)->Arg(1000000);
BENCHMARK(entryPassBench)->Arg(4096)->Arg(31881)->Arg(1000000);
BENCHMARK(gridSearchBench)->Apply(crossoverSizes);
BENCHMARK(gridListSearchBench)->Apply(crossoverSizes);
BENCHMARK(nearestEntriesBench)->Arg(kShipped)->Arg(31881)->Arg(1000000)->Arg(kWholeCube);
BENCHMARK(buildTableBench)->Arg(kShipped)->Arg(1000)->Arg(1566)->Arg(30000)->Arg(31881)->Unit(benchmark::kMillisecond);
BENCHMARK(buildTableBench)->Arg(1000000)->Arg(kWholeCube)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(buildCellListsBench)->Arg(kShipped)->Arg(1000)->Arg(4096)->Arg(31881)->Unit(benchmark::kMillisecond);
BENCHMARK(buildCellListsOnThreadsBench)
    ->ArgsProduct({{4096, 31881}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(buildGridBench)->Arg(4096)->Arg(30000)->Arg(31881)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(buildGridBench)->Arg(kWholeCube)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace tintaro::naming
