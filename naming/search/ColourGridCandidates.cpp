// The per-cell candidate lists of the colour grid: how they are built and when.

#include "naming/search/ColourGrid.h"

#include "naming/search/ProcessorFeatures.h"
#include "naming/search/SearchPlan.h"
#include "naming/search/ThreadTeam.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <limits>
#include <memory>
#include <sched.h>
#include <span>
#include <thread>
#include <vector>

namespace tintaro::naming {
namespace {

using plan::kBeaters;
using plan::kLeastListBits;
using plan::kMostListBits;

int listBitsFor(std::size_t colours)
{
    int bits = kLeastListBits;
    while (bits < kMostListBits && (std::size_t {1} << (3 * bits)) < colours)
        ++bits;
    return bits;
}
constexpr std::size_t kMostColours = plan::kMostListColours;
static_assert(kMostColours <= std::numeric_limits<uint16_t>::max());

// The lists are made level by level, each cell's from its parent's (a cell's
// candidates are among its parent's: its least distances are no smaller and
// its bound no larger). A list longer than its level allows is dropped, and
// its cell's descendants fall back to the grid walk: this bounds the work of
// level l + 1 by 8^(l+1) times level l's cap, whatever the colours.
// The last level's cap is where scanning a list stops beating the grid walk.
constexpr std::size_t longestListAt(int bits, int lastBits)
{
    if (bits == lastBits)
        return plan::kLongestListAtLastLevel;
    switch (bits) {
    case 3: return plan::kLongestListAt8Cells;
    case 4: return plan::kLongestListAt16Cells;
    case 5: return plan::kLongestListAt32Cells;
    default: return SIZE_MAX;
    }
}

// Leaves the numbers a vector grows by unwritten: a level's joined lists and
// each slab's are written in full before they are read, and zero-filling
// them first (on the one thread that joins the slabs) cost as much as
// copying them in on every thread.
template <typename T>
struct UnfilledAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() = default;
    template <typename U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};
template <typename T>
using UnfilledVector = std::vector<T, UnfilledAllocator<T>>;

// Each level's lists, component by component so that measuring a parent's
// list against a child cell runs in vector lanes.
struct Lists {
    std::vector<uint32_t> start;
    UnfilledVector<int32_t> red, green, blue;
    UnfilledVector<uint16_t> colour;
    // Room for n colours; what it held is not kept.
    void resizeUnkept(std::size_t n)
    {
        for (auto* numbers : {&red, &green, &blue}) {
            numbers->clear();
            numbers->resize(n);
        }
        colour.clear();
        colour.resize(n);
    }
    // Room for n colours, those it held kept up to n.
    void resize(std::size_t n)
    {
        red.resize(n);
        green.resize(n);
        blue.resize(n);
        colour.resize(n);
    }
};


// Drops from lists[first, last) every colour that another colour beats at
// every point of the cell [low, high]. The difference of two squared
// distances, |p - c|^2 - |p - d|^2, is the sum over the axes of
// (d - c)(2p - c - d): affine in p, so its least value over the box takes,
// on each axis, the face that d - c points away from, 2 (d - c) low where
// d > c and 2 (d - c) high elsewhere, less |d|^2 - |c|^2. Above 0, d is
// strictly nearer than c all over the cell and c is nearest nowhere in it,
// not even by the tie-break. The beaters are the list's own colours whose
// farthest points of the cell (`farthest`, in list order) are nearest.
// Returns how many stay, kept in order.
[[gnu::always_inline]] inline std::size_t withoutBeaten(Lists& lists, std::size_t first, std::size_t last, const std::vector<int32_t>& farthest,
    std::array<int32_t, 3> low, std::array<int32_t, 3> high, std::vector<uint8_t>& beaten,
    std::vector<int32_t>& norms)
{
    std::array<std::size_t, kBeaters> beaters {};
    std::size_t beaterCount = 0;
    for (std::size_t j = 0; j < last - first; ++j) {
        if (beaterCount == kBeaters && farthest[j] >= farthest[beaters[kBeaters - 1]])
            continue;
        std::size_t at = beaterCount < kBeaters ? beaterCount++ : kBeaters - 1;
        while (at > 0 && farthest[beaters[at - 1]] > farthest[j]) {
            beaters[at] = beaters[at - 1];
            --at;
        }
        beaters[at] = j;
    }
    std::array<std::array<int32_t, 3>, kBeaters> beater {};
    for (std::size_t k = 0; k < beaterCount; ++k)
        beater[k] = {lists.red[first + beaters[k]], lists.green[first + beaters[k]], lists.blue[first + beaters[k]]};
    const std::size_t n = last - first;
    beaten.assign(n, 0);
    norms.resize(n);
    int32_t* red = lists.red.data() + first;
    int32_t* green = lists.green.data() + first;
    int32_t* blue = lists.blue.data() + first;
    for (std::size_t j = 0; j < n; ++j)
        norms[j] = red[j] * red[j] + green[j] * green[j] + blue[j] * blue[j];
    // Twice the least of (d - c) p over [lo, hi] is the least of the affine
    // term; the sums stay far inside int32 (|d - c| <= 255, p <= 255).
    const auto leastOnAxis = [](int32_t c, int32_t d, int32_t lo, int32_t hi) {
        const int32_t towards = d - c;
        return towards * (towards > 0 ? lo : hi);
    };
    for (std::size_t k = 0; k < beaterCount; ++k) {
        const int32_t br = beater[k][0], bg = beater[k][1], bb = beater[k][2];
        const int32_t beaterNorm = br * br + bg * bg + bb * bb;
        for (std::size_t j = 0; j < n; ++j) {
            const int32_t least = 2
                    * (leastOnAxis(red[j], br, low[0], high[0]) + leastOnAxis(green[j], bg, low[1], high[1])
                        + leastOnAxis(blue[j], bb, low[2], high[2]))
                - beaterNorm + norms[j];
            beaten[j] |= least > 0 ? 1 : 0;
        }
    }
    std::size_t kept = 0;
    for (std::size_t j = 0; j < n; ++j) {
        red[kept] = red[j];
        green[kept] = green[j];
        blue[kept] = blue[j];
        lists.colour[first + kept] = lists.colour[first + j];
        kept += beaten[j] ? 0 : 1;
    }
    return kept;
}

} // namespace

