#pragma once

// A uniform grid over the RGB cube for searching large tables. Each distinct
// colour is kept once, in its cell, with the enumeration indices of the
// entries that share it; only the first of them can ever be a nearest entry.
// Cells are laid out in Morton order, so a cell's neighbours are mostly close
// in memory and the sort that builds the grid does not depend on the cell size.

#include "naming/Candidate.h"
#include "naming/ColourText.h"
#include "naming/NearestSet.h"
#include "naming/PackedComponents.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace tintaro::naming {

class ColourGrid {
public:
    explicit ColourGrid(const PackedComponents& packed);

    /// The same entry as the linear pass gives, for any int32 query.
    Candidate nearest(Components query) const;
    /// Offers `nearest` every entry that can rank among its nearest.
    void rank(Components query, NearestSet& nearest) const;

    /// Builds the per-cell candidate lists now rather than after enough
    /// searches; they change no result, only the time a search takes.
    void prepareCellLists() const;
    /// True once the candidate lists are built (tables with too many colours never get them).
    bool hasCellLists() const { return lazy_->ready.load(std::memory_order_acquire) != nullptr; }

    int bitsPerAxis() const { return bits_; }
    std::size_t distinctColourCount() const { return colours_.size(); }
    std::size_t memoryBytes() const;

private:
    struct Colour {
        uint32_t firstIndex;  // the earliest entry with this colour
        uint8_t red, green, blue;
    };

    // For each cell of a finer grid, the colours that can be nearest to some
    // point of it: those whose least distance to the cell is at most the
    // smallest greatest distance of any colour to it. Every colour at the
    // nearest distance of a point of the cell is kept, so ties resolve as in
    // the full search. A cell whose list would be long has none (an empty
    // range) and its queries take the grid walk.
    struct CellLists {
        int bits = 0;                   // 2^bits cells along each axis
        std::vector<uint32_t> start;    // 8^bits + 1 offsets into colours, cell = r << 2 bits | g << bits | b
        std::vector<uint16_t> colours;  // indices into colours_
    };
    // Built once, after enough searches to pay for it; shared by every thread.
    struct LazyLists {
        std::once_flag once;
        std::atomic<const CellLists*> ready {nullptr};
        std::atomic<std::size_t> searches {0};
        std::unique_ptr<CellLists> lists;
    };

    template <typename Visitor>
    void search(Components query, Visitor& visitor) const;
    const CellLists* cellListsForSearch() const;
    CellLists buildCellLists() const;

    int bits_ = 1;                      // the grid has 2^bits_ cells along each axis
    std::vector<uint32_t> cellStart_;   // 8^bits_ + 1 offsets into colours_, by Morton cell
    std::vector<Colour> colours_;       // distinct colours, by Morton order of colour
    std::vector<uint32_t> memberStart_; // per colour, into members_; empty when no colour repeats
    std::vector<uint32_t> members_;     // enumeration indices, ascending within a colour
    std::unique_ptr<LazyLists> lazy_ = std::make_unique<LazyLists>();
};

} // namespace tintaro::naming
