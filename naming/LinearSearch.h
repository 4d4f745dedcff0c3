#pragma once

// Searches by one pass over the packed components in enumeration order.

#include "naming/Candidate.h"
#include "naming/ColourText.h"
#include "naming/NearestSet.h"
#include "naming/PackedComponents.h"

namespace tintaro::naming {

/// The first entry at the smallest squared distance; an empty candidate
/// (index UINT32_MAX) for no entries. Any int32 query is searched exactly.
Candidate nearestByLinearPass(const PackedComponents& packed, Components query);

/// Offers every entry to `nearest`, in enumeration order.
void rankByLinearPass(const PackedComponents& packed, Components query, NearestSet& nearest);

} // namespace tintaro::naming
