#pragma once

// What a colour table's searches need, built from its entries on the first
// search rather than when the table is loaded: a table read only to list its
// problems or to complete names never pays for it. Private to naming/.

#include "naming/BuiltAfterUses.h"
#include "naming/ColourGrid.h"
#include "naming/ColourTable.h"
#include "naming/NearestName.h"
#include "naming/PackedComponents.h"
#include "naming/SearchPlan.h"

#include <span>

namespace tintaro::naming {

class ColourTable::Index {
public:
    // The stages and when each is built: naming/SearchPlan.h.
    Index() = default;
    /// `tableBytes`: what the table holds besides this index and its names.
    /// The entries must outlive the index.
    Index(std::span<const Entry> entries, std::size_t tableBytes);

    /// The first entry at the smallest squared distance, as one pass in
    /// enumeration order finds it, by whichever search is ready.
    Candidate nearest(Components query) const;

    /// True for a table large enough for the grid, which keeps no packed
    /// copy: its passes read the entries.
    bool large() const { return entries_.size() >= plan::kGridFromCount; }
    const PackedComponents& packed() const { return packed_; }
    /// The closeness measure of the table's count, worked out once.
    const ClosenessMeasure& measure() const { return measure_; }
    /// Only for tables large enough to pay for it; built on the first call
    /// if no search has built it yet. Null when building it failed.
    const ColourGrid* grid() const;

    std::size_t memoryBytes() const;

private:
    const ColourGrid* buildGrid() const;

    std::span<const Entry> entries_;
    std::size_t tableBytes_ = 0;
    PackedComponents packed_;
    ClosenessMeasure measure_;
    // Built once the first passes have cost about what it costs.
    mutable BuiltAfterUses<ColourGrid> grid_;
};

} // namespace tintaro::naming
