#include "naming/search/ColourGrid.h"

#include "naming/search/SearchPlan.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace tintaro::naming {
namespace {

using plan::kColoursPerCell;
using plan::kMostBitsPerAxis;

// Spreads the 8 bits of a component three places apart, for Morton keys.
constexpr std::array<uint32_t, 256> kSpread = [] {
    std::array<uint32_t, 256> spread {};
    for (uint32_t v = 0; v < 256; ++v)
        for (int bit = 0; bit < 8; ++bit)
            spread[v] |= ((v >> bit) & 1u) << (3 * bit);
    return spread;
}();

constexpr uint32_t mortonKey(uint32_t red, uint32_t green, uint32_t blue)
{
    return kSpread[red] << 2 | kSpread[green] << 1 | kSpread[blue];
}

// The component whose bits lie three places apart in the low 24 bits of `key`.
constexpr uint32_t unspread(uint32_t key)
{
    uint32_t v = 0;
    for (int bit = 0; bit < 8; ++bit)
        v |= ((key >> (3 * bit)) & 1u) << bit;
    return v;
}

// The colour of a Morton key, packed as 0x00RRGGBB, from what each of the
// key's three bytes gives: three look-ups in place of 24 bit steps a colour.
constexpr std::array<std::array<uint32_t, 256>, 3> kColourOfKeyByte = [] {
    std::array<std::array<uint32_t, 256>, 3> parts {};
    for (uint32_t at = 0; at < 3; ++at)
        for (uint32_t byte = 0; byte < 256; ++byte) {
            const uint32_t key = byte << (8 * at);
            parts[at][byte] = unspread(key >> 2) << 16 | unspread(key >> 1) << 8 | unspread(key);
        }
    return parts;
}();

constexpr uint32_t packedColourOfKey(uint32_t key)
{
    return kColourOfKeyByte[0][key & 0xff] | kColourOfKeyByte[1][(key >> 8) & 0xff]
        | kColourOfKeyByte[2][(key >> 16) & 0xff];
}
static_assert(packedColourOfKey(mortonKey(0x12, 0x34, 0x56)) == 0x123456);
static_assert(packedColourOfKey(mortonKey(0xff, 0x00, 0x80)) == 0xff0080);
static_assert(packedColourOfKey(mortonKey(0x01, 0xfe, 0x7f)) == 0x01fe7f);

// Items are (24-bit Morton key << 32 | enumeration index). A stable LSD radix
// sort on the key keeps equal colours in enumeration order.
void sortByKey(std::vector<uint64_t>& items)
{
    if (items.empty())
        return;
    std::vector<uint64_t> sorted(items.size());
    for (int shift = 32; shift < 56; shift += 8) {
        std::array<std::size_t, 256> start {};
        for (const uint64_t item : items)
            ++start[(item >> shift) & 0xff];
        if (start[(items.front() >> shift) & 0xff] == items.size())
            continue;  // every key has the same digit here
        std::size_t offset = 0;
        for (std::size_t& s : start)
            offset += std::exchange(s, offset);
        for (const uint64_t item : items)
            sorted[start[(item >> shift) & 0xff]++] = item;
        items.swap(sorted);
    }
}

int bitsPerAxisFor(std::size_t distinctColours)
{
    int bits = 1;
    while (bits < kMostBitsPerAxis && (std::size_t {1} << (3 * (bits + 1))) * kColoursPerCell <= distinctColours)
        ++bits;
    return bits;
}

// The squared gap between a coordinate and the span of cell `cell` along one axis.
uint64_t squaredAxisGap(int32_t coordinate, int cell, int side)
{
    const int32_t low = cell * side;
    const int32_t high = low + side - 1;
    if (coordinate < low)
        return squaredDifference(low, coordinate);
    if (coordinate > high)
        return squaredDifference(coordinate, high);
    return 0;
}

} // namespace

