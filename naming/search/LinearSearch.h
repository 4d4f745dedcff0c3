#pragma once

// Searches by one pass over the packed components in enumeration order.

#include "naming/search/Candidate.h"
#include "naming/text/ColourText.h"
#include "naming/search/NearestSet.h"
#include "naming/search/PackedComponents.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace tintaro::naming {

/// The first entry at the smallest squared distance; an empty candidate
/// (index UINT32_MAX) for no entries. Any int32 query is searched exactly.
Candidate nearestByLinearPass(const PackedComponents& packed, Components query);

/// The same search over anything whose elements give their `components()`,
/// for the first searches of a table before its index pays for itself.
template <typename Element>
Candidate nearestByPassOver(std::span<const Element> elements, Components query)
{
    if (inCube(query.red, query.green, query.blue) && elements.size() <= UINT32_MAX) {
        // In the cube a distance fits 18 bits: the distance above the index
        // makes one key whose minimum is the nearest and, among equally near
        // ones, the earliest, with no branch to mispredict.
        uint64_t least = UINT64_MAX;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const auto d = static_cast<uint32_t>(squaredDistanceInCube(elements[i].components(), query));
            least = std::min(least, uint64_t {d} << 32 | i);
        }
        if (least == UINT64_MAX)
            return {};
        return {least >> 32, static_cast<uint32_t>(least)};
    }
    Candidate best;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const uint64_t d = squaredDistance(elements[i].components(), query);
        // Strictly nearer only: ties stay with the earliest.
        if (d < best.squaredDistance)
            best = {d, static_cast<uint32_t>(i)};
    }
    return best;
}

/// Offers every entry to `nearest`, in enumeration order.
void rankByLinearPass(const PackedComponents& packed, Components query, NearestSet& nearest);

/// The same over anything whose elements give their `components()`.
template <typename Element>
void rankByPassOver(std::span<const Element> elements, Components query, NearestSet& nearest)
{
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const uint64_t d = squaredDistance(elements[i].components(), query);
        if (d <= nearest.bound())
            nearest.offer({d, static_cast<uint32_t>(i)});
    }
}

} // namespace tintaro::naming
