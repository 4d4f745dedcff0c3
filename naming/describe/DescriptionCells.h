#pragma once

// The table a description is looked up in: the sRGB cube cut into cells of
// 4 × 4 × 4 colours, each holding the centroid that describes every colour
// in it or, where they differ, the list of those that describe some.

#include <cstddef>
#include <cstdint>

namespace tintaro::naming {

inline constexpr int descriptionCellShift = 2;  // a cell is 1 << 2 levels of each component
inline constexpr int descriptionCellsPerAxis = 256 >> descriptionCellShift;
inline constexpr std::size_t descriptionCellCount
    = std::size_t {descriptionCellsPerAxis} * descriptionCellsPerAxis * descriptionCellsPerAxis;

/// A cell's entry below this is the place of its one centroid; from it up,
/// the number of its list above it.
inline constexpr uint16_t descriptionCellListMark = 0x8000;

inline std::size_t descriptionCellOf(int red, int green, int blue)
{
    return (static_cast<std::size_t>(red >> descriptionCellShift) * descriptionCellsPerAxis
               + static_cast<std::size_t>(green >> descriptionCellShift))
        * descriptionCellsPerAxis
        + static_cast<std::size_t>(blue >> descriptionCellShift);
}

} // namespace tintaro::naming
