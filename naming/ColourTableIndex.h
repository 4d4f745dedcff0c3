#pragma once

// What a colour table's searches need, built from its entries on the first
// search rather than when the table is loaded: a table read only to list its
// problems or to complete names never pays for it. Private to naming/.

#include "naming/BuiltAfterUses.h"
#include "naming/ColourGrid.h"
#include "naming/ColourTable.h"
#include "naming/NearestName.h"
#include "naming/PackedComponents.h"

#include <span>

namespace tintaro::naming {

class ColourTable::Index {
public:
    /// From 64 entries on, the grid's candidate lists, once built, beat one
    /// pass (140 entries: 45 against 64 ns a naming, bench/naming); until
    /// they are, the grid walk answers.
    static constexpr std::size_t kGridFromCount = 64;

    /// Building the grid costs about as much as this many passes over the
    /// entries (bench/naming: buildGridBench against entryPassBench, 0.67 ms
    /// against 60 µs at 31,881 entries, alike from 4,096 to 1,000,000), so the first
    /// searches of a table take passes and the grid is built only once they
    /// have cost that much: a table asked for a few colours, as by one
    /// `tintaro name --table`, never builds it, and one asked for many
    /// spends at most twice what the grid alone would have cost.
    static constexpr std::size_t kPassesBeforeGrid = 10;

    /// What a table may hold an entry, its names' bytes aside: the grid's
    /// candidate lists take only what the rest leaves of it.
    static constexpr std::size_t kMostBytesPerEntry = 48;

    Index() = default;
    /// `tableBytes`: what the table holds besides this index and its names.
    /// The entries must outlive the index.
    Index(std::span<const Entry> entries, std::size_t tableBytes);

    /// The first entry at the smallest squared distance, as one pass in
    /// enumeration order finds it, by whichever search is ready.
    Candidate nearest(Components query) const;

    const PackedComponents& packed() const { return packed_; }
    /// The closeness measure of the table's count, worked out once.
    const ClosenessMeasure& measure() const { return measure_; }
    /// Only for tables large enough to pay for it; built on the first call
    /// if no search has built it yet. Null when building it failed.
    const ColourGrid* grid() const;

    std::size_t memoryBytes() const;

private:
    bool large() const { return entries_.size() >= kGridFromCount; }
    const ColourGrid* buildGrid() const;

    std::span<const Entry> entries_;
    std::size_t tableBytes_ = 0;
    PackedComponents packed_;
    ClosenessMeasure measure_;
    // Built once the first passes have cost about what it costs.
    mutable BuiltAfterUses<ColourGrid> grid_;
};

} // namespace tintaro::naming
