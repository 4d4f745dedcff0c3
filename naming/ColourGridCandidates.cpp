// The per-cell candidate lists of the colour grid: how they are built and when.

#include "naming/ColourGrid.h"

#include <algorithm>
#include <limits>

namespace tintaro::naming {
namespace {

// At most 64 cells along each axis, four values wide; about one cell a
// colour: finer cells make shorter lists (31,881 colours: 72 ns a search at
// 64^3 against 104 ns at 32^3) but cost more to build and hold (132 ms and
// 4.3 MB against 82 ms and 1.9 MB), and the build must pay for itself within
// a run of searches.
constexpr int kMostListBits = 6;
constexpr int kLeastListBits = 4;

int listBitsFor(std::size_t colours)
{
    int bits = kLeastListBits;
    while (bits < kMostListBits && (std::size_t {1} << (3 * bits)) < colours)
        ++bits;
    return bits;
}
// Indices into the distinct colours are 16 bits wide; larger tables are dense
// enough for the grid walk alone.
constexpr std::size_t kMostColours = std::numeric_limits<uint16_t>::max();

// The lists are made level by level, each cell's from its parent's (a cell's
// candidates are among its parent's: its least distances are no smaller and
// its bound no larger). A list longer than its level allows is dropped, and
// its cell's descendants fall back to the grid walk: this bounds the work of
// level l + 1 by 8^(l+1) times level l's cap, whatever the colours.
// The last level's cap is where scanning a list stops beating the grid walk.
constexpr std::size_t longestListAt(int bits, int lastBits)
{
    if (bits == lastBits)
        return 192;
    switch (bits) {
    case 3: return 8192;
    case 4: return 2048;
    case 5: return 512;
    default: return SIZE_MAX;
    }
}

} // namespace

ColourGrid::CellLists ColourGrid::buildCellLists() const
{
    const std::size_t count = colours_.size();
    // Each level's lists, component by component so that measuring a parent's
    // list against a child cell runs in vector lanes.
    struct Lists {
        std::vector<uint32_t> start;
        std::vector<int32_t> red, green, blue;
        std::vector<uint16_t> colour;
        void resize(std::size_t n)
        {
            red.resize(n);
            green.resize(n);
            blue.resize(n);
            colour.resize(n);
        }
    };

    // Level 0: the whole cube, where every colour is a candidate.
    Lists lists;
    lists.start = {0, static_cast<uint32_t>(count)};
    lists.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        lists.red[i] = colours_[i].red;
        lists.green[i] = colours_[i].green;
        lists.blue[i] = colours_[i].blue;
        lists.colour[i] = static_cast<uint16_t>(i);
    }

    const int listBits = listBitsFor(count);
    std::vector<int32_t> least;
    Lists child;
    for (int bits = 1; bits <= listBits; ++bits) {
        const int cells = 1 << bits;
        const int side = 256 >> bits;
        const std::size_t cap = longestListAt(bits, listBits);
        child.start.assign((std::size_t {1} << (3 * bits)) + 1, 0);
        child.resize(0);
        std::size_t used = 0;
        std::size_t cell = 0;
        for (int x = 0; x < cells; ++x) {
            for (int y = 0; y < cells; ++y) {
                for (int z = 0; z < cells; ++z, ++cell) {
                    child.start[cell] = static_cast<uint32_t>(used);
                    const std::size_t parent = static_cast<std::size_t>(x >> 1) << (2 * (bits - 1))
                        | static_cast<std::size_t>(y >> 1) << (bits - 1) | static_cast<std::size_t>(z >> 1);
                    const uint32_t first = lists.start[parent], last = lists.start[parent + 1];
                    if (first == last)
                        continue;
                    const int32_t lowX = x * side, lowY = y * side, lowZ = z * side;
                    const int32_t highX = lowX + side - 1, highY = lowY + side - 1, highZ = lowZ + side - 1;
                    const std::size_t n = last - first;
                    least.resize(n);
                    const int32_t* red = lists.red.data() + first;
                    const int32_t* green = lists.green.data() + first;
                    const int32_t* blue = lists.blue.data() + first;
                    // Squared distances within the cube fit in int32.
                    int32_t bound = INT32_MAX;
                    for (std::size_t j = 0; j < n; ++j) {
                        const int32_t gr = std::max(lowX - red[j], 0) + std::max(red[j] - highX, 0);
                        const int32_t gg = std::max(lowY - green[j], 0) + std::max(green[j] - highY, 0);
                        const int32_t gb = std::max(lowZ - blue[j], 0) + std::max(blue[j] - highZ, 0);
                        const int32_t fr = std::max(red[j] - lowX, highX - red[j]);
                        const int32_t fg = std::max(green[j] - lowY, highY - green[j]);
                        const int32_t fb = std::max(blue[j] - lowZ, highZ - blue[j]);
                        least[j] = gr * gr + gg * gg + gb * gb;
                        bound = std::min(bound, fr * fr + fg * fg + fb * fb);
                    }
                    // At the bound exactly a colour stays: it may tie with the
                    // nearest and come earlier in enumeration order.
                    if (child.red.size() < used + n)
                        child.resize(std::max(2 * child.red.size(), used + n));
                    std::size_t kept = used;
                    for (std::size_t j = 0; j < n; ++j) {
                        child.red[kept] = red[j];
                        child.green[kept] = green[j];
                        child.blue[kept] = blue[j];
                        child.colour[kept] = lists.colour[first + j];
                        kept += least[j] <= bound ? 1 : 0;
                    }
                    if (kept - used <= cap)
                        used = kept;
                }
            }
        }
        child.start[cell] = static_cast<uint32_t>(used);
        child.resize(used);
        std::swap(lists, child);
    }
    lists.colour.shrink_to_fit();
    return {listBits, std::move(lists.start), std::move(lists.colour)};
}

void ColourGrid::prepareCellLists() const
{
    if (colours_.empty() || colours_.size() > kMostColours)
        return;
    std::call_once(lazy_->once, [this] {
        lazy_->lists = std::make_unique<CellLists>(buildCellLists());
        lazy_->ready.store(lazy_->lists.get(), std::memory_order_release);
    });
}

const ColourGrid::CellLists* ColourGrid::cellListsForSearch() const
{
    if (const CellLists* lists = lazy_->ready.load(std::memory_order_acquire))
        return lists;
    if (colours_.size() > kMostColours)
        return nullptr;
    // Building costs about as much as a few searches per colour: a table that
    // answers only a handful of queries never pays for it. A plain load and
    // store keep the count cheap; a count lost between threads only delays it.
    const std::size_t searches = lazy_->searches.load(std::memory_order_relaxed);
    if (searches < 4 * colours_.size()) {
        lazy_->searches.store(searches + 1, std::memory_order_relaxed);
        return nullptr;
    }
    prepareCellLists();
    return lazy_->ready.load(std::memory_order_acquire);
}

} // namespace tintaro::naming
