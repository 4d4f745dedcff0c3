#include "naming/ColourTable.h"

#include "naming/ColourTableIndex.h"
#include "naming/NameLookup.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace tintaro::naming {

// Index ------------------------------------------------------------------

ColourTable::Index::Index(std::span<const Entry> entries)
    : packed_(entries.size(), [entries](std::size_t i) { return entries[i].components(); })
    , measure_(closenessMeasureFor(static_cast<int32_t>(entries.size())))
{
    if (entries.size() >= kGridFromCount)
        grid_.emplace(packed_);
}

std::size_t ColourTable::Index::memoryBytes() const
{
    return sizeof(*this) + 3 * packed_.paddedCount() * sizeof(int16_t) + (grid_ ? grid_->memoryBytes() : 0);
}

// Table ------------------------------------------------------------------

struct ColourTable::Storage {
    std::vector<char> arena;  // each entry's name, then its colour text
    std::vector<Entry> entries;
    NameLookup names;
    std::once_flag indexBuilt;
    std::unique_ptr<Index> index;

    std::string_view nameAt(uint32_t i) const { return entries[i].name(); }
};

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
    for (const auto& [name, text] : entries)
        if (!builder.add(name, text))
            break;
    return builder.build(refused);
}

int32_t ColourTable::count() const
{
    return storage_ ? static_cast<int32_t>(storage_->entries.size()) : 0;
}

std::span<const ColourTable::Entry> ColourTable::entries() const
{
    return storage_ ? std::span<const Entry>(storage_->entries) : std::span<const Entry>();
}

const ColourTable::Entry* ColourTable::find(std::string_view name) const
{
    if (!storage_)
        return nullptr;
    const Storage& s = *storage_;
    const std::optional<uint32_t> found
        = s.names.find(name, NameLookup::hashOf(name), [&s](uint32_t i) { return s.nameAt(i); });
    return found ? &s.entries[*found] : nullptr;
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
    return sizeof(Storage) + s.arena.capacity() + s.entries.capacity() * sizeof(Entry) + s.names.memoryBytes()
        + (s.index ? s.index->memoryBytes() : 0);
}

const ColourTable::Index& ColourTable::index() const
{
    // A table made empty, or moved from, has no index of its own.
    static const Index empty;
    if (!storage_ || storage_->entries.empty())
        return empty;
    Storage& s = *storage_;
    std::call_once(s.indexBuilt, [&s] { s.index = std::make_unique<Index>(s.entries); });
    return *s.index;
}

// Builder ----------------------------------------------------------------

namespace {

// A name and its latest text, as offsets into the builder's arena.
struct Staged {
    std::size_t nameOffset;
    std::size_t textOffset;
    uint32_t nameLength;
    uint32_t textLength;
    bool isText;  // else the text describes a value that is no text
};

constexpr std::size_t kMostEntries = static_cast<std::size_t>(std::numeric_limits<int32_t>::max());
constexpr std::size_t kLongestPart = std::numeric_limits<uint32_t>::max();

} // namespace

struct ColourTableBuilder::State {
    std::vector<char> arena;
    std::vector<Staged> staged;
    NameLookup names;
    std::size_t namesCapacity = 0;

    std::string_view nameAt(uint32_t i) const
    {
        return {arena.data() + staged[i].nameOffset, staged[i].nameLength};
    }
    std::string_view textAt(uint32_t i) const
    {
        return {arena.data() + staged[i].textOffset, staged[i].textLength};
    }

    std::size_t append(std::string_view bytes)
    {
        const std::size_t offset = arena.size();
        arena.insert(arena.end(), bytes.begin(), bytes.end());
        return offset;
    }

    void makeRoomForOneMoreName()
    {
        if (staged.size() < namesCapacity)
            return;
        namesCapacity = namesCapacity < 64 ? 64 : namesCapacity * 2;
        names = NameLookup(namesCapacity);
        for (std::size_t i = 0; i < staged.size(); ++i)
            names.add(NameLookup::hashOf(nameAt(static_cast<uint32_t>(i))), static_cast<uint32_t>(i));
    }
};

ColourTableBuilder::ColourTableBuilder()
    : ColourTableBuilder(0)
{
}

ColourTableBuilder::ColourTableBuilder(std::size_t expectedEntries, std::size_t expectedBytes)
    : state_(std::make_unique<State>())
{
    expectedEntries = std::min(expectedEntries, kMostEntries);
    state_->staged.reserve(expectedEntries);
    state_->arena.reserve(expectedBytes);
    state_->namesCapacity = expectedEntries;
    state_->names = NameLookup(expectedEntries);
}

ColourTableBuilder::~ColourTableBuilder() = default;
ColourTableBuilder::ColourTableBuilder(ColourTableBuilder&&) noexcept = default;
ColourTableBuilder& ColourTableBuilder::operator=(ColourTableBuilder&&) noexcept = default;

bool ColourTableBuilder::add(std::string_view name, std::string_view colourText)
{
    return addValue(name, colourText, true);
}

bool ColourTableBuilder::addNonText(std::string_view name, std::string_view what)
{
    return addValue(name, what, false);
}

