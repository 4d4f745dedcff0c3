/*
 * Answers exact-name lookups and nearest-colour searches over a finished table. A builder fills
 * one storage block, and entries, lookups and counts read it through `storage_`, where null means
 * an empty table. The search index is made on the first call to `index()` and published through an
 * atomic pointer, so later calls take no lock. Within it, small tables scan a packed copy of the
 * components, while large ones scan the entries until a grid is ready.
 */
#include "naming/ColourTable.h"

#include "naming/ColourTableIndex.h"
#include "naming/ColourTableStorage.h"
#include "naming/LinearSearch.h"
#include "naming/NameLookup.h"

#include <atomic>
#include <mutex>
#include <new>

namespace tintaro::naming {

// Index ------------------------------------------------------------------

ColourTable::Index::Index(std::span<const Entry> entries, std::size_t tableBytes)
    : entries_(entries),
      tableBytes_(tableBytes),
      measure_(closenessMeasureFor(static_cast<int32_t>(entries.size())))
{
    // One copy of the components per table: a large table's passes read the
    // entries and its grid keeps its own, by colour; a table too small for
    // the grid keeps them packed for its passes.
    if (!large())
        packed_ = PackedComponents(entries.size(), [entries](std::size_t i) { return entries[i].components(); });
}

Candidate ColourTable::Index::nearest(Components query) const
{
    if (const ColourGrid* grid = grid_.built())
        return grid->nearest(query);
    if (!large())
        return nearestByLinearPass(packed_, query);
    // One search builds the grid; the others, and the searches before it
    // pays, take a pass over the entries, as do all while a failed build
    // waits to be tried again.
    if (grid_.claim(plan::kPassesBeforeGrid))
        if (const ColourGrid* grid = buildGrid())
            return grid->nearest(query);
    // Only large tables get here, and their `packed_` was left empty, so this pass has to read the
    // entries.
    return nearestByPassOver(entries_, query);
}

// Asking here builds the grid at once, without the count of passes that `nearest` waits for. On
// null, `nearestEntries` ranks by a full pass instead.
const ColourGrid* ColourTable::Index::grid() const
{
    if (!large())
        return nullptr;
    if (const ColourGrid* grid = grid_.built())
        return grid;
    return buildGrid();
}

const ColourGrid* ColourTable::Index::buildGrid() const
{
    return grid_.tryBuild([this] {
        const std::span<const Entry> entries = entries_;
        ColourGrid grid(entries.size(), [entries](std::size_t i) { return entries[i].components(); });
        const std::size_t most = plan::kMostBytesPerEntry * entries.size();
        const std::size_t used = tableBytes_ + memoryBytes() + grid.memoryBytes();
        // The cell lists get what is left of the table's byte allowance. The subtraction is
        // unsigned, so the test keeps it from wrapping: with `most` 1000 and `used` 1200 the limit
        // is 0, not a huge number.
        grid.limitCellListBytes(used < most ? most - used : 0);
        return grid;
    });
}

std::size_t ColourTable::Index::memoryBytes() const
{
    const ColourGrid* grid = grid_.built();
    return sizeof(*this) + packed_.memoryBytes() + (grid ? grid->memoryBytes() : 0);
}

// Table ------------------------------------------------------------------

ColourTable::ColourTable() = default;
// Defaulted here because `unique_ptr` needs the complete `Storage` to destroy it, and the header
// only declares it.
ColourTable::~ColourTable() = default;
// A move hands over the pointer while the storage stays where it is, so the index's span over the
// entries stays valid.
ColourTable::ColourTable(ColourTable&&) noexcept = default;
ColourTable& ColourTable::operator=(ColourTable&&) noexcept = default;

ColourTable ColourTable::fromEntries(const std::vector<std::pair<std::string, std::string>>& entries,
    std::vector<Refused>* refused)
{
    std::size_t bytes = 0;
    for (const auto& [name, text] : entries)
        bytes += name.size() + text.size();
    ColourTableBuilder builder(entries.size(), bytes);
    // Once `add` returns false the remaining pairs are not offered, so they do not appear in
    // `refused` either.
    for (const auto& [name, text] : entries)
        if (!builder.add(name, text))
            break;
    return builder.build(refused);
}

int32_t ColourTable::count() const
{
    return storage_ ? static_cast<int32_t>(storage_->count) : 0;
}

std::span<const ColourTable::Entry> ColourTable::entries() const
{
    return storage_ ? std::span<const Entry>(storage_->entries(), storage_->count) : std::span<const Entry>();
}

const ColourTable::Entry* ColourTable::find(std::string_view name) const
{
    if (!storage_)
        return nullptr;
    const Storage& s = *storage_;
    // The hash must come from `NameLookup::hashOf`; `nameAt` lets the lookup compare whole names,
    // since different names can share a hash.
    const std::optional<uint32_t> found
        = s.names.find(name, NameLookup::hashOf(name), [&s](uint32_t i) { return s.nameAt(i); });
    return found ? &s.entries()[*found] : nullptr;
}

std::optional<std::string_view> ColourTable::objectForKey(std::string_view name) const
{
    const Entry* entry = find(name);
    return entry ? std::optional<std::string_view>(entry->colourText()) : std::nullopt;
}

std::size_t ColourTable::memoryBytes() const
{
    if (!storage_)
        return 0;
    const Storage& s = *storage_;
    // Takes no lock: `index()` calls this while holding `indexMaking`, and locking that mutex
    // again would deadlock.
    const Index* built = s.builtIndex.load(std::memory_order_acquire);
    return sizeof(Storage) + s.blockBytes + s.names.memoryBytes() + (built ? built->memoryBytes() : 0);
}

const ColourTable::Index& ColourTable::index() const
{
    // A table made empty, or moved from, has no index of its own.
    static const Index empty;
    if (!storage_ || storage_->count == 0)
        return empty;
    Storage& s = *storage_;
    if (const Index* built = s.builtIndex.load(std::memory_order_acquire))
        return *built;
    const std::lock_guard<std::mutex> lock(s.indexMaking);
    // Another thread may have made the index while this one waited for the lock.
    if (!s.index) {
        const std::span<const Entry> entries(s.entries(), s.count);
        std::size_t nameBytes = 0;
        for (const Entry& entry : entries)
            nameBytes += entry.name().size();
        // `builtIndex` is still null here, so `memoryBytes()` leaves the index out, as
        // `tableBytes` requires.
        s.index = std::make_unique<Index>(entries, memoryBytes() - nameBytes);
        // Stored last, with release, so a thread that loads the pointer with acquire sees a fully
        // constructed index.
        s.builtIndex.store(s.index.get(), std::memory_order_release);
    }
    return *s.index;
}

} // namespace tintaro::naming