// The most cells a block may hold (as a power of two, at most 2^8) with no
// block's lists longer than a 16-bit offset reaches.
int blockShiftFor(const std::vector<uint32_t>& start)
{
    const std::size_t cells = start.size() - 1;
    for (int shift = 8; shift > 0; --shift) {
        bool fits = true;
        for (std::size_t block = 0; fits && (block << shift) < cells; ++block)
            fits = start[std::min((block + 1) << shift, cells)] - start[block << shift] <= UINT16_MAX;
        if (fits)
            return shift;
    }
    return 0;  // one list alone never exceeds it: its colours are at most kMostColours
}

// Picks, among the levels, the lists that fit the byte budget and leave the
// least work to a search: a level's lists are kept shortest first while they
// fit, and a query in a cell without one counts as scanning the longest list
// the last level allows (where the grid walk and a list cost about the same).
class ColourGrid::ListChooser {
public:
    ListChooser(std::size_t budget, std::size_t walkCost) : budget_(budget), walkCost_(walkCost) {}

    // False when this level's offsets are already over the budget.
    bool consider(int bits, const std::vector<uint32_t>& start, std::span<const uint16_t> colours)
    {
        const std::size_t cells = start.size() - 1;
        // Leaving lists out only shortens the blocks: the whole level's blocks decide.
        const int blockShift = blockShiftFor(start);
        const std::size_t offsetBytes
            = ((cells >> blockShift) + 1) * sizeof(uint32_t) + start.size() * sizeof(uint16_t);
        if (offsetBytes > budget_)
            return false;
        const std::size_t room = (budget_ - offsetBytes) / sizeof(uint16_t);
        // Lists are kept shortest first while they fit: counted by length
        // (a level's lists are at most its cap long, or as long as the colours).
        std::vector<uint32_t> withLength;
        for (std::size_t cell = 0; cell < cells; ++cell) {
            const uint32_t length = start[cell + 1] - start[cell];
            if (length >= withLength.size())
                withLength.resize(std::max<std::size_t>(length + 1, 2 * withLength.size()), 0);
            ++withLength[length];
        }
        // The longest list kept, and how many lists of just that length fit.
        std::size_t kept = 0, keptLength = 0, longestKept = 0;
        uint32_t longest = 0;
        for (uint32_t length = 1; length < withLength.size(); ++length) {
            if (withLength[length] == 0)
                continue;
            const std::size_t fitting = std::min<std::size_t>(withLength[length], (room - keptLength) / length);
            if (fitting == 0)
                break;
            kept += fitting;
            keptLength += fitting * length;
            longest = length;
            longestKept = fitting;
            if (fitting < withLength[length])
                break;
        }
        if (kept == 0)
            return true;
        // Work per query over the whole level, in colours scanned.
        const double work = (static_cast<double>(keptLength) + static_cast<double>(cells - kept) * walkCost_)
            / static_cast<double>(cells);
        if (chosen_.start.empty() || work <= bestWork_) {
            bestWork_ = work;
            // Fresh arrays, so that no earlier level's room stays held.
            CellLists chosen;
            chosen.bits = bits;
            chosen.blockShift = blockShift;
            chosen.blockStart.assign((cells >> blockShift) + 1, 0);
            chosen.start.assign(start.size(), 0);
            chosen.colours.reserve(keptLength);
            for (std::size_t cell = 0; cell <= cells; ++cell) {
                const auto at = static_cast<uint32_t>(chosen.colours.size());
                if ((cell & ((std::size_t {1} << blockShift) - 1)) == 0)
                    chosen.blockStart[cell >> blockShift] = at;
                chosen.start[cell] = static_cast<uint16_t>(at - chosen.blockStart[cell >> blockShift]);
                if (cell == cells)
                    break;
                const uint32_t length = start[cell + 1] - start[cell];
                if (length == 0 || length > longest || (length == longest && longestKept == 0))
                    continue;
                longestKept -= length == longest ? 1 : 0;
                chosen.colours.insert(chosen.colours.end(), colours.begin() + start[cell],
                    colours.begin() + start[cell + 1]);
            }
            chosen_ = std::move(chosen);
        }
        return true;
    }

