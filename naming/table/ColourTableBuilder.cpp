// The colour table builder: names and texts in enumeration order, laid out
// in the table's block.

#include "naming/table/ColourTable.h"

#include "naming/table/ColourTableStorage.h"
#include "naming/table/NameLookup.h"
#include "naming/table/StagedEntries.h"
#include "base/FreshMemory.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

namespace tintaro::naming {

namespace {

constexpr std::size_t kMostEntries = static_cast<std::size_t>(std::numeric_limits<int32_t>::max());
// An entry's offset to its bytes is 32 bits wide: the whole block stays below
// 4 GiB, and so does the arena its bytes are staged in (addValue checks).
constexpr std::size_t kMostBlockBytes = std::numeric_limits<uint32_t>::max();

// A text that is no colour text is held only for saying what was refused:
// its first bytes are enough, and a file whose entries share one long text
// (a binary list may reference one object from every entry) then costs no
// more than its names.
constexpr std::size_t kRefusedTextKept = 256;

} // namespace

// The table's own block, written entry by entry as long as every name comes
// once and every text is a colour text, as in nearly every file: the entries
// from the start, the names and texts after the room kept for entries. The
// table then takes the block as it is, with no staging and no second copy.
class ColourTableBuilder::BlockInProgress {
public:
    using Entry = ColourTable::Entry;

    /// Makes the entry at `at` for a name and text written from `out` on (a
    /// long name's length first); `packed` is the text's colour, as
    /// readPackedColourText gives it. Gives where the bytes written end.
    static std::byte* writeEntry(std::byte* at, std::byte* out, std::string_view name, std::string_view text,
        uint32_t packed)
    {
        if (name.size() >= Entry::kLongName) {
            const auto length = static_cast<uint32_t>(name.size());
            std::memcpy(out, &length, sizeof length);
            out += sizeof length;
        }
        Entry* entry = new (at) Entry();
        entry->offset_ = static_cast<uint32_t>(out - at);
        entry->nameLength_ = static_cast<uint8_t>(std::min<std::size_t>(name.size(), Entry::kLongName));
        entry->red_ = static_cast<uint8_t>(packed >> 16);
        entry->green_ = static_cast<uint8_t>(packed >> 8);
        entry->blue_ = static_cast<uint8_t>(packed);
        if (!name.empty())
            std::memcpy(out, name.data(), name.size());
        if (!text.empty())
            std::memcpy(out + name.size(), text.data(), text.size());
        return out + name.size() + text.size();
    }

    void reserve(std::size_t entries, std::size_t bytes)
    {
        const std::size_t room = std::min(entries, kMostEntries) + 1;  // the end entry too
        relocate(room, room * sizeof(Entry) + bytes);
        // Filled from the start as the entries come.
        base::prepareFreshMemory(block_.get(), capacity_);
    }

    std::size_t count() const { return count_; }
    const Entry& at(std::size_t i) const { return *std::launder(reinterpret_cast<const Entry*>(entryPlace(i))); }
    /// Entry i's text: it ends where the next entry's bytes begin, the last
    /// one where the bytes held end (the end entry is written by `finish`).
    std::string_view textAt(std::size_t i) const
    {
        const Entry& entry = at(i);
        const char* text = entry.bytes() + entry.nameLength();
        const char* end = i + 1 < count_ ? at(i + 1).start() : reinterpret_cast<const char*>(block_.get() + bytesEnd_);
        return {text, static_cast<std::size_t>(end - text)};
    }

    /// Whether an entry of these sizes keeps the block, however it grows to
    /// take it, within what 32-bit offsets reach.
    bool fits(std::size_t nameLength, std::size_t textLength) const
    {
        const std::size_t entries = 2 * std::max(entryRoom_, count_ + 2) * sizeof(Entry);
        const std::size_t held = bytesEnd_ - entryRoom_ * sizeof(Entry);
        return count_ < kMostEntries && held <= kMostBlockBytes - entries
            && sizeof(uint32_t) + nameLength <= kMostBlockBytes - entries - held
            && textLength <= kMostBlockBytes - entries - held - sizeof(uint32_t) - nameLength;
    }

    /// Adds an entry that `fits`; `packed` is its text's colour, as
    /// readPackedColourText gives it.
    void append(std::string_view name, std::string_view text, uint32_t packed)
    {
        if (count_ + 2 > entryRoom_)
            relocate(2 * entryRoom_, capacity_ + entryRoom_ * sizeof(Entry));
        const bool longName = name.size() >= Entry::kLongName;
        const std::size_t bytes = (longName ? sizeof(uint32_t) : 0) + name.size() + text.size();
        if (bytes > capacity_ - bytesEnd_) {
            // Half as much again, or, for an entry longer than that gives
            // room for, its bytes and half the room held before: a long
            // name is not grown by half of itself at the next entry.
            const std::size_t needed = bytesEnd_ + bytes;
            const std::size_t grown = capacity_ + capacity_ / 2;
            resize(std::min(needed > grown ? needed + capacity_ / 2 : grown, kMostBlockBytes));
        }
        writeEntry(entryPlace(count_), block_.get() + bytesEnd_, name, text, packed);
        bytesEnd_ += bytes;
        ++count_;
    }

