#pragma once

// The search behind a description: the ISCC-NBS centroid that describes a
// colour, measured against every centroid. ColourDescription.cpp answers
// from a table of it made at build time (DescriptionCellsMaker.cpp) and
// comes here only for the few centroids a table cell leaves in question.

#include "naming/describe/ColourDescription.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace tintaro::naming {

/// The centroids, in the order of the list they come from.
std::size_t centroidCount();
ColourDescription centroidDescription(std::size_t index);

/// The place in the list of the centroid that describes `colour`
/// (components 0–255), measured against every centroid.
std::size_t describingCentroid(Components colour);

/// The same when the answer is known to be among `candidates` (places in
/// ascending order): measured against those alone, with the same answer.
std::size_t describingCentroidAmong(Components colour, std::span<const uint16_t> candidates);

} // namespace tintaro::naming
