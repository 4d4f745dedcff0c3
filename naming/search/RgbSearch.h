#pragma once

// The nearest entry of a table in RGB, by the stages naming/search/SearchPlan.h
// states: one pass for a small table; for a larger one, passes over the
// entries until a grid pays for itself, then the grid, then its candidate
// lists. Each stage is built by the search that finds it due, while other
// threads' searches carry on with what is built; a stage that cannot be
// built leaves the ones before it answering. Every stage gives what one pass
// in table order gives.

#include "naming/search/BuiltAfterUses.h"
#include "naming/search/Candidate.h"
#include "naming/search/ColourGrid.h"
#include "naming/table/ColourTable.h"
#include "naming/search/NearestName.h"
#include "naming/search/PackedComponents.h"
#include "naming/search/SearchPlan.h"

#include <cstddef>
#include <span>
#include <vector>

namespace tintaro::naming {

// On cache lines of its own, like the table's storage: every search reads
// it from every thread, and what lies beside it (a command's output buffer,
// on the same stack) may be written all the while.
class alignas(64) RgbSearch {
public:
    /// Over `table`, which must outlive the search and not change.
    explicit RgbSearch(const ColourTable& table);
    RgbSearch(const RgbSearch&) = delete;
    RgbSearch& operator=(const RgbSearch&) = delete;

    const ColourTable& table() const { return *table_; }

    /// The entry nearest to the colour, the first in table order among
    /// equally near ones, with its closeness.
    NamingResult nearest(Components colour) const;
    /// The `n` nearest entries, nearest first, ties in table order.
    std::vector<RankedEntry> nearestEntries(Components colour, std::size_t n) const;

    /// The first entry at the smallest squared distance (an empty candidate
    /// for an empty table).
    Candidate nearestCandidate(Components query) const;
    /// The closeness measure of the table's count, worked out once.
    const ClosenessMeasure& measure() const { return measure_; }
    /// True for a table large enough for the grid.
    bool large() const { return entries_.size() >= plan::kGridFromCount; }
    /// True for a table whose passes read a packed copy of its components
    /// (one too large reads the entries, and its grid keeps its own copy).
    bool passesPacked() const { return entries_.size() < plan::kPackedPassBelowCount; }
    /// Only for tables large enough to pay for it; built on the first call
    /// if no search has built it yet. Null when building it failed.
    const ColourGrid* grid() const;

    /// Tells the search that about `searches` searches are coming, spread over
    /// `threads` threads: it builds now, on that many threads (the caller's
    /// among them), the stages the plan says such a batch pays for, rather
    /// than after the searches have counted their way to them. A stage that
    /// cannot be built is left to the counts, as before.
    void prepareFor(std::size_t searches, unsigned threads) const;

    /// Bytes the search holds, beyond the table's.
    std::size_t memoryBytes() const;

private:
    const ColourGrid* buildGrid() const;

    const ColourTable* table_;
    std::span<const ColourTable::Entry> entries_;
    std::size_t tableBytes_ = 0;  // what the table holds besides its names
    PackedComponents packed_;
    ClosenessMeasure measure_;
    mutable BuiltAfterUses<ColourGrid> grid_;
};

/// The same answers as the one-pass functions of NearestName.h, by the search.
inline NamingResult nameColour(const RgbSearch& search, Components colour) { return search.nearest(colour); }
inline std::vector<RankedEntry> nearestEntries(const RgbSearch& search, Components colour, std::size_t n)
{
    return search.nearestEntries(colour, n);
}

} // namespace tintaro::naming
