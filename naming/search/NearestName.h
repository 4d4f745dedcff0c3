#pragma once

#include "naming/table/ColourTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tintaro::naming {

/// The closeness measure that a table's size gives.
struct ClosenessMeasure {
    int32_t gridSpacing = 0;     // trunc(255.0 / pow(N, 0.3333333))
    int32_t closenessScale = 0;  // 3 * spacing * spacing
};

/// The measure for a table of `count` entries; an empty table, or one too
/// large for a spacing of 1, gives spacing and scale 0.
ClosenessMeasure closenessMeasureFor(int32_t count);

/// 100 - (100 * squaredDistance) / scale, truncated; never above 100, not
/// clamped below (saturating at the 32-bit limit). A scale of 0 (or below)
/// gives 100 for distance 0 and 0 otherwise.
int32_t closenessFor(uint64_t squaredDistance, int32_t closenessScale);

/// The naming result.
struct NamingResult {
    const ColourTable::Entry* entry = nullptr;  // null only for an empty table
    uint64_t squaredDistance = 0;
    int32_t closeness = 0;
    bool selectEnabled = false;  // squared distance not 0
};

/// The entry nearest to the colour in RGB, the first in enumeration order
/// among equally near ones. An empty table gives no entry, closeness 0 and
/// select disabled. By one pass over the table: for a colour or two, and as
/// the answer every stage of an RgbSearch (naming/search/RgbSearch.h) must give.
NamingResult nameColour(const ColourTable& table, Components colour);

/// One entry of a ranking.
struct RankedEntry {
    const ColourTable::Entry* entry;
    uint64_t squaredDistance;
};

/// The `n` nearest entries, nearest first, ties in enumeration order, by one pass.
std::vector<RankedEntry> nearestEntries(const ColourTable& table, Components colour, std::size_t n);

} // namespace tintaro::naming
