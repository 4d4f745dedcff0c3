/*
 * Holds PerceptualSearch to a brute-force ranking that measures the query against every table
 * entry, for the Oklab and CIEDE2000 metrics. The parameterised tests build a ColourTable,
 * construct a search over it and compare the entry address and the exact distance with the
 * reference, so the table has to outlive the results. Plain tests at the end cover a colour on
 * which RGB disagrees with both metrics, and the names of the metrics.
 */
#include "naming/perceptual/PerceptualSearch.h"

#include "naming/search/NearestName.h"
#include "naming/perceptual/PerceptualColour.h"
#include "tests/naming/RandomTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace tintaro::naming {
namespace {

using testing::describe;
using testing::latticeColours;
using testing::randomColours;
using testing::tableOf;

// The key is a squared distance for Oklab but a plain delta E for CIEDE2000, so keys compare only
// within one metric.
struct PlainMatch {
    double key;
    std::size_t index;
    friend bool operator<(const PlainMatch& x, const PlainMatch& y)
    {
        // Falling back to the index makes the order total: {0.5, 3} sorts before {0.5, 7}.
        return x.key != y.key ? x.key < y.key : x.index < y.index;
    }
};

// The reference: every entry measured, nearest first, ties in table order.
std::vector<PlainMatch> plainRanking(const ColourTable& table, ColourMetric metric, Components query)
{
    std::vector<PlainMatch> all;
    const auto entries = table.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The tests compare distances with EXPECT_EQ, so this arithmetic, argument order included,
        // must give the same double as the search, not just a close one.
        const double key = metric == ColourMetric::Oklab
            ? squaredOklabDistance(oklabFromSrgb(entries[i].components()), oklabFromSrgb(query))
            : deltaE2000(cieLabFromSrgb(query), cieLabFromSrgb(entries[i].components()));
        all.push_back({key, i});
    }
    std::stable_sort(all.begin(), all.end());
    return all;
}

double distanceOf(ColourMetric metric, double key)
{
    // Squares rank like their roots, so the root is taken only when a distance is compared: a key
    // of 0.0009 is a distance of 0.03.
    return metric == ColourMetric::Oklab ? std::sqrt(key) : key;
}

struct TableCase {
    const char* what;
    std::vector<Components> colours;
};

std::vector<TableCase> tableCases()
{
    // One generator feeds the cases in turn, so adding or moving a random case changes the colours
    // of those after it.
    std::mt19937 random(20260218);
    std::vector<TableCase> cases;
    cases.push_back({"one entry", randomColours(1, random)});
    cases.push_back({"140 random", randomColours(140, random)});
    cases.push_back({"3000 random", randomColours(3000, random)});
    cases.push_back({"2000 from a palette of 40", randomColours(2000, random, 40)});
    // Step 51 leaves the values 0, 51, ... 255, six per component and 216 colours in all, so 1500
    // entries must also repeat colours.
    cases.push_back({"1500 on a lattice of 51", latticeColours(1500, random, 51)});
    cases.push_back({"greys and one colour", {{10, 10, 10}, {200, 200, 200}, {10, 10, 10}, {255, 0, 0}, {128, 128, 128}}});
    // Every query ties across all 600 entries, so the ranking must be plain table order.
    cases.push_back({"one colour 600 times", std::vector<Components>(600, Components {30, 60, 90})});
    return cases;
}

// The stride through the table's own colours takes at most 50 of them: 3000 entries give a step of
// 61 and 50 queries, while five entries give a step of 1 and all five.
std::vector<Components> queriesFor(const std::vector<Components>& colours, std::mt19937& random)
{
    std::vector<Components> queries = randomColours(300, random);
    // Components outside 0-255 follow the formulas, far outside the grid.
    for (const Components far : {Components {-40, 300, 128}, Components {1000, -1000, 0}, Components {256, 256, 256}})
        queries.push_back(far);
    // The table's own colours (distance 0, often shared) and the cube's corners.
    for (std::size_t i = 0; i < colours.size(); i += 1 + colours.size() / 50)
        queries.push_back(colours[i]);
    for (const int32_t r : {0, 255})
        for (const int32_t g : {0, 255})
            for (const int32_t b : {0, 255})
                queries.push_back({r, g, b});
    return queries;
}

// plainRanking treats whatever is not Oklab as CIEDE2000, so running these tests for Rgb would
// need a branch there first.
class PerceptualSearchTest : public ::testing::TestWithParam<ColourMetric> {};

TEST_P(PerceptualSearchTest, NearestIsThePlainPassAnswer)
{
    const ColourMetric metric = GetParam();
    std::mt19937 random(7);
    for (const TableCase& c : tableCases()) {
        const ColourTable table = tableOf(c.colours);
        const PerceptualSearch search(table, metric);
        for (const Components query : queriesFor(c.colours, random)) {
            // front() needs a non-empty ranking; each table case has at least one colour.
            const PlainMatch expected = plainRanking(table, metric, query).front();
            const PerceptualMatch found = search.nearest(query);
            ASSERT_NE(found.entry, nullptr) << c.what;
            // Comparing addresses rather than colours catches a wrong choice among entries that
            // share a colour.
            EXPECT_EQ(found.entry, &table.entries()[expected.index]) << c.what << ", query " << describe(query);
            EXPECT_EQ(found.distance, distanceOf(metric, expected.key)) << c.what << ", query " << describe(query);
        }
    }
}

