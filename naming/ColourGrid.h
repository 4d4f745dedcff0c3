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

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tintaro::naming {

class ColourGrid {
public:
    explicit ColourGrid(const PackedComponents& packed);

    /// The same entry as the linear pass gives, for any int32 query.
    Candidate nearest(Components query) const;
    /// Offers `nearest` every entry that can rank among its nearest.
    void rank(Components query, NearestSet& nearest) const;

    int bitsPerAxis() const { return bits_; }
    std::size_t distinctColourCount() const { return colours_.size(); }
    std::size_t memoryBytes() const;

private:
    struct Colour {
        uint32_t firstIndex;  // the earliest entry with this colour
        uint8_t red, green, blue;
    };

    template <typename Visitor>
    void search(Components query, Visitor& visitor) const;

    int bits_ = 1;                      // the grid has 2^bits_ cells along each axis
    std::vector<uint32_t> cellStart_;   // 8^bits_ + 1 offsets into colours_, by Morton cell
    std::vector<Colour> colours_;       // distinct colours, by Morton order of colour
    std::vector<uint32_t> memberStart_; // per colour, into members_; empty when no colour repeats
    std::vector<uint32_t> members_;     // enumeration indices, ascending within a colour
};

} // namespace tintaro::naming