uint32_t mortonKeyOf(uint32_t red, uint32_t green, uint32_t blue)
{
    return mortonKey(red & 0xff, green & 0xff, blue & 0xff);
}

void ColourGrid::build(std::vector<uint64_t> items)
{
    const std::size_t count = items.size();
    entryCount_ = count;
    sortByKey(items);

    const auto keyOf = [&](std::size_t i) { return static_cast<uint32_t>(items[i] >> 32); };
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < count; ++i)
        distinct += (i == 0 || keyOf(i) != keyOf(i - 1)) ? 1 : 0;

    colours_.reserve(distinct);
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = static_cast<uint32_t>(items[i]);
        const uint32_t key = keyOf(i);
        if (i == 0 || key != keyOf(i - 1)) {
            const uint32_t rgb = packedColourOfKey(key);
            colours_.push_back({index, static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                static_cast<uint8_t>(rgb)});
            continue;
        }
        // A later entry of the colour just added.
        const auto colour = static_cast<uint32_t>(colours_.size() - 1);
        if (repeatedColours_.empty() || repeatedColours_.back() != colour) {
            repeatedColours_.push_back(colour);
            laterStart_.push_back(static_cast<uint32_t>(laterEntries_.size()));
        }
        laterEntries_.push_back(index);
    }
    if (!repeatedColours_.empty())
        laterStart_.push_back(static_cast<uint32_t>(laterEntries_.size()));
    items = {};
    repeatedColours_.shrink_to_fit();
    laterStart_.shrink_to_fit();
    laterEntries_.shrink_to_fit();

    // The cell of a colour is the top 3 * bits_ bits of its Morton key, and
    // the colours are sorted by key: each cell's colours are one run.
    bits_ = bitsPerAxisFor(distinct);
    const std::size_t cellCount = std::size_t {1} << (3 * bits_);
    const int shift = 3 * (8 - bits_);
    cellStart_.assign(cellCount + 1, 0);
    lowCell_ = {UINT8_MAX, UINT8_MAX, UINT8_MAX};
    highCell_ = {0, 0, 0};
    for (const Colour& c : colours_) {
        ++cellStart_[(mortonKey(c.red, c.green, c.blue) >> shift) + 1];
        const uint8_t cell[3] = {static_cast<uint8_t>(c.red >> (8 - bits_)),
            static_cast<uint8_t>(c.green >> (8 - bits_)), static_cast<uint8_t>(c.blue >> (8 - bits_))};
        for (int axis = 0; axis < 3; ++axis) {
            lowCell_[axis] = std::min(lowCell_[axis], cell[axis]);
            highCell_[axis] = std::max(highCell_[axis], cell[axis]);
        }
    }
    for (std::size_t cell = 0; cell < cellCount; ++cell)
        cellStart_[cell + 1] += cellStart_[cell];
}

std::size_t ColourGrid::memoryBytes() const
{
    std::size_t bytes = sizeof(*lists_) + cellStart_.capacity() * sizeof(uint32_t)
        + colours_.capacity() * sizeof(Colour)
        + (repeatedColours_.capacity() + laterStart_.capacity() + laterEntries_.capacity()) * sizeof(uint32_t);
    if (const CellLists* lists = lists_->built())
        bytes += lists->blockStart.capacity() * sizeof(uint32_t)
            + (lists->start.capacity() + lists->colours.capacity()) * sizeof(uint16_t);
    return bytes;
}

std::pair<std::size_t, std::size_t> ColourGrid::cellsWithLists() const
{
    const CellLists* lists = lists_->built();
    if (!lists || lists->start.empty())
        return {0, 0};
    std::size_t with = 0;
    for (std::size_t cell = 0; cell < lists->cellCount(); ++cell)
        with += lists->first(cell) != lists->first(cell + 1) ? 1 : 0;
    return {with, lists->cellCount()};
}