    /// The finished block and the bytes it holds: the end entry written,
    /// room reserved after the last text given back, and room for entries
    /// that did not come closed up where it is more than a sixteenth of the
    /// block (less is not worth moving every name for). Leaves this empty.
    std::pair<Block, std::size_t> finish()
    {
        if (!block_)
            reserve(0, 0);
        const std::size_t gap = (entryRoom_ - count_ - 1) * sizeof(Entry);
        if (gap > bytesEnd_ / 16) {
            const std::size_t from = entryRoom_ * sizeof(Entry);
            std::memmove(entryPlace(count_ + 1), block_.get() + from, bytesEnd_ - from);
            for (std::size_t i = 0; i < count_; ++i)
                std::launder(reinterpret_cast<Entry*>(entryPlace(i)))->offset_ -= static_cast<uint32_t>(gap);
            bytesEnd_ -= gap;
            entryRoom_ = count_ + 1;
        }
        if (capacity_ > bytesEnd_)
            resize(bytesEnd_);
        Entry* end = new (entryPlace(count_)) Entry();
        end->offset_ = static_cast<uint32_t>(block_.get() + bytesEnd_ - entryPlace(count_));
        std::pair<Block, std::size_t> finished(std::move(block_), capacity_);
        *this = BlockInProgress();
        return finished;
    }

private:
    std::byte* entryPlace(std::size_t i) const { return block_.get() + i * sizeof(Entry); }

    // Moves what is held to a block of `capacity` bytes with room for
    // `entryRoom` entries (neither less than it holds now), the entries made
    // afresh in their new place, their offsets grown by the room added.
    void relocate(std::size_t entryRoom, std::size_t capacity)
    {
        const std::size_t oldFrom = entryRoom_ * sizeof(Entry);
        const std::size_t newFrom = entryRoom * sizeof(Entry);
        const std::size_t held = bytesEnd_ > oldFrom ? bytesEnd_ - oldFrom : 0;
        Block moved = allocateBlock(capacity);
        if (held != 0 && newFrom <= capacity && held <= capacity - newFrom)  // never less room than is held
            std::memcpy(moved.get() + newFrom, block_.get() + oldFrom, held);
        const auto added = static_cast<uint32_t>(newFrom - oldFrom);
        for (std::size_t i = 0; i < count_; ++i)
            remakeEntry(moved.get() + i * sizeof(Entry), entryPlace(i), added);
        block_ = std::move(moved);
        capacity_ = capacity;
        entryRoom_ = entryRoom;
        bytesEnd_ = newFrom + held;
    }

    // The same layout in a block of `capacity` bytes (no less than is held),
    // where the allocator can make it, which for giving back room is where it
    // lies; the entries are made afresh if it moved, from their bytes, which
    // moved with them.
    void resize(std::size_t capacity)
    {
        const auto was = reinterpret_cast<uintptr_t>(block_.get());
        void* resized = std::realloc(block_.get(), std::max<std::size_t>(capacity, 1));
        if (!resized)
            throw std::bad_alloc();
        static_cast<void>(block_.release());
        block_.reset(static_cast<std::byte*>(resized));
        capacity_ = capacity;
        if (reinterpret_cast<uintptr_t>(resized) == was)
            return;
        for (std::size_t i = 0; i < count_; ++i)
            remakeEntry(entryPlace(i), entryPlace(i), 0);
    }

    // Makes an entry at `to` from the bytes of one at `from` (the same place
    // when the allocator moved it there), its offset grown by `added`.
    static void remakeEntry(std::byte* to, const std::byte* from, uint32_t added)
    {
        uint32_t offset;
        std::array<uint8_t, 4> rest;  // red, green, blue, name length
        std::memcpy(&offset, from + offsetof(Entry, offset_), sizeof offset);
        std::memcpy(&rest[0], from + offsetof(Entry, red_), 1);
        std::memcpy(&rest[1], from + offsetof(Entry, green_), 1);
        std::memcpy(&rest[2], from + offsetof(Entry, blue_), 1);
        std::memcpy(&rest[3], from + offsetof(Entry, nameLength_), 1);
        Entry* entry = new (to) Entry();
        entry->offset_ = offset + added;
        entry->red_ = rest[0];
        entry->green_ = rest[1];
        entry->blue_ = rest[2];
        entry->nameLength_ = rest[3];
    }

