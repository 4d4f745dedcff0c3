/*
 * Answers look-ups and enumeration from one storage object that the builder fills. Entries sit at
 * the start of its block, and the name look-up yields an index into them. A default-made or
 * moved-from table has no storage, so the readers check for null first and answer as an empty
 * table.
 */
#include "naming/table/ColourTable.h"

#include "naming/table/ColourTableStorage.h"
#include "naming/table/NameLookup.h"

#include <new>

namespace tintaro::naming {

const ColourTable::Entry* ColourTable::entriesIn(const ColourTableStorage& storage)
{
    return std::launder(reinterpret_cast<const Entry*>(storage.block.get()));
}

// Defaulted here, where the storage type is complete, because the unique_ptr's deleter needs its
// full definition.
ColourTable::ColourTable() = default;
ColourTable::~ColourTable() = default;
ColourTable::ColourTable(ColourTable&&) noexcept = default;
ColourTable& ColourTable::operator=(ColourTable&&) noexcept = default;

ColourTable ColourTable::fromEntries(const std::vector<std::pair<std::string, std::string>>& entries,
    std::vector<Refused>* refused)
{
    std::size_t bytes = 0;
    for (const auto& [name, text] : entries)
        bytes += name.size() + text.size();
    ColourTableBuilder builder(entries.size(), bytes);
    // A false from add means the table is full: the pairs after it are never offered to the
    // builder, so refused does not list them.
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
    return storage_ ? std::span<const Entry>(entriesIn(*storage_), storage_->count) : std::span<const Entry>();
}

const ColourTable::Entry* ColourTable::find(std::string_view name) const
{
    if (!storage_)
        return nullptr;
    const ColourTableStorage& s = *storage_;
    const std::optional<uint32_t> found
        = s.names.find(name, NameLookup::hashOf(name), [&s](uint32_t i) { return entriesIn(s)[i].name(); });
    return found ? &entriesIn(s)[*found] : nullptr;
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
    const ColourTableStorage& s = *storage_;
    // The block's bytes include the names, which RgbSearch subtracts for its own budget.
    return sizeof(ColourTableStorage) + s.blockBytes + s.names.memoryBytes();
}

} // namespace tintaro::naming
