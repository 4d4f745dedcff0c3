// The per-cell candidate lists of the colour grid: how they are built and when.

#include "naming/ColourGrid.h"

#include <algorithm>
#include <limits>

namespace tintaro::naming {
namespace {

// At most 64 cells along each axis, four values wide; about eight cells a
// colour, so that a small table's offsets stay small beside it.
constexpr int kMostListBits = 6;
constexpr int kLeastListBits = 4;

int listBitsFor(std::size_t colours)
{
    int bits = kLeastListBits;
    while (bits < kMostListBits && (std::size_t {1} << (3 * bits)) < 8 * colours)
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
    std::vector<int32_t> red(count), green(count), blue(count);
    for (std::size_t i = 0; i < count; ++i) {
        red[i] = colours_[i].red;
        green[i] = colours_[i].green;
        blue[i] = colours_[i].blue;
    }

    // Level 0: the whole cube, where every colour is a candidate.
    std::vector<uint32_t> start {0, static_cast<uint32_t>(count)};
    std::vector<uint16_t> list(count);
    for (std::size_t i = 0; i < count; ++i)
        list[i] = static_cast<uint16_t>(i);

    const int listBits = listBitsFor(count);
    std::vector<uint64_t> least;
    for (int bits = 1; bits <= listBits; ++bits) {
        const int cells = 1 << bits;
        const int side = 256 >> bits;
        const std::size_t cap = longestListAt(bits, listBits);
        std::vector<uint32_t> childStart((std::size_t {1} << (3 * bits)) + 1, 0);
        std::vector<uint16_t> childList;
        childList.reserve(list.size() * 2);
        std::size_t cell = 0;
        for (int x = 0; x < cells; ++x) {
            for (int y = 0; y < cells; ++y) {
                for (int z = 0; z < cells; ++z, ++cell) {
                    childStart[cell] = static_cast<uint32_t>(childList.size());
                    const std::size_t parent = static_cast<std::size_t>(x >> 1) << (2 * (bits - 1))
                        | static_cast<std::size_t>(y >> 1) << (bits - 1) | static_cast<std::size_t>(z >> 1);
                    const uint32_t first = start[parent], last = start[parent + 1];
                    if (first == last)
                        continue;
                    const int32_t lowX = x * side, lowY = y * side, lowZ = z * side;
                    const int32_t highX = lowX + side - 1, highY = lowY + side - 1, highZ = lowZ + side - 1;
                    least.resize(last - first);
                    uint64_t bound = UINT64_MAX;
                    for (uint32_t j = first; j < last; ++j) {
                        const uint16_t c = list[j];
                        const auto axis = [](int32_t v, int32_t low, int32_t high, uint64_t& gap, uint64_t& far) {
                            const int32_t g = std::max(low - v, 0) + std::max(v - high, 0);
                            const int32_t f = std::max(v - low, high - v);
                            gap += static_cast<uint64_t>(g * g);
                            far += static_cast<uint64_t>(f * f);
                        };
                        uint64_t gap = 0, far = 0;
                        axis(red[c], lowX, highX, gap, far);
                        axis(green[c], lowY, highY, gap, far);
                        axis(blue[c], lowZ, highZ, gap, far);
                        least[j - first] = gap;
                        bound = std::min(bound, far);
                    }
                    // At the bound exactly a colour stays: it may tie with the
                    // nearest and come earlier in enumeration order.
                    for (uint32_t j = first; j < last; ++j)
                        if (least[j - first] <= bound)
                            childList.push_back(list[j]);
                    if (childList.size() - childStart[cell] > cap)
                        childList.resize(childStart[cell]);
                }
            }
        }
        childStart[cell] = static_cast<uint32_t>(childList.size());
        start.swap(childStart);
        list.swap(childList);
    }
    list.shrink_to_fit();
    return {listBits, std::move(start), std::move(list)};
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
