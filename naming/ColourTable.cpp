#include "naming/ColourTable.h"

#include "naming/ColourTableIndex.h"

#include <limits>

namespace tintaro::naming {

ColourTable::Index::Index(std::span<const Entry> entries, NameLookup names)
    : names_(std::move(names))
    , packed_(entries.size(), [entries](std::size_t i) { return entries[i].components; })
    , measure_(closenessMeasureFor(static_cast<int32_t>(entries.size())))
{
    if (entries.size() >= kGridFromCount)
        grid_.emplace(packed_);
}

ColourTable::ColourTable() = default;
ColourTable::~ColourTable() = default;
ColourTable::ColourTable(ColourTable&&) noexcept = default;
ColourTable& ColourTable::operator=(ColourTable&&) noexcept = default;

ColourTable ColourTable::fromEntries(std::vector<std::pair<std::string, std::string>> entries,
    std::vector<Refused>* refused)
{
    // Enumeration indices and the count are 32-bit; a table that large would
    // not fit in memory long before.
    if (entries.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        entries.resize(static_cast<std::size_t>(std::numeric_limits<int32_t>::max()));

    // First the names, each once, in the place where it first came, holding
    // the last text given for it: a dictionary that was written twice.
    std::vector<Entry> named;
    named.reserve(entries.size());
    NameLookup names(entries.size());
    {
        const auto nameAt = [&named](uint32_t i) -> const std::string& { return named[i].name; };
        // Hashes are worked out a few names ahead so that their slots are
        // already being fetched when their turn comes.
        constexpr std::size_t kAhead = 8;
        uint64_t ahead[kAhead];
        const auto hashAhead = [&](std::size_t i) {
            if (i < entries.size()) {
                ahead[i % kAhead] = NameLookup::hashOf(entries[i].first);
                names.prefetch(ahead[i % kAhead]);
            }
        };
        for (std::size_t i = 0; i < kAhead; ++i)
            hashAhead(i);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const uint64_t hash = ahead[i % kAhead];
            hashAhead(i + kAhead);
            auto& [name, text] = entries[i];
            if (const std::optional<uint32_t> earlier = names.find(name, hash, nameAt)) {
                named[*earlier].colourText = std::move(text);
                continue;
            }
            names.add(hash, static_cast<uint32_t>(named.size()));
            named.push_back({std::move(name), std::move(text), {}});
        }
    }
    entries = {};

    // Then each text read once; a name whose text is not well formed is left
    // out, and the rest close up in place.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < named.size(); ++i) {
        Entry& entry = named[i];
        if (const std::optional<Components> components = readColourText(entry.colourText)) {
            entry.components = *components;
            if (kept != i)
                named[kept] = std::move(entry);
            ++kept;
        } else if (refused) {
            refused->push_back({std::move(entry.name), std::move(entry.colourText), Refusal::MalformedColourText});
        }
    }
    if (kept != named.size()) {
        // Places have moved: the look-up is made again for the entries kept.
        named.resize(kept);
        names = NameLookup(kept);
        for (std::size_t i = 0; i < kept; ++i)
            names.add(NameLookup::hashOf(named[i].name), static_cast<uint32_t>(i));
    }

    ColourTable table;
    table.entries_ = std::move(named);
    table.index_ = std::make_unique<Index>(table.entries_, std::move(names));
    return table;
}

int32_t ColourTable::count() const
{
    return static_cast<int32_t>(entries_.size());
}

std::span<const ColourTable::Entry> ColourTable::entries() const
{
    return entries_;
}

const std::string* ColourTable::objectForKey(std::string_view name) const
{
    const auto nameAt = [this](uint32_t i) -> const std::string& { return entries_[i].name; };
    const std::optional<uint32_t> found = index().names().find(name, NameLookup::hashOf(name), nameAt);
    return found ? &entries_[*found].colourText : nullptr;
}

const ColourTable::Index& ColourTable::index() const
{
    // A table made empty, or moved from, has no index of its own.
    static const Index empty;
    return index_ ? *index_ : empty;
}

} // namespace tintaro::naming
