// A search stage that cannot be built (no memory) must not fail a naming: the
// naming answers from what is built already, and the stage is tried again
// later. This program replaces the global operator new so that a test can
// make every large allocation fail for a while.

#include "naming/search/ColourGrid.h"
#include "naming/search/RgbSearch.h"
#include "naming/search/LinearSearch.h"
#include "naming/search/NearestName.h"
#include "naming/search/SearchPlan.h"
#include "tests/naming/RandomTables.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

namespace {

// Allocations of at least this many bytes fail while it is not SIZE_MAX.
std::atomic<std::size_t> failingFrom {SIZE_MAX};

void* allocate(std::size_t bytes)
{
    if (bytes >= failingFrom.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    if (void* memory = std::malloc(bytes ? bytes : 1))
        return memory;
    throw std::bad_alloc();
}

// Large allocations fail while one lives.
struct LargeAllocationsFail {
    explicit LargeAllocationsFail(std::size_t from) { failingFrom = from; }
    ~LargeAllocationsFail() { failingFrom = SIZE_MAX; }
};

} // namespace

void* operator new(std::size_t bytes) { return allocate(bytes); }
void* operator new[](std::size_t bytes) { return allocate(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    try {
        return allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t bytes, const std::nothrow_t& tag) noexcept { return operator new(bytes, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace tintaro::naming {
namespace {

// More than a grid's first allocation (a key per entry) for the table below,
// less than anything a naming itself makes.
constexpr std::size_t kLarge = 16 * 1024;

class FailedStageTest : public ::testing::Test {
protected:
    std::mt19937 random {31};
    std::vector<Components> colours = testing::randomColours(5000, random);
    ColourTable table = testing::tableOf(colours);
    RgbSearch search {table};
    std::vector<Components> queries = testing::randomColours(4000, random);

    // Names `times` queries, checking the first ones and every 64th after
    // them against one pass.
    void nameAll(std::size_t times)
    {
        const auto entries = table.entries();
        for (std::size_t i = 0; i < times; ++i) {
            const Components query = queries[i % queries.size()];
            const NamingResult result = search.nearest(query);
            if (i >= 100 && i % 64 != 0)
                continue;
            const Candidate expected = nearestByPassOver(entries, query);
            ASSERT_EQ(result.entry, &entries[expected.index]) << testing::describe(query);
            ASSERT_EQ(result.squaredDistance, expected.squaredDistance);
        }
    }
};

TEST_F(FailedStageTest, GridThatCannotBeBuiltIsTriedAgainLater)
{
    const std::size_t plain = search.memoryBytes();
    {
        const LargeAllocationsFail failing(kLarge);
        // Past the passes before the grid: its build fails, every naming answers.
        ASSERT_NO_FATAL_FAILURE(nameAll(3 * plan::kPassesBeforeGrid));
        EXPECT_EQ(search.grid(), nullptr);
    }
    EXPECT_EQ(search.memoryBytes(), plain);
    ASSERT_NO_FATAL_FAILURE(nameAll(2 * plan::kPassesBeforeGrid));
    EXPECT_GT(search.memoryBytes(), plain);  // the grid, built on a later try
}

TEST_F(FailedStageTest, CandidateListsThatCannotBeBuiltAreTriedAgainLater)
{
    const ColourGrid* grid = search.grid();
    ASSERT_NE(grid, nullptr);
    {
        const LargeAllocationsFail failing(kLarge);
        ASSERT_NO_FATAL_FAILURE(nameAll(2 * plan::kSearchesPerColourBeforeLists * colours.size()));
        EXPECT_FALSE(grid->hasCellLists());
        grid->prepareCellLists();  // asked for directly, it fails quietly too
        EXPECT_FALSE(grid->hasCellLists());
    }
    ASSERT_NO_FATAL_FAILURE(nameAll(2 * plan::kSearchesPerColourBeforeLists * colours.size()));
    EXPECT_TRUE(grid->hasCellLists());
}

// A batch told up front while nothing large can be made: its namings answer
// by the passes, and the stages are built once the counts come to them.
TEST_F(FailedStageTest, ABatchPreparedWhileNothingCanBeBuiltIsNamedAndBuildsLater)
{
    const std::size_t plain = search.memoryBytes();
    const std::size_t batch = 2 * plan::kSearchesPerColourForListsUpFront * colours.size();
    {
        const LargeAllocationsFail failing(kLarge);
        search.prepareFor(batch, 4);
        EXPECT_EQ(search.memoryBytes(), plain);
        ASSERT_NO_FATAL_FAILURE(nameAll(100));
    }
    search.prepareFor(batch, 4);
    ASSERT_NE(search.grid(), nullptr);
    EXPECT_TRUE(search.grid()->hasCellLists());
    ASSERT_NO_FATAL_FAILURE(nameAll(1000));
}

// The grid made, its lists not: the batch is named by the walk.
TEST_F(FailedStageTest, ABatchWhoseListsCannotBeBuiltIsNamedByTheWalk)
{
    const ColourGrid* grid = search.grid();
    ASSERT_NE(grid, nullptr);
    {
        const LargeAllocationsFail failing(kLarge);
        search.prepareFor(2 * plan::kSearchesPerColourForListsUpFront * colours.size(), 4);
        EXPECT_FALSE(grid->hasCellLists());
        ASSERT_NO_FATAL_FAILURE(nameAll(1000));
    }
}

// A table large enough for its lists to be made by threads: what a slab
// fails to make on a helper thread fails the build as a whole, and quietly.
TEST(FailedStage, ListsThatFailOnTheirThreadsAreNotKeptAndAreMadeLater)
{
    std::mt19937 random(16);
    const std::vector<Components> colours = testing::randomColours(2 * plan::kThreadsFromColours, random);
    const PackedComponents packed(colours);
    const ColourGrid grid(packed);
    {
        const LargeAllocationsFail failing(kLarge);
        grid.prepareCellLists(8);
        EXPECT_FALSE(grid.hasCellLists());
    }
    grid.prepareCellLists(8);
    ASSERT_TRUE(grid.hasCellLists());
    for (const Components query : testing::randomColours(500, random))
        ASSERT_EQ(grid.nearest(query), nearestByLinearPass(packed, query)) << testing::describe(query);
}

TEST_F(FailedStageTest, RankingAnswersWithoutTheGrid)
{
    const LargeAllocationsFail failing(kLarge);
    const std::vector<RankedEntry> ranking = search.nearestEntries({10, 200, 30}, 5);
    ASSERT_EQ(ranking.size(), 5u);
    const Candidate nearest = nearestByPassOver(table.entries(), {10, 200, 30});
    EXPECT_EQ(ranking.front().entry, &table.entries()[nearest.index]);
    for (std::size_t i = 1; i < ranking.size(); ++i)
        EXPECT_LE(ranking[i - 1].squaredDistance, ranking[i].squaredDistance);
}

} // namespace
} // namespace tintaro::naming