    CellLists take() { return std::move(chosen_); }
    std::size_t budget() const { return budget_; }

private:
    std::size_t budget_;
    double walkCost_;
    double bestWork_ = 0;
    CellLists chosen_;
};

namespace {

// One slab of a level, the cells from `cellFrom` to `cellTo` in cell order:
// their lists from their parents' alone, so that slabs can be made side by
// side. `starts` gets each cell's offset into `out`, slab-relative, and the
// slab's length last.
[[gnu::always_inline]] inline void buildSlabOf(const Lists& parents, int bits, std::size_t cap, std::size_t cellFrom, std::size_t cellTo, Lists& out,
    std::vector<uint32_t>& starts)
{
    const std::size_t mask = (std::size_t {1} << bits) - 1;
    const int side = 256 >> bits;
    std::vector<int32_t> least, farthest, keptFarthest, norms;
    std::vector<uint8_t> beaten;
    out.resize(0);
    starts.clear();
    starts.reserve(cellTo - cellFrom + 1);
    std::size_t used = 0;
    for (std::size_t cell = cellFrom; cell < cellTo; ++cell) {
        const auto x = static_cast<int>(cell >> (2 * bits)), y = static_cast<int>((cell >> bits) & mask),
                   z = static_cast<int>(cell & mask);
        starts.push_back(static_cast<uint32_t>(used));
        const std::size_t parent = static_cast<std::size_t>(x >> 1) << (2 * (bits - 1))
            | static_cast<std::size_t>(y >> 1) << (bits - 1) | static_cast<std::size_t>(z >> 1);
        const uint32_t first = parents.start[parent], last = parents.start[parent + 1];
        if (first == last)
            continue;
        const int32_t lowX = x * side, lowY = y * side, lowZ = z * side;
        const int32_t highX = lowX + side - 1, highY = lowY + side - 1, highZ = lowZ + side - 1;
        const std::size_t n = last - first;
        least.resize(n);
        farthest.resize(n);
        keptFarthest.resize(n);
        const int32_t* red = parents.red.data() + first;
        const int32_t* green = parents.green.data() + first;
        const int32_t* blue = parents.blue.data() + first;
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
            farthest[j] = fr * fr + fg * fg + fb * fb;
            bound = std::min(bound, farthest[j]);
        }
        // At the bound exactly a colour stays: it may tie with the
        // nearest and come earlier in enumeration order.
        if (out.red.size() < used + n)
            out.resize(std::max(2 * out.red.size(), used + n));
        std::size_t kept = used;
        for (std::size_t j = 0; j < n; ++j) {
            out.red[kept] = red[j];
            out.green[kept] = green[j];
            out.blue[kept] = blue[j];
            out.colour[kept] = parents.colour[first + j];
            keptFarthest[kept - used] = farthest[j];
            kept += least[j] <= bound ? 1 : 0;
        }
        kept = used
            + withoutBeaten(
                out, used, kept, keptFarthest, {lowX, lowY, lowZ}, {highX, highY, highZ}, beaten, norms);
        if (kept - used <= cap)
            used = kept;
    }
    starts.push_back(static_cast<uint32_t>(used));
    out.resize(used);
}