    Block block_;
    std::size_t capacity_ = 0;
    std::size_t entryRoom_ = 0;  // entries the room before the names holds
    std::size_t count_ = 0;
    std::size_t bytesEnd_ = 0;   // where the last text ends, from the block's start
};

struct ColourTableBuilder::State {
    // While `direct`, every entry is in `block` as the table will hold it;
    // the first name given again or value that is no colour text moves them
    // all to `staged`, and the table is laid out when it is built.
    bool direct = true;
    BlockInProgress block;
    StagedEntries staged;
    NameLookup names;
    std::size_t namesCapacity = 0;

    std::size_t size() const { return direct ? block.count() : staged.size(); }
    std::string_view nameAt(uint32_t i) const { return direct ? block.at(i).name() : staged.nameAt(i); }

    // True when the look-up was made afresh (slots found before are stale).
    // Staged names may be refused ones, which the table will not hold: their
    // look-up grows by half, not double, to stay near what they take.
    bool makeRoomForOneMoreName()
    {
        if (size() < namesCapacity)
            return false;
        namesCapacity = namesCapacity < 64 ? 64 : direct ? namesCapacity * 2 : namesCapacity + namesCapacity / 2;
        names = NameLookup(namesCapacity);
        for (std::size_t i = 0; i < size(); ++i)
            names.add(NameLookup::hashOf(nameAt(static_cast<uint32_t>(i))), static_cast<uint32_t>(i));
        return true;
    }

    // Every entry written so far into the staging, in the same order under
    // the same indices: the look-up stays as it is.
    void stage()
    {
        const std::size_t count = block.count();
        for (std::size_t i = 0; i < count; ++i)
            staged.add(block.at(i).name(), {block.textAt(i)});
        block = BlockInProgress();
        direct = false;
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
    // The entries and bytes are what a table of the expected size holds.
    state_->block.reserve(expectedEntries, expectedBytes);
    state_->namesCapacity = expectedEntries;
    state_->names = NameLookup(expectedEntries);
}

ColourTableBuilder::~ColourTableBuilder() = default;
ColourTableBuilder::ColourTableBuilder(ColourTableBuilder&& other) noexcept
    : state_(std::move(other.state_)), names_(std::exchange(other.names_, 0))
{
}

ColourTableBuilder& ColourTableBuilder::operator=(ColourTableBuilder&& other) noexcept
{
    state_ = std::move(other.state_);
    names_ = std::exchange(other.names_, 0);
    return *this;
}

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
    const uint64_t hash = NameLookup::hashOf(name);
    if (s.direct) {
        const auto [earlier, slot] = s.names.probe(name, hash, [&s](uint32_t i) { return s.nameAt(i); });
        const uint32_t packed = isText && !earlier ? readPackedColourText(colourText) : kNotAColourText;
        if (packed != kNotAColourText && s.block.fits(name.size(), colourText.size())) {
            const bool rehashed = s.makeRoomForOneMoreName();
            const auto index = static_cast<uint32_t>(s.block.count());
            s.block.append(name, colourText, packed);
            ++names_;
            if (rehashed)
                s.names.add(hash, index);
            else
                s.names.addAt(slot, hash, index);
            return true;
        }
        s.stage();
    }