bool ColourTableBuilder::addValue(std::string_view name, std::string_view colourText, bool isText)
{
    if (!state_)
        state_ = std::make_unique<State>();
    State& s = *state_;
    // No file within any reader's bounds comes near these; they keep the
    // 32-bit lengths and indices exact.
    if (name.size() > kLongestPart || colourText.size() > kLongestPart)
        return false;
    const uint64_t hash = NameLookup::hashOf(name);
    if (const std::optional<uint32_t> earlier
        = s.names.find(name, hash, [&s](uint32_t i) { return s.nameAt(i); })) {
        Staged& entry = s.staged[*earlier];
        // A text no longer than the one it replaces takes its place (the usual
        // case of a repeated value); a longer one goes to the end, apart from
        // its name, and the table's layout is made afresh when it is built.
        if (colourText.size() <= entry.textLength) {
            std::copy(colourText.begin(), colourText.end(),
                s.arena.begin() + static_cast<std::ptrdiff_t>(entry.textOffset));
        } else {
            entry.textOffset = s.append(colourText);
        }
        entry.textLength = static_cast<uint32_t>(colourText.size());
        entry.isText = isText;
        return true;
    }
    if (s.staged.size() >= kMostEntries)
        return false;
    s.makeRoomForOneMoreName();
    const std::size_t nameOffset = s.append(name);
    const std::size_t textOffset = s.append(colourText);
    s.names.add(hash, static_cast<uint32_t>(s.staged.size()));
    s.staged.push_back({nameOffset, textOffset, static_cast<uint32_t>(name.size()),
        static_cast<uint32_t>(colourText.size()), isText});
    return true;
}

std::size_t ColourTableBuilder::size() const
{
    return state_ ? state_->staged.size() : 0;
}

std::optional<std::string_view> ColourTableBuilder::textOf(std::string_view name) const
{
    if (!state_)
        return std::nullopt;
    const State& s = *state_;
    const std::optional<uint32_t> found
        = s.names.find(name, NameLookup::hashOf(name), [&s](uint32_t i) { return s.nameAt(i); });
    return found && s.staged[*found].isText ? std::optional<std::string_view>(s.textAt(*found)) : std::nullopt;
}

ColourTable ColourTableBuilder::build(std::vector<ColourTable::Refused>* refused)
{
    ColourTable table;
    if (!state_)
        return table;
    State s = std::move(*state_);
    state_.reset();

    // Each text read once; a name whose text is not well formed is left out.
    std::vector<std::optional<Components>> read(s.staged.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.staged.size(); ++i) {
        if (s.staged[i].isText)
            read[i] = readColourText(s.textAt(static_cast<uint32_t>(i)));
        if (read[i]) {
            ++kept;
        } else if (refused) {
            refused->push_back({std::string(s.nameAt(static_cast<uint32_t>(i))),
                std::string(s.textAt(static_cast<uint32_t>(i))),
                s.staged[i].isText ? ColourTable::Refusal::MalformedColourText : ColourTable::Refusal::NotAText});
        }
    }

    auto storage = std::make_unique<ColourTable::Storage>();
    bool eachTextFollowsItsName = true;
    for (const Staged& entry : s.staged)
        eachTextFollowsItsName = eachTextFollowsItsName && entry.textOffset == entry.nameOffset + entry.nameLength;
    if (kept == s.staged.size() && eachTextFollowsItsName) {
        storage->arena = std::move(s.arena);
        if (storage->arena.capacity() > storage->arena.size() + storage->arena.size() / 8)
            storage->arena.shrink_to_fit();
        storage->names = std::move(s.names);
    } else {
        // Lay the kept entries out afresh, each name followed by its text, and
        // look their new places up again.
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < s.staged.size(); ++i)
            if (read[i])
                bytes += s.staged[i].nameLength + s.staged[i].textLength;
        storage->arena.reserve(bytes);
        std::vector<Staged> compact;
        compact.reserve(kept);
        for (std::size_t i = 0; i < s.staged.size(); ++i) {
            if (!read[i])
                continue;
            const std::string_view name = s.nameAt(static_cast<uint32_t>(i));
            const std::string_view text = s.textAt(static_cast<uint32_t>(i));
            const std::size_t nameOffset = storage->arena.size();
            storage->arena.insert(storage->arena.end(), name.begin(), name.end());
            storage->arena.insert(storage->arena.end(), text.begin(), text.end());
            compact.push_back(
                {nameOffset, nameOffset + name.size(), s.staged[i].nameLength, s.staged[i].textLength, true});
            read[compact.size() - 1] = read[i];
        }
        s.staged = std::move(compact);
        storage->names = NameLookup(kept);
        for (std::size_t i = 0; i < kept; ++i) {
            const std::string_view name(storage->arena.data() + s.staged[i].nameOffset, s.staged[i].nameLength);
            storage->names.add(NameLookup::hashOf(name), static_cast<uint32_t>(i));
        }
    }

    // The arena is final now: entries may point into it.
    storage->entries.resize(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        ColourTable::Entry& entry = storage->entries[i];
        entry.bytes_ = storage->arena.data() + s.staged[i].nameOffset;
        entry.nameLength_ = s.staged[i].nameLength;
        entry.textLength_ = s.staged[i].textLength;
        entry.red_ = static_cast<uint8_t>(read[i]->red);
        entry.green_ = static_cast<uint8_t>(read[i]->green);
        entry.blue_ = static_cast<uint8_t>(read[i]->blue);
    }
    table.storage_ = std::move(storage);
    return table;
}

} // namespace tintaro::naming
