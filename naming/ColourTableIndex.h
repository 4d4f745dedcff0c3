#pragma once

// What a colour table's searches need, built from its entries on the first
// search rather than when the table is loaded: a table read only to list its
// problems or to complete names never pays for it. Private to naming/.

#include "naming/ColourGrid.h"
#include "naming/ColourTable.h"
#include "naming/NearestName.h"
#include "naming/PackedComponents.h"

#include <optional>
#include <span>

namespace tintaro::naming {

class ColourTable::Index {
public:
    /// From 64 entries on, the grid's candidate lists, once built, beat one
    /// pass (140 entries: 45 against 64 ns a naming, bench/naming); until
    /// they are, the grid walk answers.
    static constexpr std::size_t kGridFromCount = 64;

    /// What a table may hold an entry, its names' bytes aside: the grid's
    /// candidate lists take only what the rest leaves of it.
    static constexpr std::size_t kMostBytesPerEntry = 48;

    Index() = default;
    /// `tableBytes`: what the table holds besides this index and its names.
    Index(std::span<const Entry> entries, std::size_t tableBytes);

    const PackedComponents& packed() const { return packed_; }
    /// The closeness measure of the table's count, worked out once.
    const ClosenessMeasure& measure() const { return measure_; }
    /// Only for tables large enough to pay for it.
    const ColourGrid* grid() const { return grid_ ? &*grid_ : nullptr; }

    std::size_t memoryBytes() const;

private:
    PackedComponents packed_;
    ClosenessMeasure measure_;
    std::optional<ColourGrid> grid_;
};

} // namespace tintaro::naming
