/*
 * Checks that nearest-colour search gives the same answer however it is carried out: by linear
 * pass, grid walk or candidate lists. Expected values come from slow searches kept here,
 * referenceSearch for queries inside the cube and rankingBySorting for those outside it and for
 * rankings, or else from nearestByLinearPass. An RgbSearch carries state, because the searches it
 * has answered decide when it builds its grid and lists, so tests that depend on a stage start
 * from a new one. To see whether a grid exists they compare memoryBytes() before calling grid(),
 * which can itself build one.
 */
#include "naming/search/NearestName.h"

#include "naming/search/ColourGrid.h"
#include "naming/table/ColourTable.h"
#include "naming/search/RgbSearch.h"
#include "naming/search/LinearSearch.h"
#include "naming/search/PackedComponents.h"
#include "naming/search/SearchPlan.h"
#include "tests/naming/RandomTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace tintaro::naming {
namespace {

using testing::describe;
using testing::tableOf;

constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();

// Tables at and above this size are searched through the grid.
constexpr std::size_t kLargeTable = 5000;

// The ways a large table finds its nearest entry, in the order a table takes
// them: a pass over the entries for its first searches, then the grid walk,
// then the grid's candidate lists.
enum class Search { firstPasses, gridWalk, cellLists };
constexpr Search kEverySearch[] = {Search::firstPasses, Search::gridWalk, Search::cellLists};

std::string describe(Search way)
{
    switch (way) {
    case Search::firstPasses: return "first passes";
    case Search::gridWalk: return "grid walk";
    case Search::cellLists: return "cell lists";
    }
    return "?";
}

// Brings a table nobody has searched yet to the search `way`.
void prepare(const RgbSearch& search, Search way)
{
    // The return has to come before grid() is called: grid() builds the grid of a large table on
    // demand, and that would end the first passes before a query was made.
    if (way == Search::firstPasses)
        return;
    // For the grid walk, the side effect of calling grid() is the whole preparation. A table
    // without a grid gives null and is left to search as it came.
    if (const ColourGrid* grid = search.grid(); grid && way == Search::cellLists)
        grid->prepareCellLists();
}

// Runs `check` on a fresh table of `colours` brought to each way of searching.
template <typename Check>
void forEverySearch(const std::vector<Components>& colours, const Check& check)
{
    for (const Search way : kEverySearch) {
        SCOPED_TRACE(describe(way));
        // Each way gets its own table and search, because an RgbSearch advances through its stages
        // as it is used and would hand them on to the next way.
        const ColourTable table = tableOf(colours);
        const RgbSearch search(table);
        prepare(search, way);
        check(table, search);
    }
}

// The search as first written down: every text read again for every entry,
// a running minimum that starts at 1,000,000, int32 arithmetic throughout.
// Sound for components in 0–255 and tables with a grid spacing of at least 1.
struct ReferenceNaming {
    const ColourTable::Entry* entry = nullptr;
    int32_t squaredDistance = 0;
    int32_t closeness = 0;
    bool selectEnabled = false;
};

// Needs a table with at least one entry, since the spacing divides by a power of the count. Inside
// the cube the largest distance, 3 * 255 * 255 = 195,075, stays under the starting minimum, and
// 100 times it fits in int32.
ReferenceNaming referenceSearch(const ColourTable& table, int32_t red, int32_t green, int32_t blue)
{
    const int32_t count = table.count();
    // The cast drops the fraction: 140 entries give 255 / 5.19 = 49.1, so 49, and a scale of
    // 7,203. The exponent falls just short of a third, which puts the quotient for a cube such as
    // 125 slightly above 51 and not below it, so the cast keeps 51.
    const auto spacing = static_cast<int32_t>(255.0 / std::pow(count, 0.3333333));
    const int32_t scale = 3 * spacing * spacing;
    int32_t minimum = 1000000;
    const ColourTable::Entry* best = nullptr;
    for (const ColourTable::Entry& entry : table.entries()) {
        const std::optional<std::string_view> text = table.objectForKey(entry.name());
        const Components c = readColourText(*text).value();
        const int32_t d = (c.red - red) * (c.red - red) + (c.green - green) * (c.green - green)
            + (c.blue - blue) * (c.blue - blue);
        // The strict comparison keeps the earliest of several equally near entries, which is the
        // tie rule the real searches are held to.
        if (d < minimum) {
            minimum = d;
            best = &entry;
        }
    }
    // The division truncates and nothing is clamped. With 5,000 entries the spacing is 14 and the
    // scale 588, so a distance of 5 gives 100 - 0 = 100 and one of 600 gives 100 - 102 = -2.
    return {best, minimum, 100 - (100 * minimum) / scale, minimum != 0};
}

// Exact for any int32 query: differences in int64, squares and sums in uint64.
uint64_t exactSquaredDistance(Components a, Components b)
{
    // With one colour inside the cube and the other at an end of int32, a difference reaches 2^31
    // + 255, so one square is just over 2^62. Three of them come to just over 3 * 2^62: too much
    // for int64, but below 2^64. Two colours at opposite ends of int32 would overflow, so one
    // argument has to be a table entry.
    uint64_t sum = 0;
    for (const auto& [x, y] : {std::pair {a.red, b.red}, {a.green, b.green}, {a.blue, b.blue}}) {
        const int64_t d = int64_t {x} - int64_t {y};
        sum += static_cast<uint64_t>(d < 0 ? -d : d) * static_cast<uint64_t>(d < 0 ? -d : d);
    }
    return sum;
}

// The pointers lead into `table`, which has to outlive the ranking. Callers that take front() need
// a table that is not empty.
std::vector<RankedEntry> rankingBySorting(const ColourTable& table, Components query)
{
    std::vector<RankedEntry> all;
    for (const ColourTable::Entry& entry : table.entries())
        all.push_back({&entry, exactSquaredDistance(entry.components(), query)});
    // Entries go in by enumeration order and the sort is stable, so equal distances stay in that
    // order. A plain std::sort could swap them and make the expected ranking wrong.
    std::stable_sort(all.begin(), all.end(),
        [](const RankedEntry& a, const RankedEntry& b) { return a.squaredDistance < b.squaredDistance; });
    return all;
}

// Adds four corners to the random colours: {0, 0, 0}, {0, 255, 0}, {255, 255, 255} and {255, 0,
// 255}. It advances `random`, so the order in which a test draws its data matters.
std::vector<Components> queriesFor(std::size_t count, std::mt19937& random)
{
    std::vector<Components> queries = testing::randomColours(count, random);
    for (const int32_t corner : {0, 255}) {
        queries.push_back({corner, corner, corner});
        queries.push_back({corner, 255 - corner, corner});
    }
    return queries;
}

TEST(NameColour, EqualColourIsFullyCloseAndCannotBeSelected)
{
    const ColourTable table = ColourTable::fromEntries({{"Red", "#ff0000"}, {"Orange", "#FF8000"}});
    const NamingResult result = nameColour(table, {255, 128, 0});
    ASSERT_NE(result.entry, nullptr);
    EXPECT_EQ(result.entry->name(), "Orange");
    EXPECT_EQ(result.entry->colourText(), "#FF8000");
    EXPECT_EQ(result.squaredDistance, 0u);
    EXPECT_EQ(result.closeness, 100);
    EXPECT_FALSE(result.selectEnabled);
}

TEST(NameColour, ClosenessOfA140EntryTable)
{
    // One entry near the queries, the rest far off in the white corner.
    std::vector<Components> colours(140, Components {255, 255, 255});
    colours[70] = {100, 100, 100};
    const ColourTable table = tableOf(colours);
    // 140 entries give a spacing of 49 and a scale of 3 * 49 * 49 = 7,203. Distance 1 takes off
    // 100 / 7,203 = 0, distance 100 takes off 10,000 / 7,203 = 1, and distance 500, from 0 + 400 +
    // 100, takes off 50,000 / 7,203 = 6.
    const struct {
        Components query;
        uint64_t squaredDistance;
        int32_t closeness;
    } cases[] = {
        {{100, 100, 100}, 0, 100},
        {{101, 100, 100}, 1, 100},
        {{110, 100, 100}, 100, 99},
        {{100, 80, 110}, 500, 94},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("query " + describe(c.query));
        const NamingResult result = nameColour(table, c.query);
        ASSERT_NE(result.entry, nullptr);
        EXPECT_EQ(result.entry->name(), "c70");
        EXPECT_EQ(result.squaredDistance, c.squaredDistance);
        EXPECT_EQ(result.closeness, c.closeness);
        // Follows the distance and not the closeness: the query at distance 1 has closeness 100
        // and can still be selected.
        EXPECT_EQ(result.selectEnabled, c.squaredDistance != 0);
    }
}

TEST(NameColour, OneEntryIsAlwaysTheResult)
{
    const ColourTable table = ColourTable::fromEntries({{"Black", "#000000"}});
    const NamingResult opposite = nameColour(table, {255, 255, 255});
    ASSERT_NE(opposite.entry, nullptr);
    EXPECT_EQ(opposite.entry->name(), "Black");
    // One entry gives a spacing of 255, so the scale equals the farthest distance in the cube,
    // 195,075, and closeness comes out at exactly 0.
    EXPECT_EQ(opposite.squaredDistance, 3u * 255 * 255);
    EXPECT_EQ(opposite.closeness, 0);
    EXPECT_TRUE(opposite.selectEnabled);
}

TEST(NameColour, EmptyTableNamesNothing)
{
    const ColourTable empty;
    const RgbSearch search(empty);
    for (const Components query : {Components {0, 0, 0}, Components {12, 34, 56}, Components {kLeast, kMost, -1}}) {
        SCOPED_TRACE("query " + describe(query));
        for (const NamingResult& result : {nameColour(empty, query), search.nearest(query)}) {
            // With no entry, closeness is 0 and not the 100 that a distance of 0 would otherwise
            // give. The distance itself is left unchecked.
            EXPECT_EQ(result.entry, nullptr);
            EXPECT_EQ(result.closeness, 0);
            EXPECT_FALSE(result.selectEnabled);
        }
        EXPECT_TRUE(nearestEntries(empty, query, 5).empty());
        EXPECT_TRUE(search.nearestEntries(query, 5).empty());
    }
}

// Two entries equally near the query: the one enumerated first wins, in
// either order, whichever way the table is searched.
TEST(NameColour, TiesGoToTheEntryEnumeratedFirst)
{
    // Each query is equally far from both colours; for the different axes, 5 * 5 = 25 on one side
    // and 3 * 3 + 4 * 4 = 25 on the other.
    const struct {
        const char* what;
        Components first, second, query;
    } cases[] = {
        {"same colour text", {10, 20, 30}, {10, 20, 30}, {10, 20, 30}},
        {"same colour text, off it", {10, 20, 30}, {10, 20, 30}, {13, 16, 30}},
        {"either side of the query", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}},
        {"either side, reversed", {2, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {"different axes", {50, 60, 70}, {53, 61, 70}, {50, 65, 70}},
        {"straddling a cell border", {127, 127, 127}, {129, 129, 129}, {128, 128, 128}},
    };
    for (const std::size_t size : {std::size_t {2}, std::size_t {140}, kLargeTable}) {
        for (const auto& c : cases) {
            // The pair sits at the start, in the middle and at the end: 0, 69 and 138 for 140
            // entries. With two entries all three come to 0, and `at + 1` stays inside the table.
            for (const std::size_t at : {std::size_t {0}, size / 2 - 1, size - 2}) {
                SCOPED_TRACE(std::string(c.what) + ", table of " + std::to_string(size) + ", pair at "
                    + std::to_string(at));
                // The filler is too far off to win: at its closest it is 48,642 from the query
                // {128, 128, 128}, against 3 for the pair.
                std::vector<Components> colours(size, Components {255, 0, 255});
                colours[at] = c.first;
                colours[at + 1] = c.second;
                forEverySearch(colours, [&](const ColourTable& table, const RgbSearch& search) {
                    const NamingResult result = nameColour(search, c.query);
                    ASSERT_NE(result.entry, nullptr);
                    // Compared by address, because two entries of the same colour cannot be told
                    // apart by their components.
                    EXPECT_EQ(result.entry, &table.entries()[at]);
                    EXPECT_EQ(result.squaredDistance, exactSquaredDistance(c.first, c.query));
                });
            }
        }
    }
}

TEST(NameColour, MatchesTheReferencePassOnRandomTables)
{
    std::mt19937 random(20240611);
    const struct {
        std::size_t size;
        std::size_t palette;  // 0: any colour
    } shapes[] = {
        {1, 0}, {2, 0}, {3, 1}, {17, 0}, {140, 0}, {140, 5}, {1000, 0}, {1000, 30},
        {kLargeTable, 0}, {kLargeTable, 7}, {20000, 0}, {20000, 300},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE("table of " + std::to_string(shape.size) + ", palette " + std::to_string(shape.palette));
        const std::vector<Components> colours = testing::randomColours(shape.size, random, shape.palette);
        // referenceSearch parses each entry's text for each query. With 84 queries and three ways,
        // 20,000 entries already take about 5 million parses, so large tables get fewer queries.
        const std::vector<Components> queries = queriesFor(shape.size >= kLargeTable ? 80 : 300, random);
        forEverySearch(colours, [&](const ColourTable& table, const RgbSearch& search) {
            for (const Components query : queries) {
                SCOPED_TRACE("query " + describe(query));
                const ReferenceNaming expected = referenceSearch(table, query.red, query.green, query.blue);
                const NamingResult got = nameColour(search, query);
                ASSERT_EQ(got.entry, expected.entry);
                ASSERT_EQ(got.squaredDistance, static_cast<uint64_t>(expected.squaredDistance));
                ASSERT_EQ(got.closeness, expected.closeness);
                ASSERT_EQ(got.selectEnabled, expected.selectEnabled);
            }
        });
    }
}

TEST(NameColour, MatchesTheReferencePassWhereManyDistancesTie)
{
    std::mt19937 random(77);
    for (const std::size_t size : {std::size_t {60}, std::size_t {600}, kLargeTable}) {
        SCOPED_TRACE("table of " + std::to_string(size));
        const std::vector<Components> colours = testing::latticeColours(size, random, 64);
        forEverySearch(colours, [&](const ColourTable& table, const RgbSearch& search) {
            // Midway between lattice points, and on them.
            for (int32_t r = 0; r <= 255; r += 32)
                for (int32_t g = 0; g <= 255; g += 32)
                    for (int32_t b = 0; b <= 255; b += 32) {
                        // The loops make 8 * 8 * 8 = 512 queries, from 0 to 224 on each axis. A
                        // query midway between lattice points can have several nearest entries,
                        // and enumeration order then decides.
                        const ReferenceNaming expected = referenceSearch(table, r, g, b);
                        const NamingResult got = nameColour(search, {r, g, b});
                        ASSERT_EQ(got.entry, expected.entry) << describe({r, g, b});
                        ASSERT_EQ(got.squaredDistance, static_cast<uint64_t>(expected.squaredDistance));
                    }
        });
    }
}

// The one-pass search keeps distance and index in one 32-bit key for tables
// of up to 2^14 entries: the last index that fits, and the first that does
// not, must both come out whole, ties to the earliest.
TEST(LinearPass, FindsTheLastEntriesOnEitherSideOfTheKeyedSize)
{
    // An index below 2^14 takes 14 bits of the key, which leaves 18 for the distance; the cube's
    // largest, 195,075, is under 2^18 = 262,144. The table of 16,385 has a last index of 16,384,
    // which needs a fifteenth bit.
    for (const std::size_t size : {std::size_t {16383}, std::size_t {16384}, std::size_t {16385}}) {
        SCOPED_TRACE("table of " + std::to_string(size));
        std::vector<Components> colours(size, Components {0, 0, 0});
        colours[size - 1] = {255, 255, 255};
        colours[size - 2] = {255, 255, 254};
        const PackedComponents packed(colours);
        EXPECT_EQ(nearestByLinearPass(packed, {255, 255, 255}), (Candidate {0, static_cast<uint32_t>(size - 1)}));
        EXPECT_EQ(nearestByLinearPass(packed, {255, 255, 253}), (Candidate {1, static_cast<uint32_t>(size - 2)}));
        // Equally near: the earlier of the two.
        colours[size - 2] = {255, 255, 255};
        EXPECT_EQ(nearestByLinearPass(PackedComponents(colours), {250, 255, 255}),
            (Candidate {25, static_cast<uint32_t>(size - 2)}));
        // The black entries are all 1 away, so index 0 has to win over thousands of equals.
        EXPECT_EQ(nearestByLinearPass(packed, {0, 0, 1}), (Candidate {1, 0}));
    }
}

// Out of the cube a running minimum of 1,000,000 could leave no
// entry at all; the search still gives the truly nearest one.
TEST(NameColour, FindsTheNearestEntryForComponentsFarOutsideTheCube)
{
    std::mt19937 random(5);
    // Judged by rankingBySorting, since int32 differences would overflow for the extreme values.
    // Others lie one step outside the cube, and {1912, 127, 0} is at least 1657 * 1657 = 2,745,649
    // from any entry.
    const std::vector<Components> queries = {
        {kLeast, 0, 0}, {kMost, kMost, kMost}, {kLeast, kLeast, kLeast}, {kLeast, kMost, 128},
        {-2000, 0, 0}, {256, 255, 255}, {-1, -1, -1}, {300, -40, 128}, {1912, 127, 0},
    };
    for (const std::size_t size : {std::size_t {1}, std::size_t {2}, std::size_t {140}, kLargeTable}) {
        for (const std::size_t palette : {std::size_t {0}, std::size_t {3}}) {
            SCOPED_TRACE("table of " + std::to_string(size) + ", palette " + std::to_string(palette));
            const std::vector<Components> colours = testing::randomColours(size, random, palette);
            forEverySearch(colours, [&](const ColourTable& table, const RgbSearch& search) {
                for (const Components query : queries) {
                    SCOPED_TRACE("query " + describe(query));
                    const RankedEntry expected = rankingBySorting(table, query).front();
                    const NamingResult got = nameColour(search, query);
                    ASSERT_EQ(got.entry, expected.entry);
                    EXPECT_EQ(got.squaredDistance, expected.squaredDistance);
                    // Only an upper bound is asked of closeness out here. selectEnabled must be
                    // true, because a query outside the cube cannot equal an entry.
                    EXPECT_LE(got.closeness, 100);
                    EXPECT_TRUE(got.selectEnabled);
                }
            });
        }
    }
    // Black's opposite corner is farther than the reference search's start.
    const ColourTable table = ColourTable::fromEntries({{"White", "#ffffff"}, {"Black", "#000000"}});
    // Black is 2000 * 2000 = 4,000,000 away and White 2255 * 2255 + 2 * 255 * 255 = 5,215,075.
    // Neither is under 1,000,000, so referenceSearch would return no entry.
    const NamingResult far = nameColour(table, {-2000, 0, 0});
    ASSERT_NE(far.entry, nullptr);
    EXPECT_EQ(far.entry->name(), "Black");
    EXPECT_EQ(far.squaredDistance, 4000000u);
}

// A large table's first searches take passes over its entries; the grid is
// built only once they have cost about what it costs, and the answers stay
// the reference's all along.
TEST(NameColour, ALargeTableBuildsItsGridOnlyAfterItsFirstSearches)
{
    std::mt19937 random(31);
    const ColourTable table = tableOf(testing::randomColours(kLargeTable, random));
    const RgbSearch search(table);
    const std::vector<Components> queries = queriesFor(2 * plan::kPassesBeforeGrid, random);
    const auto nameAndCheck = [&table, &search](Components query) {
        const ReferenceNaming expected = referenceSearch(table, query.red, query.green, query.blue);
        const NamingResult got = search.nearest(query);
        EXPECT_EQ(got.entry, expected.entry) << describe(query);
        EXPECT_EQ(got.squaredDistance, static_cast<uint64_t>(expected.squaredDistance));
    };
    nameAndCheck(queries[0]);
    // Memory stands in for a look at the grid, because calling grid() would build it. Measuring
    // after one search keeps whatever that search sets up out of the comparison.
    const std::size_t afterOne = search.memoryBytes();
    // Starts at 1 because queries[0] is already done, so kPassesBeforeGrid searches in all have
    // been made when the memory is checked.
    for (std::size_t i = 1; i < plan::kPassesBeforeGrid; ++i)
        nameAndCheck(queries[i]);
    EXPECT_EQ(search.memoryBytes(), afterOne) << "the grid was built before the passes had paid for it";
    for (std::size_t i = plan::kPassesBeforeGrid; i < queries.size(); ++i)
        nameAndCheck(queries[i]);
    EXPECT_GT(search.memoryBytes(), afterOne + kLargeTable) << "no grid after the first passes";
}

// A batch whose size is told before its first search builds what it pays
// for at once, and only that: nothing for a few searches, the grid for a few
// more than its passes, the lists too for many searches a colour.
TEST(NameColour, ABatchToldUpFrontBuildsTheStagesItPaysFor)
{
    std::mt19937 random(32);
    const ColourTable table = tableOf(testing::randomColours(kLargeTable, random));
    // Counted on a throwaway search, since asking a tested one for its grid would build it. The
    // threshold for the lists goes by distinct colours, which can be fewer than the entries.
    const std::size_t distinct = RgbSearch(table).grid()->distinctColourCount();
    const std::vector<Components> queries = queriesFor(50, random);
    const struct {
        std::size_t searches;
        bool grid, lists;
    } batches[] = {
        {0, false, false},
        {plan::kPassesBeforeGrid - 1, false, false},
        {plan::kPassesBeforeGrid, true, false},
        {plan::kSearchesPerColourForListsUpFront * distinct - 1, true, false},
        {plan::kSearchesPerColourForListsUpFront * distinct, true, true},
    };
    for (const auto& batch : batches) {
        for (const unsigned threads : {1u, 4u}) {
            SCOPED_TRACE(std::to_string(batch.searches) + " searches on " + std::to_string(threads) + " threads");
            const RgbSearch search(table);
            const std::size_t plain = search.memoryBytes();
            search.prepareFor(batch.searches, threads);
            EXPECT_EQ(search.memoryBytes() > plain, batch.grid);
            // grid() is asked for only where one is expected and after the memory check, because
            // it would otherwise build what it is meant to find; it does not build the lists.
            if (batch.grid) {
                EXPECT_EQ(search.grid()->hasCellLists(), batch.lists);
            }
            for (const Components query : queries) {
                const ReferenceNaming expected = referenceSearch(table, query.red, query.green, query.blue);
                const NamingResult got = search.nearest(query);
                ASSERT_EQ(got.entry, expected.entry) << describe(query);
                ASSERT_EQ(got.squaredDistance, static_cast<uint64_t>(expected.squaredDistance));
            }
        }
    }
}

// A table too large for the pass alone but small enough that the pass beats
// the grid's walk: passes until its lists pay, then the grid and its lists
// at once. The answers stay the pass's throughout.
TEST(NameColour, AMidSizedTablePassesUntilItsListsPayThenBuildsThemWithItsGrid)
{
    constexpr std::size_t kEntries = 148;
    // Stops the build if the plan's limits move so that 148 no longer falls in the range this test
    // is about; a new kEntries is then needed.
    static_assert(kEntries >= plan::kGridFromCount && kEntries < plan::kPackedPassBelowCount);
    std::mt19937 random(148);
    const std::vector<Components> colours = testing::randomColours(kEntries, random);
    const ColourTable table = tableOf(colours);
    const RgbSearch search(table);
    const PackedComponents packed(colours);
    const std::size_t due = plan::kSearchesPerColourBeforeLists * kEntries;
    const std::vector<Components> queries = testing::randomColours(due + 500, random);
    const auto nameAndCheck = [&](Components query) {
        const Candidate expected = nearestByLinearPass(packed, query);
        const NamingResult got = search.nearest(query);
        // Works because tableOf keeps the order of `colours`, so an index into the packed
        // components is also an index into entries().
        ASSERT_EQ(got.entry, &table.entries()[expected.index]) << describe(query);
        ASSERT_EQ(got.squaredDistance, expected.squaredDistance);
    };
    const std::size_t plain = search.memoryBytes();
    // Exactly `due` searches run before the memory check, and the 500 after it go past the
    // threshold. An ASSERT in the lambda leaves only the lambda, so ASSERT_NO_FATAL_FAILURE is
    // what stops the loop.
    for (std::size_t i = 0; i < due; ++i)
        ASSERT_NO_FATAL_FAILURE(nameAndCheck(queries[i]));
    EXPECT_EQ(search.memoryBytes(), plain) << "a stage was built before the lists had paid for it";
    for (std::size_t i = due; i < queries.size(); ++i)
        ASSERT_NO_FATAL_FAILURE(nameAndCheck(queries[i]));
    EXPECT_GT(search.memoryBytes(), plain) << "no grid once the lists had paid";
    const ColourGrid* grid = search.grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->hasCellLists()) << "the grid came without its lists";
}

// A mid-sized table told of a batch builds nothing until its lists pay, as
// its counts would: a batch of a few searches an entry keeps the packed pass.
TEST(NameColour, AMidSizedTableToldUpFrontBuildsItsGridOnlyWithItsLists)
{
    constexpr std::size_t kEntries = 148;
    static_assert(kEntries >= plan::kGridFromCount && kEntries < plan::kPackedPassBelowCount);
    std::mt19937 random(149);
    const ColourTable table = tableOf(testing::randomColours(kEntries, random));
    const std::size_t due = plan::kSearchesPerColourForListsUpFront * kEntries;
    const std::vector<Components> queries = queriesFor(50, random);
    // kPassesBeforeGrid searches give a large table its grid but must build nothing here. The
    // threshold for the lists is tried one search short and exactly.
    const struct {
        std::size_t searches;
        bool built;
    } batches[] = {
        {plan::kPassesBeforeGrid, false},
        {due - 1, false},
        {due, true},
    };
    for (const auto& batch : batches) {
        SCOPED_TRACE(std::to_string(batch.searches) + " searches");
        const RgbSearch search(table);
        const std::size_t plain = search.memoryBytes();
        search.prepareFor(batch.searches, 4);
        EXPECT_EQ(search.memoryBytes() > plain, batch.built);
        if (batch.built) {
            ASSERT_NE(search.grid(), nullptr);
            EXPECT_TRUE(search.grid()->hasCellLists()) << "the grid came without its lists";
        }
        for (const Components query : queries) {
            const ReferenceNaming expected = referenceSearch(table, query.red, query.green, query.blue);
            const NamingResult got = search.nearest(query);
            ASSERT_EQ(got.entry, expected.entry) << describe(query);
            ASSERT_EQ(got.squaredDistance, static_cast<uint64_t>(expected.squaredDistance));
        }
    }
}

// Threads naming colours from the first search on: partway, one of them
// builds the candidate lists while the others keep walking the grid. Every
// answer, before, during and after, is the one pass's.
TEST(NameColour, ThreadsSearchingWhileTheListsAreBuiltGetTheOnePassAnswers)
{
    std::mt19937 random(77);
    const std::vector<Components> colours = testing::randomColours(3000, random);
    const ColourTable table = tableOf(colours);
    const RgbSearch search(table);
    const PackedComponents packed(colours);
    const std::vector<Components> queries = testing::randomColours(2000, random);
    std::vector<Candidate> expected;
    for (const Components query : queries)
        expected.push_back(nearestByLinearPass(packed, query));

    // The threads only count mismatches; the assertion is made once, on the main thread, after
    // they have joined.
    std::atomic<int> wrong {0};
    std::vector<std::thread> threads;
    // Eight times the searches a colour that start the build, in all: the
    // four threads' counts may overwrite each other's.
    const std::size_t rounds = 8 * plan::kSearchesPerColourBeforeLists * colours.size() / (4 * queries.size()) + 1;
    for (std::size_t t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (std::size_t round = 0; round < rounds; ++round)
                for (std::size_t i = 0; i < queries.size(); ++i) {
                    // Staggers the threads, which start at queries 0, 500, 1,000 and 1,500, so
                    // that they tend to look up different colours at once.
                    const std::size_t q = (i + t * 500) % queries.size();
                    const NamingResult named = search.nearest(queries[q]);
                    if (named.entry != &table.entries()[expected[q].index]
                        || named.squaredDistance != expected[q].squaredDistance)
                        ++wrong;
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    ASSERT_NE(search.grid(), nullptr);
    // grid() does not add lists, so finding them shows that the searches themselves set off the
    // build.
    EXPECT_TRUE(search.grid()->hasCellLists());
}

TEST(NearestEntries, RanksLikeAStableSortOfEveryEntry)
{
    std::mt19937 random(99);
    const struct {
        std::size_t size;
        std::size_t palette;
    } shapes[] = {{1, 0}, {10, 0}, {140, 4}, {1000, 0}, {kLargeTable, 0}, {kLargeTable, 40}, {30000, 0}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE("table of " + std::to_string(shape.size) + ", palette " + std::to_string(shape.palette));
        const ColourTable table = tableOf(testing::randomColours(shape.size, random, shape.palette));
        const RgbSearch search(table);
        std::vector<Components> queries = queriesFor(6, random);
        queries.push_back({kLeast, 500, -3});
        for (const Components query : queries) {
            const std::vector<RankedEntry> all = rankingBySorting(table, query);
            // The counts include none, the whole table and more than it holds. The largest size_t
            // catches code that uses n before cutting it to the table's size: n + 1 would wrap to
            // 0.
            for (const std::size_t n : {std::size_t {0}, std::size_t {1}, std::size_t {3}, std::size_t {25},
                     shape.size / 2, shape.size, shape.size + 7, std::numeric_limits<std::size_t>::max()}) {
                SCOPED_TRACE("query " + describe(query) + ", n " + std::to_string(n));
                for (const auto& got : {nearestEntries(search, query, n), nearestEntries(table, query, n)}) {
                    // Has to be fatal: the loop below indexes `all`, which has shape.size
                    // elements, by positions in `got`.
                    ASSERT_EQ(got.size(), std::min(n, shape.size));
                    for (std::size_t i = 0; i < got.size(); ++i) {
                        ASSERT_EQ(got[i].entry, all[i].entry) << "rank " << i;
                        ASSERT_EQ(got[i].squaredDistance, all[i].squaredDistance) << "rank " << i;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace tintaro::naming
