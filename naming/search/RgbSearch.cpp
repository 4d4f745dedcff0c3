#include "naming/search/RgbSearch.h"

#include "naming/search/LinearSearch.h"
#include "naming/search/NearestSet.h"

#include <algorithm>

namespace tintaro::naming {
namespace {

// What the table holds besides its names' bytes: the room the grid's
// candidate lists share with it.
std::size_t bytesBesidesNames(const ColourTable& table)
{
    std::size_t nameBytes = 0;
    for (const ColourTable::Entry& entry : table.entries())
        nameBytes += entry.name().size();
    return table.memoryBytes() - nameBytes;
}

} // namespace

RgbSearch::RgbSearch(const ColourTable& table)
    : table_(&table),
      entries_(table.entries()),
      tableBytes_(bytesBesidesNames(table)),
      measure_(closenessMeasureFor(table.count()))
{
    // A large table's passes read the entries and its grid keeps its own
    // copy, by colour; a smaller one keeps them packed for its passes.
    if (passesPacked()) {
        const std::span<const ColourTable::Entry> entries = entries_;
        packed_ = PackedComponents(entries.size(), [entries](std::size_t i) { return entries[i].components(); });
    }
}

Candidate RgbSearch::nearestCandidate(Components query) const
{
    if (const ColourGrid* grid = grid_.built())
        return grid->nearest(query);
    if (!large())
        return nearestByLinearPass(packed_, query);
    if (passesPacked()) {
        // The pass beats the grid's walk: the grid comes with its lists, once they pay.
        if (grid_.claim(plan::kSearchesPerColourBeforeLists * entries_.size()))
            if (const ColourGrid* grid = buildGrid())
                return grid->nearest(query);
        return nearestByLinearPass(packed_, query);
    }
    // One search builds the grid; the others, and the searches before it
    // pays, take a pass over the entries, as do all while a failed build
    // waits to be tried again.
    if (grid_.claim(plan::kPassesBeforeGrid))
        if (const ColourGrid* grid = buildGrid())
            return grid->nearest(query);
    return nearestByPassOver(entries_, query);
}

NamingResult RgbSearch::nearest(Components colour) const
{
    if (entries_.empty())
        return {};
    const Candidate nearest = nearestCandidate(colour);
    NamingResult result;
    result.entry = &entries_[nearest.index];
    result.squaredDistance = nearest.squaredDistance;
    result.closeness = closenessFor(nearest.squaredDistance, measure_.closenessScale);
    result.selectEnabled = nearest.squaredDistance != 0;
    return result;
}

std::vector<RankedEntry> RgbSearch::nearestEntries(Components colour, std::size_t n) const
{
    n = std::min(n, entries_.size());
    if (n == 0)
        return {};
    NearestSet nearest(n);
    // The grid pays off while the ranking is a small part of the table; a
    // table with a packed copy builds none for it.
    const ColourGrid* grid = n > entries_.size() / 16 ? nullptr : passesPacked() ? grid_.built() : this->grid();
    if (grid)
        grid->rank(colour, nearest);
    else if (passesPacked())
        rankByLinearPass(packed_, colour, nearest);
    else
        rankByPassOver(entries_, colour, nearest);

    std::vector<RankedEntry> ranking;
    ranking.reserve(n);
    for (const Candidate& c : nearest.takeSorted())
        ranking.push_back({&entries_[c.index], c.squaredDistance});
    return ranking;
}

const ColourGrid* RgbSearch::grid() const
{
    if (!large())
        return nullptr;
    if (const ColourGrid* grid = grid_.built())
        return grid;
    return buildGrid();
}

void RgbSearch::prepareFor(std::size_t searches, unsigned threads) const
{
    if (!large() || searches < plan::kPassesBeforeGrid)
        return;
    // A table with a packed copy builds its grid only with the lists, once they pay.
    if (passesPacked() && searches < plan::kSearchesPerColourForListsUpFront * entries_.size())
        return;
    const ColourGrid* grid = this->grid();
    if (grid && searches >= plan::kSearchesPerColourForListsUpFront * grid->distinctColourCount())
        grid->prepareCellLists(std::max(threads, 1u));
}

const ColourGrid* RgbSearch::buildGrid() const
{
    return grid_.tryBuild([this] {
        const std::span<const ColourTable::Entry> entries = entries_;
        ColourGrid grid(entries.size(), [entries](std::size_t i) { return entries[i].components(); });
        const std::size_t most = plan::kMostBytesPerEntry * entries.size();
        // The packed copy of a table that has one stays beside the budget:
        // the lists it waited for get what a table without one gives them.
        const std::size_t used = tableBytes_ + memoryBytes() - packed_.memoryBytes() + grid.memoryBytes();
        grid.limitCellListBytes(used < most ? most - used : 0);
        // Built only once its lists pay, or asked for: its walk alone would
        // be slower than the packed pass.
        if (passesPacked())
            grid.prepareCellLists();
        return grid;
    });
}

std::size_t RgbSearch::memoryBytes() const
{
    const ColourGrid* grid = grid_.built();
    return sizeof(*this) + packed_.memoryBytes() + (grid ? grid->memoryBytes() : 0);
}

} // namespace tintaro::naming
