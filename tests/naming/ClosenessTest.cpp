#include "naming/search/NearestName.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace tintaro::naming {
namespace {

constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();

TEST(ClosenessMeasure, SpacingFollowsTheTableSize)
{
    const struct {
        int32_t count;
        int32_t spacing;
    } cases[] = {
        {1, 255}, {2, 202}, {8, 127}, {27, 85}, {140, 49}, {1000, 25}, {10000, 11}, {1000000, 2},
        // The exponent 0.3333333, a little under one third, gives a larger
        // spacing than a true cube root would for these.
        {259084, 4}, {16581376, 1},
        // The last count with a spacing of 1, and the first without.
        {16581402, 1}, {16581403, 0},
        {16777216, 0}, {std::numeric_limits<int32_t>::max(), 0},
        // No entries, or a count that cannot be.
        {0, 0}, {-1, 0}, {kLeast, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        const ClosenessMeasure measure = closenessMeasureFor(c.count);
        EXPECT_EQ(measure.gridSpacing, c.spacing);
        EXPECT_EQ(measure.closenessScale, 3 * c.spacing * c.spacing);
    }
}

TEST(Closeness, WorkedValues)
{
    const int32_t scale140 = 3 * 49 * 49;
    const int32_t scale1000 = 3 * 25 * 25;
    const struct {
        uint64_t squaredDistance;
        int32_t scale;
        int32_t expected;
    } cases[] = {
        {0, scale140, 100},
        {1, scale140, 100},
        {100, scale140, 99},
        {50, scale1000, 98},
        // Past a scale above 100 the quotient truncates: the scale and one more both give 0.
        {363, 363, 0},
        {364, 363, 0},
        {726, 363, -100},
        {scale140, scale140, 0},
        {scale140 + 1, scale140, 0},
        {2 * scale140, scale140, -100},
        {12, 12, 0},
        {13, 12, -8},
        {24, 12, -100},
        {3 * 255 * 255, 3 * 255 * 255, 0},
        {3 * 255 * 255, 12, 100 - 100 * 3 * 255 * 255 / 12},
        // Where 100 * d stops fitting in 32 bits, on either side.
        {42949672, 3, 100 - 1431655733},
        {42949673, 3, 100 - 1431655766},
        {42949672, 2, 100 - 2147483600},
        {42949673, 2, 100 - 2147483650},
        {42949672, 1, kLeast},
        {42949673, 1, kLeast},
        // Far beyond the cube the result saturates instead of wrapping.
        {2147483747, 100, kLeast + 1},
        {2147483748, 100, kLeast},
        {2147483749, 100, kLeast},
        {std::numeric_limits<uint64_t>::max(), 100, kLeast},
        {std::numeric_limits<uint64_t>::max(), 1, kLeast},
        {std::numeric_limits<uint64_t>::max(), 3 * 255 * 255, kLeast},
        // No sound scale: only an exact match is close.
        {0, 0, 100},
        {1, 0, 0},
        {std::numeric_limits<uint64_t>::max(), 0, 0},
        {0, -5, 100},
        {7, -5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("distance " + std::to_string(c.squaredDistance) + ", scale " + std::to_string(c.scale));
        EXPECT_EQ(closenessFor(c.squaredDistance, c.scale), c.expected);
    }
}

TEST(Closeness, EqualsTheInt32FormulaForEveryDistanceInTheCube)
{
    for (const int32_t count : {1, 2, 140, 1000, 10000, 1000000, 16581402}) {
        const int32_t scale = closenessMeasureFor(count).closenessScale;
        SCOPED_TRACE("scale " + std::to_string(scale));
        for (int32_t d = 0; d <= 3 * 255 * 255; ++d) {
            const int32_t expected = 100 - (100 * d) / scale;
            const int32_t got = closenessFor(static_cast<uint64_t>(d), scale);
            if (got != expected || got > 100) {
                ADD_FAILURE() << "distance " << d << ": " << got << ", expected " << expected;
                break;
            }
        }
    }
}

} // namespace
} // namespace tintaro::naming
