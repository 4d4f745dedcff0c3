// Builds a colour table from the input (a user may ship any table: a few
// entries, thousands, all of one colour, clustered, with repeated names) and
// names colours in and far out of the cube with it, against a plain pass
// over the entries in enumeration order: the first entry at the smallest
// squared distance wins. Tables past a few hundred entries are searched
// through a grid, so both searches are steered.

#include "fuzz/FuzzCheck.h"
#include "naming/search/ColourGrid.h"
#include "naming/table/ColourTable.h"
#include "naming/text/ColourText.h"
#include "naming/search/NearestName.h"
#include "naming/search/PackedComponents.h"
#include "naming/search/RgbSearch.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace tintaro::naming;

namespace {

using tintaro::fuzzing::require;

uint64_t squaredDistance(const Components& a, const Components& b)
{
    const auto square = [](int32_t x, int32_t y) {
        const int64_t d = int64_t{x} - int64_t{y};
        return static_cast<uint64_t>(d) * static_cast<uint64_t>(d);
    };
    return square(a.red, b.red) + square(a.green, b.green) + square(a.blue, b.blue);
}

int32_t anyComponent(FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return input.ConsumeIntegral<int32_t>();
    case 1:
        return input.ConsumeIntegralInRange(-300, 600);
    default:
        return input.ConsumeIntegralInRange(0, 255);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);

    // Entries: a colour each, from a small palette or anywhere in the cube;
    // names from a range small enough to repeat now and then.
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(1, 3000);
    const std::size_t nameRange = input.ConsumeIntegralInRange<std::size_t>(1, 2 * count);
    const int32_t palette = input.ConsumeIntegralInRange(1, 256);
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t red = input.ConsumeIntegralInRange(0, 255) % palette;
        const int32_t green = input.ConsumeIntegralInRange(0, 255) % palette;
        const int32_t blue = input.ConsumeIntegralInRange(0, 255) % palette;
        std::string text = writeColourText(red, green, blue);
        if (input.ConsumeBool())
            for (char& c : text)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        entries.emplace_back("n" + std::to_string(input.ConsumeIntegralInRange<std::size_t>(0, nameRange - 1)),
            std::move(text));
    }
    const ColourTable table = ColourTable::fromEntries(std::move(entries));
    const RgbSearch search(table);
    const auto stored = table.entries();
    require(!stored.empty() && stored.size() <= count, "the table lost or gained entries");
    // Now and then, the grid with its per-cell candidate lists built at once,
    // which a table's own search does only after many searches (building
    // them for every input would slow the rest of the run down tenfold).
    // Half the time within a byte budget, which keeps a coarser level or
    // only some cells' lists and leaves the rest to the grid walk.
    const bool withLists = input.ConsumeIntegralInRange(0, 7) == 0;
    std::optional<ColourGrid> grid;
    if (withLists) {
        grid.emplace(PackedComponents(stored.size(), [&](std::size_t i) { return stored[i].components(); }));
        if (input.ConsumeBool())
            grid->limitCellListBytes(input.ConsumeIntegralInRange<std::size_t>(0, 64 * stored.size()));
        grid->prepareCellLists();
    }

    for (int query = 0; query < 16 && input.remaining_bytes() > 0; ++query) {
        const int32_t red = anyComponent(input);
        const int32_t green = anyComponent(input);
        const int32_t blue = anyComponent(input);
        const Components colour{red, green, blue};

        std::size_t best = 0;
        for (std::size_t i = 1; i < stored.size(); ++i)
            if (squaredDistance(stored[i].components(), colour) < squaredDistance(stored[best].components(), colour))
                best = i;
        const uint64_t bestDistance = squaredDistance(stored[best].components(), colour);

        const NamingResult named = nameColour(search, colour);
        require(named.entry == &stored[best], "not the first entry at the smallest distance");
        require(!grid || grid->nearest(colour) == Candidate {bestDistance, static_cast<uint32_t>(best)},
            "the grid's candidate lists miss the first entry at the smallest distance");
        require(named.squaredDistance == bestDistance, "the squared distance is wrong");
        require(named.selectEnabled == (bestDistance != 0), "select is enabled wrongly");
        require(named.closeness <= 100, "a closeness above 100");

        const std::size_t n = input.ConsumeIntegralInRange<std::size_t>(0, 8);
        const std::vector<RankedEntry> ranking = nearestEntries(search, colour, n);
        require(ranking.size() == std::min(n, stored.size()), "the ranking has the wrong length");
        for (std::size_t i = 0; i < ranking.size(); ++i) {
            require(ranking[i].squaredDistance == squaredDistance(ranking[i].entry->components(), colour),
                "a ranked distance is wrong");
            if (i > 0)
                require(ranking[i - 1].squaredDistance < ranking[i].squaredDistance
                        || (ranking[i - 1].squaredDistance == ranking[i].squaredDistance
                            && ranking[i - 1].entry < ranking[i].entry),
                    "the ranking is out of order");
        }
        if (!ranking.empty()) {
            require(ranking.front().entry == &stored[best], "the ranking does not start with the nearest entry");
            // Exactly the ranked entries come up to the last of them.
            const RankedEntry& last = ranking.back();
            std::size_t upToLast = 0;
            for (const ColourTable::Entry& entry : stored) {
                const uint64_t d = squaredDistance(entry.components(), colour);
                upToLast += d < last.squaredDistance || (d == last.squaredDistance && &entry <= last.entry);
            }
            require(upToLast == ranking.size(), "the ranking skips a nearer entry");
        }
    }
    return 0;
}