using SlabBuild = void (*)(const Lists&, int, std::size_t, std::size_t, std::size_t, Lists&, std::vector<uint32_t>&);

void plainSlabBuild(const Lists& parents, int bits, std::size_t cap, std::size_t cellFrom, std::size_t cellTo,
    Lists& out, std::vector<uint32_t>& starts)
{
    buildSlabOf(parents, bits, cap, cellFrom, cellTo, out, starts);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Measuring a list against a cell and its beaters is 32-bit products and
// minima across the list: twice the lanes where the processor has AVX2.
[[gnu::target("avx2")]] void wideSlabBuild(const Lists& parents, int bits, std::size_t cap, std::size_t cellFrom,
    std::size_t cellTo, Lists& out, std::vector<uint32_t>& starts)
{
    buildSlabOf(parents, bits, cap, cellFrom, cellTo, out, starts);
}

SlabBuild chosenSlabBuild() { return processorHasAvx2() ? wideSlabBuild : plainSlabBuild; }
#else
SlabBuild chosenSlabBuild() { return plainSlabBuild; }
#endif

// The processors this process may run on, at least 1.
unsigned processorsAvailable()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::max(std::thread::hardware_concurrency(), 1u);
}

// Threads for a table's lists: none beside the caller's for a small table,
// where starting them costs more than they share.
unsigned threadsForLists(std::size_t colours, unsigned wanted)
{
    if (colours < plan::kThreadsFromColours)
        return 1;
    return std::clamp(wanted == 0 ? processorsAvailable() : wanted, 1u, plan::kMostThreads);
}