// Visits cells ring by ring around the query's cell (rings of equal
// Chebyshev distance in cells), skipping every cell whose nearest point is
// farther than the visitor's bound, and stops at the first ring that lies
// wholly beyond it. Cells at exactly the bound are still visited: they may
// hold an entry at the same distance that comes earlier in enumeration order.
template <typename Visitor>
void ColourGrid::search(Components query, Visitor& visitor) const
{
    if (colours_.empty())
        return;
    // Only the cells of the box that holds every colour are walked: a query
    // far from a clustered table starts at the box's nearest cell, and the
    // empty cells between are never looked at. Within the box, the gap along
    // an axis grows away from the home cell, so each ring still bounds every
    // cell beyond it.
    const int side = 256 >> bits_;
    const int shift = 8 - bits_;
    const int32_t q[3] = {query.red, query.green, query.blue};
    int home[3];
    uint64_t homeGap[3];
    int reach = 0;
    for (int axis = 0; axis < 3; ++axis) {
        home[axis] = std::clamp(std::clamp(q[axis], 0, 255) >> shift, int {lowCell_[axis]}, int {highCell_[axis]});
        homeGap[axis] = squaredAxisGap(q[axis], home[axis], side);
        reach = std::max({reach, home[axis] - lowCell_[axis], highCell_[axis] - home[axis]});
    }
    const uint64_t homeDistance = homeGap[0] + homeGap[1] + homeGap[2];
    const auto inBox = [this](int axis, int cell) { return cell >= lowCell_[axis] && cell <= highCell_[axis]; };

    const auto scanCell = [&](uint32_t cell, uint64_t cellDistance) {
        if (cellDistance <= visitor.bound())
            visitor.visit(cellStart_[cell], cellStart_[cell + 1]);
    };

    for (int ring = 0; ring <= reach; ++ring) {
        if (ring > 0) {
            uint64_t ringDistance = UINT64_MAX;
            for (int axis = 0; axis < 3; ++axis)
                for (const int cell : {home[axis] - ring, home[axis] + ring})
                    if (inBox(axis, cell))
                        ringDistance = std::min(ringDistance,
                            homeDistance - homeGap[axis] + squaredAxisGap(q[axis], cell, side));
            if (ringDistance == UINT64_MAX || ringDistance > visitor.bound())
                return;
        }
        const int xFirst = std::max<int>(lowCell_[0], home[0] - ring), xLast = std::min<int>(highCell_[0], home[0] + ring);
        const int yFirst = std::max<int>(lowCell_[1], home[1] - ring), yLast = std::min<int>(highCell_[1], home[1] + ring);
        const int zFirst = std::max<int>(lowCell_[2], home[2] - ring), zLast = std::min<int>(highCell_[2], home[2] + ring);
        for (int x = xFirst; x <= xLast; ++x) {
            const uint64_t gx = squaredAxisGap(q[0], x, side);
            if (gx + homeGap[1] + homeGap[2] > visitor.bound())
                continue;
            const bool onRingInX = std::abs(x - home[0]) == ring;
            for (int y = yFirst; y <= yLast; ++y) {
                const uint64_t gxy = gx + squaredAxisGap(q[1], y, side);
                if (gxy + homeGap[2] > visitor.bound())
                    continue;
                const uint32_t xyKey = kSpread[x] << 2 | kSpread[y] << 1;
                const auto visitZ = [&](int z) { scanCell(xyKey | kSpread[z], gxy + squaredAxisGap(q[2], z, side)); };
                if (onRingInX || std::abs(y - home[1]) == ring) {
                    for (int z = zFirst; z <= zLast; ++z)
                        visitZ(z);
                } else {
                    // Inside the ring in x and y: only its two faces in z belong to it.
                    if (inBox(2, home[2] - ring))
                        visitZ(home[2] - ring);
                    if (inBox(2, home[2] + ring))
                        visitZ(home[2] + ring);
                }
            }
        }
    }
}

