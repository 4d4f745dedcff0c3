// The grid must give exactly what one pass over the table gives, tie-break
// included, for any table and any query.

#include "naming/search/ColourGrid.h"
#include "naming/search/LinearSearch.h"
#include "naming/search/NearestSet.h"
#include "naming/search/PackedComponents.h"
#include "naming/search/SearchPlan.h"
#include "tests/naming/RandomTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tintaro::naming {
namespace {

using testing::describe;

constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();

const std::vector<Components> kFarQueries = {
    {kLeast, 0, 0}, {kMost, kMost, kMost}, {kLeast, kLeast, kLeast}, {kLeast, kMost, 128},
    {-1, 128, 256}, {-300, -300, 700}, {128, 128, -1},
};

std::string traceOf(const PackedComponents& packed, const ColourGrid& grid)
{
    return std::to_string(packed.count()) + " entries, " + std::to_string(grid.distinctColourCount())
        + " colours, " + std::to_string(grid.bitsPerAxis()) + " bits per axis";
}

std::vector<Candidate> rankedBy(const auto& rank, std::size_t n)
{
    NearestSet nearest(n);
    rank(nearest);
    return nearest.takeSorted();
}

// Checks the grid walk and then, once they are built, the per-cell candidate
// lists (tables with too many colours keep the walk).
void expectSameAsLinearPass(const PackedComponents& packed, const ColourGrid& grid, const std::vector<Components>& queries)
{
    const auto check = [&] {
        for (const Components query : queries) {
            SCOPED_TRACE("query " + describe(query));
            ASSERT_EQ(grid.nearest(query), nearestByLinearPass(packed, query));
            for (const std::size_t n : {std::size_t {2}, std::size_t {9}}) {
                SCOPED_TRACE("ranking of " + std::to_string(n));
                ASSERT_EQ(rankedBy([&](NearestSet& s) { grid.rank(query, s); }, n),
                    rankedBy([&](NearestSet& s) { rankByLinearPass(packed, query, s); }, n));
            }
        }
    };
    {
        SCOPED_TRACE("first searches");
        check();
    }
    grid.prepareCellLists();
    SCOPED_TRACE(grid.hasCellLists() ? "candidate lists" : "grid walk, no candidate lists");
    check();
}

struct GridCase {
    const char* what;
    std::size_t size;
    std::size_t palette;  // 0: any colour
};

void PrintTo(const GridCase& c, std::ostream* out) { *out << c.what; }

class ColourGridAgainstLinearPass : public ::testing::TestWithParam<GridCase> {};

TEST_P(ColourGridAgainstLinearPass, GivesTheSameEntries)
{
    const GridCase& c = GetParam();
    std::mt19937 random(static_cast<uint32_t>(c.size * 31 + c.palette));
    const PackedComponents packed(testing::randomColours(c.size, random, c.palette));
    const ColourGrid grid(packed);
    SCOPED_TRACE(traceOf(packed, grid));
    // Fewer queries where each linear pass costs more.
    const std::size_t queryCount = std::clamp<std::size_t>(5000000 / (c.size + 1000), 12, 2000);
    std::vector<Components> queries = testing::randomColours(queryCount, random);
    queries.insert(queries.end(), kFarQueries.begin(), kFarQueries.end());
    expectSameAsLinearPass(packed, grid, queries);
}

INSTANTIATE_TEST_SUITE_P(RandomTables, ColourGridAgainstLinearPass,
    ::testing::Values(GridCase {"empty", 0, 0}, GridCase {"one", 1, 0}, GridCase {"two", 2, 0},
        GridCase {"small", 50, 0}, GridCase {"shipped size", 140, 0}, GridCase {"thousand", 1000, 0},
        GridCase {"medium", 9000, 0}, GridCase {"medium, repeated colours", 9000, 20},
        GridCase {"every entry one colour", 3000, 1}, GridCase {"large", 40000, 0},
        GridCase {"large, repeated colours", 40000, 700}, GridCase {"larger", 300000, 0},
        GridCase {"million", 1100000, 0}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

TEST(ColourGrid, BreaksTiesLikeTheLinearPass)
{
    std::mt19937 random(3);
    std::vector<Components> queries;
    for (int32_t r = 0; r <= 255; r += 32)
        for (int32_t g = 0; g <= 255; g += 32)
            for (int32_t b = 0; b <= 255; b += 32)
                queries.push_back({r, g, b});
    for (const std::size_t size : {std::size_t {30}, std::size_t {700}, std::size_t {6000}}) {
        for (const int32_t step : {64, 85, 16}) {
            SCOPED_TRACE("lattice step " + std::to_string(step));
            const PackedComponents packed(testing::latticeColours(size, random, step));
            const ColourGrid grid(packed);
            SCOPED_TRACE(traceOf(packed, grid));
            expectSameAsLinearPass(packed, grid, queries);
        }
    }
}

// Colours on lattices that straddle the candidate cells (four values wide),
// each given twice in shuffled order, so that queries all over a corner of
// the cube sit at equal distances from entries in different cells and only
// the enumeration order decides. Every query of the corner is tried.
TEST(ColourGrid, BreaksTiesAtCellBoundariesLikeTheLinearPass)
{
    std::mt19937 random(41);
    struct Lattice {
        int32_t step, offset, extent;  // colours and queries in [0, extent) on each axis
    };
    for (const Lattice lattice : {Lattice {4, 1, 40}, Lattice {4, 2, 40}, Lattice {3, 0, 40}, Lattice {6, 3, 48},
             Lattice {8, 4, 64}, Lattice {16, 0, 96}, Lattice {12, 2, 96}, Lattice {10, 5, 80}}) {
        SCOPED_TRACE("lattice step " + std::to_string(lattice.step) + " from " + std::to_string(lattice.offset));
        std::vector<Components> colours;
        for (int32_t r = lattice.offset; r < lattice.extent; r += lattice.step)
            for (int32_t g = lattice.offset; g < lattice.extent; g += lattice.step)
                for (int32_t b = lattice.offset; b < lattice.extent; b += lattice.step)
                    colours.push_back({r, g, b});
        colours.insert(colours.end(), colours.begin(), colours.end());
        std::shuffle(colours.begin(), colours.end(), random);
        // Beyond the lattice, so the grid is used and far cells see it from afar.
        colours.push_back({255, 255, 255});
        colours.push_back({200, 40, 40});
        const PackedComponents packed(colours);
        const ColourGrid grid(packed);
        grid.prepareCellLists();
        ASSERT_TRUE(grid.hasCellLists());
        SCOPED_TRACE(traceOf(packed, grid));
        for (int32_t r = 0; r < lattice.extent; ++r)
            for (int32_t g = 0; g < lattice.extent; ++g)
                for (int32_t b = 0; b < lattice.extent; ++b) {
                    const Components query {r, g, b};
                    const Candidate expected = nearestByLinearPass(packed, query);
                    const Candidate found = grid.nearest(query);
                    if (found != expected)
                        FAIL() << "query " << describe(query) << ": entry " << found.index << " at "
                               << found.squaredDistance << ", expected " << expected.index << " at "
                               << expected.squaredDistance;
                }
    }
}

// Candidate lists cut to a byte budget: a coarser level, or the shorter lists
// of a level with the other cells left to the grid walk. Whatever is kept,
// the answers are the linear pass's, and the lists hold no more than allowed.
TEST(ColourGrid, ListsCutToAByteBudgetGiveTheSameEntries)
{
    std::mt19937 random(57);
    struct Table {
        const char* what;
        std::vector<Components> colours;
    };
    std::vector<Components> ties;
    for (int32_t r = 2; r < 40; r += 4)
        for (int32_t g = 2; g < 40; g += 4)
            for (int32_t b = 2; b < 40; b += 4)
                ties.push_back({r, g, b});
    ties.insert(ties.end(), ties.begin(), ties.end());
    std::shuffle(ties.begin(), ties.end(), random);
    ties.push_back({255, 255, 255});
    const std::vector<Table> tables = {
        {"thousand", testing::randomColours(1000, random)},
        {"repeated colours", testing::randomColours(9000, random, 20 * 9000 / 700)},
        {"ties at cell boundaries", ties},
        {"large", testing::randomColours(30000, random)},
    };
    std::vector<Components> queries = testing::randomColours(500, random);
    for (int32_t r = 0; r < 40; r += 4)
        for (int32_t g = 1; g < 40; g += 4)
            for (int32_t b = 0; b < 40; b += 2)
                queries.push_back({r, g, b});
    queries.insert(queries.end(), kFarQueries.begin(), kFarQueries.end());

    bool someCellsLeftToTheWalk = false;
    for (const Table& table : tables) {
        const PackedComponents packed(table.colours);
        // The lists serve only the nearest entry (a ranking always walks).
        std::vector<Candidate> expected;
        for (const Components query : queries)
            expected.push_back(nearestByLinearPass(packed, query));
        for (const std::size_t budget : {std::size_t {0}, std::size_t {1} << 10, std::size_t {16} << 10,
                 8 * table.colours.size(), 24 * table.colours.size(), std::size_t {1} << 20}) {
            SCOPED_TRACE(std::string(table.what) + ", lists within " + std::to_string(budget) + " bytes");
            ColourGrid grid(packed);
            grid.limitCellListBytes(budget);
            const std::size_t before = grid.memoryBytes();
            grid.prepareCellLists();
            ASSERT_TRUE(grid.hasCellLists());
            for (std::size_t q = 0; q < queries.size(); ++q)
                ASSERT_EQ(grid.nearest(queries[q]), expected[q]) << "query " << describe(queries[q]);
            EXPECT_LE(grid.memoryBytes() - before, budget);
            const auto [with, cells] = grid.cellsWithLists();
            if (budget == 0) {
                EXPECT_EQ(with, 0u);
            }
            someCellsLeftToTheWalk = someCellsLeftToTheWalk || (with > 0 && with < cells);
        }
    }
    EXPECT_TRUE(someCellsLeftToTheWalk);
}

// Every entry crowded into one corner: queries across the cube must reach it
// through many empty cells, and stop once nothing nearer can remain.
// A large table's candidate lists are made in slabs of cells side by side,
// runs in cell order, and joined: the cells either side of the slabs'
// borders (among them red 64, 128 and 192) must answer as the one pass does.
TEST(ColourGrid, ListsMadeInSlabsAgreeOnEitherSideOfEverySlabBorder)
{
    std::mt19937 random(64128192);
    const PackedComponents packed(testing::randomColours(20000, random));
    const ColourGrid grid(packed);
    grid.prepareCellLists();
    ASSERT_TRUE(grid.hasCellLists());
    for (const int32_t red : {63, 64, 127, 128, 191, 192})
        for (int32_t green = 0; green <= 255; green += 8)
            for (int32_t blue = 3; blue <= 255; blue += 8) {
                const Components query {red, green, blue};
                ASSERT_EQ(grid.nearest(query), nearestByLinearPass(packed, query)) << describe(query);
            }
}

// However many threads share the lists' build, each taking slabs of cells in
// turn, the lists joined are the same, cell for cell: as much memory, and
// the one pass's answers on either side of the slabs' borders.
TEST(ColourGrid, ListsMadeOnAnyNumberOfThreadsAreTheSame)
{
    std::mt19937 random(8128);
    const PackedComponents packed(testing::randomColours(2 * plan::kThreadsFromColours, random));
    std::vector<Components> queries = testing::randomColours(3000, random);
    for (int32_t red = 0; red <= 255; red += 8)
        for (int32_t green = 7; green <= 255; green += 8)
            queries.push_back({red, green, (red * 7 + green) & 255});
    std::vector<Candidate> expected;
    for (const Components query : queries)
        expected.push_back(nearestByLinearPass(packed, query));
    std::size_t oneThreadBytes = 0;
    for (const unsigned threads : {1u, 2u, 3u, 8u, 13u, 64u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const ColourGrid grid(packed);
        grid.prepareCellLists(threads);
        ASSERT_TRUE(grid.hasCellLists());
        if (threads == 1)
            oneThreadBytes = grid.memoryBytes();
        EXPECT_EQ(grid.memoryBytes(), oneThreadBytes);
        for (std::size_t q = 0; q < queries.size(); ++q)
            ASSERT_EQ(grid.nearest(queries[q]), expected[q]) << describe(queries[q]);
    }
}

TEST(ColourGrid, ReachesAFarCluster)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> nearBlack(0, 12);
    std::vector<Components> colours(50000);
    for (Components& c : colours)
        c = {nearBlack(random), nearBlack(random), nearBlack(random)};
    colours.push_back({255, 255, 255});
    const PackedComponents packed(colours);
    const ColourGrid grid(packed);
    SCOPED_TRACE(traceOf(packed, grid));
    std::vector<Components> queries = testing::randomColours(300, random);
    queries.insert(queries.end(), kFarQueries.begin(), kFarQueries.end());
    expectSameAsLinearPass(packed, grid, queries);
}

// Tables whose colours fill only part of the cube: the walk keeps to the
// box that holds them, and must still reach the nearest from anywhere,
// inside the box, beside it and beyond the cube.
TEST(ColourGrid, SearchesClusteredTablesFromEverywhere)
{
    struct Cluster {
        const char* what;
        Components low, high;  // the box colours are drawn from
        std::size_t count;
    };
    const Cluster clusters[] = {
        {"corner", {0, 0, 0}, {99, 99, 99}, 60000},
        {"thin slab of red", {0, 0, 0}, {15, 255, 255}, 60000},
        {"slab of blue at the top", {0, 0, 250}, {255, 255, 255}, 30000},
        {"small box off the middle", {140, 30, 200}, {150, 41, 209}, 900},
        {"one grey line", {128, 0, 128}, {128, 255, 128}, 256},
    };
    std::mt19937 random(17);
    for (const Cluster& cluster : clusters) {
        SCOPED_TRACE(cluster.what);
        const auto within = [&random](int32_t low, int32_t high) {
            return std::uniform_int_distribution<int32_t>(low, high)(random);
        };
        std::vector<Components> colours(cluster.count);
        for (Components& c : colours)
            c = {within(cluster.low.red, cluster.high.red), within(cluster.low.green, cluster.high.green),
                within(cluster.low.blue, cluster.high.blue)};
        const PackedComponents packed(colours);
        const ColourGrid grid(packed);
        SCOPED_TRACE(traceOf(packed, grid));
        std::vector<Components> queries = testing::randomColours(400, random);
        for (int k = 0; k < 100; ++k)  // near the box, on either side of its faces
            queries.push_back({within(cluster.low.red - 3, cluster.high.red + 3),
                within(cluster.low.green - 3, cluster.high.green + 3), within(cluster.low.blue - 3, cluster.high.blue + 3)});
        queries.insert(queries.end(), kFarQueries.begin(), kFarQueries.end());
        expectSameAsLinearPass(packed, grid, queries);
    }
}

// Every 24-bit colour once, in scrambled order: each query in the cube finds
// its own colour, and one outside finds the nearest point of the cube.
TEST(ColourGrid, FindsEachColourOfTheWholeCube)
{
    // Entry i holds colour i * kScramble mod 2^24, a bijection since the
    // multiplier is odd; its inverse gives each colour's place.
    constexpr uint32_t kWhole = 1u << 24;
    constexpr uint32_t kScramble = 0x9e3779u;
    uint32_t inverse = 1;
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - kScramble * inverse;  // Newton's step doubles the correct low bits
    ASSERT_EQ((kScramble * inverse) % kWhole, 1u);
    const auto colourAt = [&](uint32_t i) { return (i * kScramble) % kWhole; };
    const auto positionOf = [&](uint32_t rgb) { return (rgb * inverse) % kWhole; };
    const auto colourOf = [](uint32_t rgb) {
        return Components {static_cast<int32_t>(rgb >> 16), static_cast<int32_t>((rgb >> 8) & 0xff),
            static_cast<int32_t>(rgb & 0xff)};
    };
    const PackedComponents packed(kWhole, [&](std::size_t i) { return colourOf(colourAt(static_cast<uint32_t>(i))); });
    const ColourGrid grid(packed);
    SCOPED_TRACE(traceOf(packed, grid));
    ASSERT_EQ(grid.distinctColourCount(), kWhole);

    std::mt19937 random(24);
    std::uniform_int_distribution<uint32_t> anyColour(0, 0xffffff);
    for (int i = 0; i < 3000; ++i) {
        const uint32_t rgb = anyColour(random);
        SCOPED_TRACE("query " + describe(colourOf(rgb)));
        ASSERT_EQ(grid.nearest(colourOf(rgb)), (Candidate {0, positionOf(rgb)}));
    }
    for (const Components query : kFarQueries) {
        SCOPED_TRACE("query " + describe(query));
        const Components inCube {std::clamp(query.red, 0, 255), std::clamp(query.green, 0, 255), std::clamp(query.blue, 0, 255)};
        const uint32_t rgb = static_cast<uint32_t>(inCube.red << 16 | inCube.green << 8 | inCube.blue);
        const Candidate nearest = grid.nearest(query);
        EXPECT_EQ(nearest.index, positionOf(rgb));
    }
    // One full comparison, rankings included, where one pass is slow.
    expectSameAsLinearPass(packed, grid, {{128, 64, 200}});
}

} // namespace
} // namespace tintaro::naming
