#include "naming/search/NearestName.h"

#include "naming/search/LinearSearch.h"
#include "naming/search/NearestSet.h"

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
    constexpr uint64_t kFarthest = uint64_t {std::numeric_limits<int32_t>::max()} + 101;
    // Every distance within the cube, and far beyond: 100 * d fits in 32 bits,
    // and one narrow division costs a fraction of the two wide ones below.
    if (squaredDistance <= std::numeric_limits<uint32_t>::max() / 100) {
        const uint32_t quotient = static_cast<uint32_t>(squaredDistance) * 100u / static_cast<uint32_t>(scale);
        if (quotient >= kFarthest)
            return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(100 - static_cast<int64_t>(quotient));
    }
    const uint64_t whole = squaredDistance / scale;
    const uint64_t part = squaredDistance % scale;
    if (whole >= kFarthest)  // also keeps 100 * whole from overflowing
        return std::numeric_limits<int32_t>::min();
    const uint64_t quotient = 100 * whole + (100 * part) / scale;
    if (quotient >= kFarthest)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(100 - static_cast<int64_t>(quotient));
}

NamingResult nameColour(const ColourTable& table, Components colour)
{
    const auto entries = table.entries();
    if (entries.empty())
        return {};
    const Candidate nearest = nearestByPassOver(entries, colour);
    NamingResult result;
    result.entry = &entries[nearest.index];
    result.squaredDistance = nearest.squaredDistance;
    result.closeness = closenessFor(nearest.squaredDistance, closenessMeasureFor(table.count()).closenessScale);
    result.selectEnabled = nearest.squaredDistance != 0;
    return result;
}

std::vector<RankedEntry> nearestEntries(const ColourTable& table, Components colour, std::size_t n)
{
    const auto entries = table.entries();
    NearestSet nearest(std::min(n, entries.size()));
    rankByPassOver(entries, colour, nearest);
    std::vector<RankedEntry> ranking;
    for (const Candidate& c : nearest.takeSorted())
        ranking.push_back({&entries[c.index], c.squaredDistance});
    return ranking;
}

} // namespace tintaro::naming