Candidate ColourGrid::nearest(Components query) const
{
    if (inCube(query.red, query.green, query.blue)) {
        if (const CellLists* lists = cellListsForSearch()) {
            const int shift = 8 - lists->bits;
            const std::size_t cell = static_cast<std::size_t>(query.red >> shift) << (2 * lists->bits)
                | static_cast<std::size_t>(query.green >> shift) << lists->bits
                | static_cast<std::size_t>(query.blue >> shift);
            const uint32_t first = lists->first(cell), last = lists->first(cell + 1);
            if (first != last) {
                uint64_t least = UINT64_MAX;
                for (uint32_t j = first; j < last; ++j) {
                    const Colour& c = colours_[lists->colours[j]];
                    const auto d = static_cast<uint64_t>(squaredDistanceInCube(c, query));
                    least = std::min(least, d << 32 | c.firstIndex);
                }
                return {least >> 32, static_cast<uint32_t>(least)};
            }
        }
    }
    return nearestByWalk(query);
}

Candidate ColourGrid::nearestByWalk(Components query) const
{
    if (inCube(query.red, query.green, query.blue)) {
        // Distances in the cube fit in 18 bits: distance and index make one
        // key whose minimum is the nearest entry, earliest first, without a
        // branch per colour.
        struct InCubeVisitor {
            const ColourGrid& grid;
            Components query;
            uint64_t best = UINT64_MAX;
            uint64_t bound() const { return best >> 32; }
            void visit(uint32_t first, uint32_t last)
            {
                uint64_t least = best;
                for (uint32_t j = first; j < last; ++j) {
                    const Colour& c = grid.colours_[j];
                    const auto d = static_cast<uint64_t>(squaredDistanceInCube(c, query));
                    least = std::min(least, d << 32 | c.firstIndex);
                }
                best = least;
            }
        } visitor {*this, query};
        search(query, visitor);
        if (visitor.best == UINT64_MAX)
            return {};
        return {visitor.best >> 32, static_cast<uint32_t>(visitor.best)};
    }

    struct AnywhereVisitor {
        const ColourGrid& grid;
        Components query;
        Candidate best;
        uint64_t bound() const { return best.squaredDistance; }
        void visit(uint32_t first, uint32_t last)
        {
            for (uint32_t j = first; j < last; ++j) {
                const Colour& c = grid.colours_[j];
                const Candidate candidate {squaredDistance(c, query), c.firstIndex};
                if (candidate < best)
                    best = candidate;
            }
        }
    } visitor {*this, query, {}};
    search(query, visitor);
    return visitor.best;
}

void ColourGrid::rank(Components query, NearestSet& nearest) const
{
    struct RankVisitor {
        const ColourGrid& grid;
        Components query;
        NearestSet& nearest;
        uint64_t bound() const { return nearest.bound(); }
        void visit(uint32_t first, uint32_t last)
        {
            for (uint32_t j = first; j < last; ++j) {
                const Colour& c = grid.colours_[j];
                const uint64_t d = squaredDistance(c, query);
                if (d > nearest.bound())
                    continue;
                if (!nearest.offer({d, c.firstIndex}) || grid.repeatedColours_.empty())
                    continue;
                // Later entries come in enumeration order: once one is turned away, so are the rest.
                const auto repeated = std::lower_bound(grid.repeatedColours_.begin(), grid.repeatedColours_.end(), j);
                if (repeated == grid.repeatedColours_.end() || *repeated != j)
                    continue;
                const auto k = static_cast<std::size_t>(repeated - grid.repeatedColours_.begin());
                for (uint32_t m = grid.laterStart_[k]; m < grid.laterStart_[k + 1]; ++m)
                    if (!nearest.offer({d, grid.laterEntries_[m]}))
                        break;
            }
        }
    } visitor {*this, query, nearest};
    search(query, visitor);
}

} // namespace tintaro::naming
