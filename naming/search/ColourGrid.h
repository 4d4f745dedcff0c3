#pragma once

// A uniform grid over the RGB cube for searching large tables. Each distinct
// colour is kept once, in its cell, with the enumeration indices of the
// entries that share it; only the first of them can ever be a nearest entry.
// Cells are laid out in Morton order, so a cell's neighbours are mostly close
// in memory and the sort that builds the grid does not depend on the cell size.

#include "naming/search/BuiltAfterUses.h"
#include "naming/search/Candidate.h"
#include "naming/text/ColourText.h"
#include "naming/search/NearestSet.h"
#include "naming/search/PackedComponents.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tintaro::naming {

class ColourGrid {
public:
    /// `componentsOf(i)` gives entry i's components, each in 0–255.
    template <typename ComponentsOf>
    ColourGrid(std::size_t count, const ComponentsOf& componentsOf);
    explicit ColourGrid(const PackedComponents& packed)
        : ColourGrid(packed.count(), [&packed](std::size_t i) { return packed.at(i); })
    {
    }

    /// The most bytes the per-cell candidate lists may take (unbounded until
    /// set; call before they are built). Cells beyond it take the grid walk.
    void limitCellListBytes(std::size_t bytes) { listBytesBudget_ = bytes; }
    std::size_t cellListBytesLimit() const { return listBytesBudget_; }

    /// The same entry as the linear pass gives, for any int32 query.
    Candidate nearest(Components query) const;
    /// The same, by the walk over the grid's cells alone, as a search does
    /// before the candidate lists are built and in a cell without one.
    Candidate nearestByWalk(Components query) const;
    /// Offers `nearest` every entry that can rank among its nearest.
    void rank(Components query, NearestSet& nearest) const;

    /// Builds the per-cell candidate lists now rather than after enough
    /// searches; they change no result, only the time a search takes. When
    /// building them fails, searches go on without them and try again later.
    /// A large table's lists are made by `threads` threads, the caller's
    /// among them (0: one for each processor the process may run on).
    void prepareCellLists(unsigned threads = 0) const;
    /// True once the candidate lists are built, even if none fitted the budget
    /// (tables with too many colours never get them).
    bool hasCellLists() const { return lists_->built() != nullptr; }

    int bitsPerAxis() const { return bits_; }
    std::size_t distinctColourCount() const { return colours_.size(); }
    std::size_t memoryBytes() const;
    /// How many cells of how many have a candidate list (0 of 0 before they are built).
    std::pair<std::size_t, std::size_t> cellsWithLists() const;

private:
    struct Colour {
        uint32_t firstIndex;  // the earliest entry with this colour
        uint8_t red, green, blue;
    };

    // For each cell of a finer grid, the colours that can be nearest to some
    // point of it: those whose least distance to the cell is at most the
    // smallest greatest distance of any colour to it, less those another
    // colour is strictly nearer to at every point of the cell. Every colour at
    // the nearest distance of a point of the cell is kept, so ties resolve as
    // in the full search. A cell whose list would be long, or does not fit
    // the byte budget, has none (an empty range) and its queries take the
    // grid walk.
    struct CellLists {
        int bits = 0;                     // 2^bits cells along each axis, cell = r << 2 bits | g << bits | b
        int blockShift = 0;               // 2^blockShift cells share one 32-bit base offset
        std::vector<uint32_t> blockStart; // (8^bits >> blockShift) + 1 offsets into colours
        std::vector<uint16_t> start;      // 8^bits + 1 offsets from their block's
        std::vector<uint16_t> colours;    // indices into colours_
        uint32_t first(std::size_t cell) const { return blockStart[cell >> blockShift] + start[cell]; }
        std::size_t cellCount() const { return start.empty() ? 0 : start.size() - 1; }
    };
    class ListChooser;

    template <typename Visitor>
    void search(Components query, Visitor& visitor) const;
    const CellLists* cellListsForSearch() const;
    CellLists buildCellLists(unsigned threads) const;

    // Items are (Morton key of the colour << 32 | enumeration index).
    void build(std::vector<uint64_t> items);

    int bits_ = 1;                      // the grid has 2^bits_ cells along each axis
    std::vector<uint32_t> cellStart_;   // 8^bits_ + 1 offsets into colours_, by Morton cell
    // The box of cells that holds every colour, by axis (red, green, blue).
    std::array<uint8_t, 3> lowCell_ {}, highCell_ {};
    std::vector<Colour> colours_;       // distinct colours, by Morton order of colour
    // The entries after the first of each colour that more than one entry
    // has: the colours' indices ascending, each one's later entries from
    // laterStart_[k] to laterStart_[k + 1] in laterEntries_, ascending.
    std::vector<uint32_t> repeatedColours_;
    std::vector<uint32_t> laterStart_;
    std::vector<uint32_t> laterEntries_;
    std::size_t entryCount_ = 0;
    std::size_t listBytesBudget_ = SIZE_MAX;
    // Built once, after enough searches to pay for it; shared by every thread.
    std::unique_ptr<BuiltAfterUses<CellLists>> lists_ = std::make_unique<BuiltAfterUses<CellLists>>();
};

uint32_t mortonKeyOf(uint32_t red, uint32_t green, uint32_t blue);

template <typename ComponentsOf>
ColourGrid::ColourGrid(std::size_t count, const ComponentsOf& componentsOf)
{
    std::vector<uint64_t> items(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Components c = componentsOf(i);
        items[i] = uint64_t {mortonKeyOf(static_cast<uint32_t>(c.red), static_cast<uint32_t>(c.green),
                       static_cast<uint32_t>(c.blue))}
                << 32
            | i;
    }
    build(std::move(items));
}

} // namespace tintaro::naming