TEST_P(PerceptualSearchTest, RankingIsThePlainPassOrder)
{
    const ColourMetric metric = GetParam();
    std::mt19937 random(11);
    for (const TableCase& c : tableCases()) {
        const ColourTable table = tableOf(c.colours);
        const PerceptualSearch search(table, metric);
        const std::vector<Components> queries = queriesFor(c.colours, random);
        for (std::size_t q = 0; q < queries.size(); q += 7) {
            const std::vector<PlainMatch> expected = plainRanking(table, metric, queries[q]);
            // The last size asks for more than the table holds, and the result must then stop at
            // the table's size.
            for (const std::size_t n : {std::size_t {1}, std::size_t {5}, std::size_t {60}, expected.size() + 3}) {
                const std::vector<PerceptualMatch> found = search.nearestEntries(queries[q], n);
                ASSERT_EQ(found.size(), std::min(n, expected.size())) << c.what;
                for (std::size_t i = 0; i < found.size(); ++i) {
                    EXPECT_EQ(found[i].entry, &table.entries()[expected[i].index])
                        << c.what << ", query " << describe(queries[q]) << ", top " << n << ", rank " << i + 1;
                    EXPECT_EQ(found[i].distance, distanceOf(metric, expected[i].key)) << c.what << ", rank " << i + 1;
                }
            }
        }
    }
}

TEST_P(PerceptualSearchTest, EqualColoursGoToTheFirstInTableOrder)
{
    const ColourTable table = ColourTable::fromEntries(
        {{"Far", "#000000"}, {"First", "#336699"}, {"Second", "#336699"}, {"Third", "#336699"}});
    const PerceptualSearch search(table, GetParam());
    EXPECT_EQ(search.nearest({0x33, 0x66, 0x99}).entry->name(), "First");
    // One step off in red, the three equal entries still tie, now at a distance above zero.
    EXPECT_EQ(search.nearest({0x34, 0x66, 0x99}).entry->name(), "First");
    const std::vector<PerceptualMatch> top = search.nearestEntries({0x33, 0x66, 0x99}, 3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].entry->name(), "First");
    EXPECT_EQ(top[1].entry->name(), "Second");
    EXPECT_EQ(top[2].entry->name(), "Third");
    EXPECT_EQ(top[0].distance, 0.0);
}

TEST_P(PerceptualSearchTest, AnEmptyTableHasNoNearestEntry)
{
    const ColourTable table;
    const PerceptualSearch search(table, GetParam());
    EXPECT_EQ(search.nearest({1, 2, 3}).entry, nullptr);
    EXPECT_TRUE(search.nearestEntries({1, 2, 3}, 4).empty());
}

// The metric's name becomes part of the test name, where GoogleTest accepts only letters, digits
// and underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(Metrics, PerceptualSearchTest,
    ::testing::Values(ColourMetric::Oklab, ColourMetric::Ciede2000),
    [](const ::testing::TestParamInfo<ColourMetric>& info) { return std::string(nameOfMetric(info.param)); });

TEST(PerceptualSearch, MetricsDisagreeWhereTheEyeDoes)
{
    // Against a dark blue, RGB finds the dark grey nearer (squared distance
    // 2,700 against 3,600), while both perceptual metrics find the blue of
    // the same hue nearer.
    const ColourTable table = ColourTable::fromEntries({{"Grey", "#1e1e1e"}, {"Blue", "#000078"}});
    const Components darkBlue {0, 0, 0x3c};
    // If RGB did not pick the grey there would be no disagreement to show, so the test stops here.
    ASSERT_EQ(nameColour(table, darkBlue).entry->name(), "Grey");
    EXPECT_EQ(PerceptualSearch(table, ColourMetric::Oklab).nearest(darkBlue).entry->name(), "Blue");
    EXPECT_EQ(PerceptualSearch(table, ColourMetric::Ciede2000).nearest(darkBlue).entry->name(), "Blue");
}

TEST(ColourMetric, NamesRoundTrip)
{
    for (const ColourMetric metric : {ColourMetric::Rgb, ColourMetric::Oklab, ColourMetric::Ciede2000})
        EXPECT_EQ(metricNamed(nameOfMetric(metric)), metric);
    // A spelling other than the one nameOfMetric gives is refused, even when it differs only in
    // case.
    EXPECT_EQ(metricNamed("OKLab"), std::nullopt);
    EXPECT_EQ(metricNamed("lab"), std::nullopt);
}

} // namespace
} // namespace tintaro::naming
