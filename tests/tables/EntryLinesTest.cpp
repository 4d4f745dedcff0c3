#include "tables/EntryLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace tintaro::tables {
namespace {

// First lines are held as differences from a mark every 64 places, later
// lines in a map: whether asked at random or walked in order, each place's
// lines are the ones given, across marks, for lines that rise by a little,
// by a lot, not at all (a JSON file on one line) or even fall.
TEST(EntryLines, GiveEveryPlacesLinesAtRandomAndInOrder)
{
    const struct {
        const char* what;
        int64_t (*step)(std::mt19937&);
    } files[] = {
        {"one entry a line", [](std::mt19937&) -> int64_t { return 1; }},
        {"all on one line", [](std::mt19937&) -> int64_t { return 0; }},
        {"lines far apart", [](std::mt19937& random) -> int64_t { return random() % (1u << 20); }},
        {"lines going back", [](std::mt19937& random) -> int64_t { return static_cast<int64_t>(random() % 9) - 4; }},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        std::mt19937 random(7);
        EntryLines lines;
        std::vector<uint32_t> first, value;
        int64_t line = 100;
        for (int i = 0; i < 5000; ++i) {
            line = std::max<int64_t>(1, line + file.step(random));
            lines.addFirst(static_cast<uint32_t>(line));
            first.push_back(static_cast<uint32_t>(line));
            value.push_back(static_cast<uint32_t>(line));
            if (random() % 4 == 0) {  // a name given again, at a line of its own
                const auto place = static_cast<uint32_t>(random() % first.size());
                lines.givenAgain(place, static_cast<uint32_t>(line + 1));
                value[place] = static_cast<uint32_t>(line + 1);
            }
        }
        ASSERT_EQ(lines.size(), first.size());
        for (int i = 0; i < 2000; ++i) {
            const auto place = static_cast<uint32_t>(random() % first.size());
            EXPECT_EQ(lines.firstLine(place), first[place]) << place;
            EXPECT_EQ(lines.valueLine(place), value[place]) << place;
        }
        std::vector<bool> left(first.size());
        std::vector<uint32_t> kept;
        for (std::size_t place = 0; place < first.size(); ++place) {
            left[place] = random() % 3 == 0;
            if (!left[place])
                kept.push_back(value[place]);
        }
        EXPECT_EQ(lines.valueLinesKept(left), kept);
        EXPECT_EQ(lines.valueLinesKept({}), value);
        for (const uint32_t stride : {1u, 3u, 64u, 200u}) {
            EntryLines::Walk walk(lines);
            for (uint32_t place = stride - 1; place < first.size(); place += stride)
                ASSERT_EQ(walk.valueLine(place), value[place]) << "stride " << stride << ", place " << place;
        }
    }
}

} // namespace
} // namespace tintaro::tables