// A level's lists, in slabs of cells taken in turn by the team's threads
// and joined in cell order, each slab copied to its place by whichever
// thread takes it: the same lists, cell for cell, as one pass makes. More
// slabs than threads, so that a thread that finds its slabs quick (empty
// cells, short lists) takes more. What a slab throws (no memory) is thrown
// here, once every thread is done with the level.
void buildLevel(const Lists& parents, int bits, std::size_t cap, ThreadTeam& team, Lists& child,
    std::vector<Lists>& slabs, std::vector<std::vector<uint32_t>>& starts)
{
    const std::size_t cells = std::size_t {1} << (3 * bits);
    const std::size_t slabCount = team.size() == 1 ? 1 : std::min(cells, team.size() * plan::kListSlabsPerThread);
    slabs.resize(std::max(slabs.size(), slabCount));
    starts.resize(std::max(starts.size(), slabCount));
    std::vector<std::exception_ptr> failures(slabCount);
    const SlabBuild buildSlab = chosenSlabBuild();
    std::atomic<std::size_t> nextSlab {0};
    team.run([&] {
        for (std::size_t slab; (slab = nextSlab.fetch_add(1, std::memory_order_relaxed)) < slabCount;) {
            try {
                buildSlab(parents, bits, cap, cells * slab / slabCount, cells * (slab + 1) / slabCount, slabs[slab],
                    starts[slab]);
            } catch (...) {
                failures[slab] = std::current_exception();
            }
        }
    });
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);

    std::vector<std::size_t> at(slabCount + 1, 0);
    for (std::size_t slab = 0; slab < slabCount; ++slab)
        at[slab + 1] = at[slab] + slabs[slab].red.size();
    child.start.resize(cells + 1);
    child.resizeUnkept(at[slabCount]);
    child.start[cells] = static_cast<uint32_t>(at[slabCount]);
    nextSlab = 0;
    team.run([&] {
        for (std::size_t slab; (slab = nextSlab.fetch_add(1, std::memory_order_relaxed)) < slabCount;) {
            const Lists& from = slabs[slab];
            const std::size_t firstCell = cells * slab / slabCount;
            for (std::size_t k = 0; k + 1 < starts[slab].size(); ++k)
                child.start[firstCell + k] = static_cast<uint32_t>(at[slab] + starts[slab][k]);
            const auto to = static_cast<std::ptrdiff_t>(at[slab]);
            std::copy(from.red.begin(), from.red.end(), child.red.begin() + to);
            std::copy(from.green.begin(), from.green.end(), child.green.begin() + to);
            std::copy(from.blue.begin(), from.blue.end(), child.blue.begin() + to);
            std::copy(from.colour.begin(), from.colour.end(), child.colour.begin() + to);
        }
    });
}

} // namespace

ColourGrid::CellLists ColourGrid::buildCellLists(unsigned threads) const
{
    const std::size_t count = colours_.size();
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

    ThreadTeam team(threadsForLists(count, threads));
    const int listBits = listBitsFor(count);
    // The lists' own record counts against the budget too.
    ListChooser chooser(listBytesBudget_ > sizeof(CellLists) ? listBytesBudget_ - sizeof(CellLists) : 0,
        longestListAt(listBits, listBits));
    Lists child;
    // The slabs' room, kept from level to level: its pages are made once.
    std::vector<Lists> slabs;
    std::vector<std::vector<uint32_t>> starts;
    for (int bits = 1; bits <= listBits; ++bits) {
        // A level whose 16-bit offsets alone are over the budget is not worth building.
        if (((std::size_t {1} << (3 * bits)) + 1) * sizeof(uint16_t) > chooser.budget())
            break;
        buildLevel(lists, bits, longestListAt(bits, listBits), team, child, slabs, starts);
        std::swap(lists, child);
        if (!chooser.consider(bits, lists.start, lists.colour))
            break;  // finer levels' offsets alone are over the budget
    }
    return chooser.take();
}

void ColourGrid::prepareCellLists(unsigned threads) const
{
    if (colours_.empty() || colours_.size() > kMostColours)
        return;
    // None within the budget leaves an empty record: searches stop counting.
    // A build that fails leaves none, and searches take the grid walk.
    lists_->tryBuild([this, threads] { return buildCellLists(threads); });
}

const ColourGrid::CellLists* ColourGrid::cellListsForSearch() const
{
    if (const CellLists* lists = lists_->built())
        return lists->cellCount() == 0 ? nullptr : lists;
    // Building costs many walks' time (naming/search/SearchPlan.h): a table that
    // answers only a few queries a colour never pays for it. One search
    // builds; the others keep walking the grid meanwhile rather than wait.
    const std::size_t perColour = colours_.size() >= plan::kColoursNamedInBulk
        ? plan::kThreadedSearchesPerColourBeforeLists
        : plan::kSearchesPerColourBeforeLists;
    if (colours_.size() > kMostColours || !lists_->claim(perColour * colours_.size()))
        return nullptr;
    prepareCellLists();
    const CellLists* lists = lists_->built();
    return lists && lists->cellCount() > 0 ? lists : nullptr;
}

} // namespace tintaro::naming
