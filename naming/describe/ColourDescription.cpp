#include "naming/describe/ColourDescription.h"

#include "naming/describe/CentroidSearch.h"
#include "naming/describe/DescriptionCells.h"

#include <algorithm>
#include <span>

namespace tintaro::naming {

namespace {

// Made at build time by DescriptionCellsMaker.cpp from the full search.
#include "naming/describe/DescriptionCells.inc"

int32_t clampComponent(int32_t value) { return std::clamp<int32_t>(value, 0, 255); }

} // namespace

ColourDescription describeColour(Components colour)
{
    const Components c {clampComponent(colour.red), clampComponent(colour.green), clampComponent(colour.blue)};
    const uint16_t entry = descriptionCells[descriptionCellOf(c.red, c.green, c.blue)];
    if (entry < descriptionCellListMark)
        return centroidDescription(entry);
    // The cell's colours are described by different centroids: the full
    // search's answer is among them, and so is measured against them alone.
    const std::size_t list = entry - descriptionCellListMark;
    const std::span<const uint16_t> candidates(
        descriptionListed + descriptionListStarts[list], descriptionListed + descriptionListStarts[list + 1]);
    return centroidDescription(describingCentroidAmong(c, candidates));
}

} // namespace tintaro::naming
