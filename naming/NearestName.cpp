#include "naming/NearestName.h"

#include "naming/ColourTableIndex.h"
#include "naming/LinearSearch.h"
#include "naming/NearestSet.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tintaro::naming {

ClosenessMeasure closenessMeasureFor(int32_t count)
{
    if (count <= 0)
        return {};
    // The exponent is the constant 0.3333333, not one third: it decides the
    // spacing of very large tables.
    const double quotient = 255.0 / std::pow(static_cast<double>(count), 0.3333333);
    if (!(quotient >= 1.0))
        return {};
    // 1 <= quotient <= 255 here, so the conversion and the product are exact.
    const auto spacing = static_cast<int32_t>(quotient);
    return {spacing, 3 * spacing * spacing};
}

int32_t closenessFor(uint64_t squaredDistance, int32_t closenessScale)
{
    if (closenessScale <= 0)
        return squaredDistance == 0 ? 100 : 0;
    // (100 * d) / scale without forming 100 * d: with d = whole * scale + part,
    // it is 100 * whole + (100 * part) / scale, which for every d that keeps
    // 100 * d within int32 is the same truncated quotient.
    const auto scale = static_cast<uint64_t>(closenessScale);
    const uint64_t whole = squaredDistance / scale;
    const uint64_t part = squaredDistance % scale;
    constexpr uint64_t kFarthest = uint64_t {std::numeric_limits<int32_t>::max()} + 101;
    if (whole >= kFarthest)  // also keeps 100 * whole from overflowing
        return std::numeric_limits<int32_t>::min();
    const uint64_t quotient = 100 * whole + (100 * part) / scale;
    if (quotient >= kFarthest)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(100 - static_cast<int64_t>(quotient));
}

NamingResult nameColour(const ColourTable& table, Components colour)
{
    if (table.count() == 0)
        return {};
    const ColourTable::Index& index = table.index();
    const Candidate nearest = index.nearest(colour);
    NamingResult result;
    result.entry = &table.entries()[nearest.index];
    result.squaredDistance = nearest.squaredDistance;
    result.closeness = closenessFor(nearest.squaredDistance, index.measure().closenessScale);
    result.selectEnabled = nearest.squaredDistance != 0;
    return result;
}

std::vector<RankedEntry> nearestEntries(const ColourTable& table, Components colour, std::size_t n)
{
    const auto entries = table.entries();
    n = std::min(n, entries.size());
    if (n == 0)
        return {};
    const ColourTable::Index& index = table.index();
    NearestSet nearest(n);
    // The grid pays off while the ranking is a small part of the table.
    const ColourGrid* grid = n <= entries.size() / 16 ? index.grid() : nullptr;
    if (grid) {
        grid->rank(colour, nearest);
    } else if (index.large()) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const uint64_t d = squaredDistance(entries[i].components(), colour);
            if (d <= nearest.bound())
                nearest.offer({d, static_cast<uint32_t>(i)});
        }
    } else {
        rankByLinearPass(index.packed(), colour, nearest);
    }

    std::vector<RankedEntry> ranking;
    ranking.reserve(n);
    for (const Candidate& c : nearest.takeSorted())
        ranking.push_back({&entries[c.index], c.squaredDistance});
    return ranking;
}

} // namespace tintaro::naming