    // No file within any reader's bounds comes near this; it keeps the
    // 32-bit indices and offsets exact. Counted as if every byte added so
    // far stayed and this pair took a new entry.
    const std::size_t fixed = (s.staged.size() + 2) * sizeof(ColourTable::Entry) + sizeof(uint32_t)
        + StagedEntries::kMostOverhead;
    if (fixed > kMostBlockBytes || s.staged.bytes() > kMostBlockBytes - fixed)
        return false;
    const std::size_t room = kMostBlockBytes - fixed - s.staged.bytes();
    if (name.size() > room || colourText.size() > room - name.size())
        return false;
    const bool cut = isText && colourText.size() > kRefusedTextKept && readPackedColourText(colourText) == kNotAColourText;
    if (cut)
        colourText = colourText.substr(0, kRefusedTextKept);
    const StagedEntries::Value value {colourText, isText, cut};
    const auto [earlier, slot] = s.names.probe(name, hash, [&s](uint32_t i) { return s.nameAt(i); });
    if (earlier) {
        s.staged.replace(*earlier, value);
        return true;
    }
    if (s.staged.size() >= kMostEntries)
        return false;
    const bool rehashed = s.makeRoomForOneMoreName();
    const auto index = static_cast<uint32_t>(s.staged.size());
    s.staged.add(name, value);
    if (rehashed)
        s.names.add(hash, index);
    else
        s.names.addAt(slot, hash, index);
    ++names_;
    return true;
}

std::optional<std::string_view> ColourTableBuilder::textOf(std::string_view name) const
{
    if (!state_)
        return std::nullopt;
    const State& s = *state_;
    const std::optional<uint32_t> found
        = s.names.find(name, NameLookup::hashOf(name), [&s](uint32_t i) { return s.nameAt(i); });
    if (!found)
        return std::nullopt;
    if (s.direct)
        return s.block.textAt(*found);
    const StagedEntries::Value value = s.staged.valueAt(*found);
    return value.isText ? std::optional<std::string_view>(value.text) : std::nullopt;
}

std::optional<uint32_t> ColourTableBuilder::placeOf(std::string_view name) const
{
    if (!state_)
        return std::nullopt;
    const State& s = *state_;
    return s.names.find(name, NameLookup::hashOf(name), [&s](uint32_t i) { return s.nameAt(i); });
}

ColourTable ColourTableBuilder::build(std::vector<ColourTable::Refused>* refused)
{
    if (!refused)
        return build(RefusalVisitor());
    return build(
        [refused](std::size_t, std::string_view name, std::string_view text, ColourTable::Refusal why, bool) {
            refused->push_back({std::string(name), std::string(text), why});
        });
}

ColourTable ColourTableBuilder::build(const RefusalVisitor& refused)
{
    ColourTable table;
    if (!state_)
        return table;
    State s = std::move(*state_);
    state_.reset();
    names_ = 0;

    if (s.direct) {
        // Every entry is already where the table keeps it, and every name was
        // found under its index: nothing is copied.
        auto storage = std::make_unique<ColourTableStorage>();
        storage->count = s.block.count();
        std::tie(storage->block, storage->blockBytes) = s.block.finish();
        storage->names = std::move(s.names);
        table.storage_ = std::move(storage);
        return table;
    }

    // Each text read once; a name whose text is not well formed is left out.
    // The colours of the kept ones only, in order, and one bit for each name.
    const std::size_t staged = s.staged.size();
    std::vector<bool> isKept(staged);
    std::vector<uint32_t> colours;
    std::size_t bytes = sizeof(ColourTable::Entry);
    using Entry = ColourTable::Entry;
    for (std::size_t i = 0; i < staged; ++i) {
        const auto index = static_cast<uint32_t>(i);
        const StagedEntries::Value value = s.staged.valueAt(index);
        const uint32_t packed = value.isText && !value.cut ? readPackedColourText(value.text) : kNotAColourText;
        if (packed != kNotAColourText) {
            isKept[i] = true;
            colours.push_back(packed);
            const std::size_t nameLength = s.staged.nameAt(index).size();
            bytes += sizeof(Entry) + (nameLength >= Entry::kLongName ? sizeof(uint32_t) : 0) + nameLength
                + value.text.size();
        } else if (refused) {
            refused(i, s.staged.nameAt(index), value.text,
                value.isText ? ColourTable::Refusal::MalformedColourText : ColourTable::Refusal::NotAText, value.cut);
        }
    }

    // One block: the entries, then each kept entry's name and text.
    const std::size_t kept = colours.size();
    auto storage = std::make_unique<ColourTableStorage>();
    storage->block = allocateBlock(bytes);
    storage->blockBytes = bytes;
    storage->count = kept;
    std::byte* const block = storage->block.get();
    std::byte* out = block + (kept + 1) * sizeof(Entry);
    std::size_t k = 0;
    for (std::size_t i = 0; i < staged; ++i) {
        if (!isKept[i])
            continue;
        const auto index = static_cast<uint32_t>(i);
        out = BlockInProgress::writeEntry(
            block + k * sizeof(Entry), out, s.staged.nameAt(index), s.staged.valueAt(index).text, colours[k]);
        ++k;
    }
    Entry* end = new (block + kept * sizeof(Entry)) Entry();
    end->offset_ = static_cast<uint32_t>(out - reinterpret_cast<std::byte*>(end));

    // The builder's look-up holds the same indices when every name is kept.
    // Kept even when it has more room than the table needs (after reserving
    // for more names than came): hashing every name again would cost more
    // than the bytes, and the grid's candidate lists take only what is left.
    if (kept == staged) {
        storage->names = std::move(s.names);
    } else {
        storage->names = NameLookup(kept);
        for (std::size_t i = 0; i < kept; ++i)
            storage->names.add(NameLookup::hashOf(ColourTable::entriesIn(*storage)[i].name()), static_cast<uint32_t>(i));
    }
    table.storage_ = std::move(storage);
    return table;
}

} // namespace tintaro::naming
