#pragma once

#include "naming/text/ColourText.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tintaro::naming {

class ColourTableBuilder;
struct ColourTableStorage;

/// The colour table: names and their colour texts in a fixed enumeration
/// order, each text decoded once when the table is built. Read-only once
/// built; only data: the searches over it (naming/search/RgbSearch.h,
/// naming/perceptual/PerceptualSearch.h) are objects of their own. The entries and, after them, every name and text live in one block
/// owned by the table; an entry is an 8-byte record pointing into it.
class ColourTable {
public:
    /// Lives only in its table: entries are neither copied nor moved (an
    /// entry finds its bytes and its text's end from its own place).
    class Entry {
    public:
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

        std::string_view name() const { return {bytes(), nameLength()}; }
        /// Exactly as stored.
        std::string_view colourText() const
        {
            const char* text = bytes() + nameLength();
            return {text, static_cast<std::size_t>(this[1].start() - text)};
        }
        /// By integer reading; each component in 0–255, as every kept text reads.
        Components components() const { return {red_, green_, blue_}; }

    private:
        friend class ColourTableBuilder;
        // A name this long or longer has its length in the 4 bytes before it.
        static constexpr uint8_t kLongName = 255;

        Entry() = default;
        const char* bytes() const { return reinterpret_cast<const char*>(this) + offset_; }
        // Where this entry's bytes begin, a long name's length included.
        const char* start() const { return bytes() - (nameLength_ == kLongName ? sizeof(uint32_t) : 0); }
        std::size_t nameLength() const
        {
            if (nameLength_ != kLongName)
                return nameLength_;
            uint32_t length;
            std::memcpy(&length, bytes() - sizeof length, sizeof length);
            return length;
        }

        // From this entry to its name, within the table's block; the entry
        // after the last one marks where the last text ends.
        uint32_t offset_ = 0;
        uint8_t red_ = 0, green_ = 0, blue_ = 0;
        uint8_t nameLength_ = 0;
    };

    /// Why an entry was left out.
    enum class Refusal {
        MalformedColourText,  // a text, but no colour text
        NotAText,             // the value was no text at all; `colourText` says what it was
    };

    /// What building a table left out, for reporting.
    struct Refused {
        std::string name;
        std::string colourText;
        Refusal why;
    };

    ColourTable();
    ~ColourTable();
    ColourTable(ColourTable&&) noexcept;
    ColourTable& operator=(ColourTable&&) noexcept;

    /// Builds a table from (name, colour text) pairs in enumeration order,
    /// as `ColourTableBuilder` does.
    static ColourTable fromEntries(const std::vector<std::pair<std::string, std::string>>& entries,
        std::vector<Refused>* refused = nullptr);

    /// count
    int32_t count() const;
    /// keyEnumerator: every entry once, in enumeration order.
    std::span<const Entry> entries() const;
    /// The entry named exactly `name`, or null.
    const Entry* find(std::string_view name) const;
    /// objectForKey: the colour text stored under exactly `name`, or nothing.
    std::optional<std::string_view> objectForKey(std::string_view name) const;

    /// Bytes held by the table.
    std::size_t memoryBytes() const;

private:
    friend class ColourTableBuilder;
    /// The entries at the start of `storage`'s block.
    static const Entry* entriesIn(const ColourTableStorage& storage);
    std::unique_ptr<ColourTableStorage> storage_;
};

/// Builds a colour table from (name, colour text) pairs in enumeration
/// order, the rules of a property-list dictionary: a name given again
/// replaces the earlier text in the earlier place, and the last text given
/// for a name decides whether the name is kept. Entries whose text is not
/// well formed are left out when the table is built. Copies what it is
/// given, so the caller's buffers may go as soon as `add` returns.
class ColourTableBuilder {
public:
    ColourTableBuilder();
    /// `expectedEntries` and `expectedBytes` (names and texts together) only
    /// reserve room.
    explicit ColourTableBuilder(std::size_t expectedEntries, std::size_t expectedBytes = 0);
    ~ColourTableBuilder();
    ColourTableBuilder(ColourTableBuilder&&) noexcept;
    ColourTableBuilder& operator=(ColourTableBuilder&&) noexcept;

    /// Returns false, adding nothing, once the table holds the most names a
    /// 32-bit enumeration index allows, or the most bytes (4 GiB, entries,
    /// names and texts together) its 32-bit offsets reach.
    bool add(std::string_view name, std::string_view colourText);
    /// A name whose value is no text (a number, a list, ...), which leaves the
    /// name out unless a text is given for it later; `what` describes the
    /// value for the refusal. The same rules of order as `add`.
    bool addNonText(std::string_view name, std::string_view what);
    /// Distinct names added so far.
    std::size_t size() const { return names_; }
    /// The text currently held for `name`, if it was added with a text.
    std::optional<std::string_view> textOf(std::string_view name) const;
    /// Where `name` is among the distinct names added so far, from 0.
    std::optional<uint32_t> placeOf(std::string_view name) const;

    /// The table; the builder is left empty. Entries left out are listed in
    /// `refused` when given, in enumeration order (a long text that is no
    /// colour text by its first 256 bytes).
    ColourTable build(std::vector<ColourTable::Refused>* refused = nullptr);

    /// What `build` leaves out, one at a time: the entry's place among the
    /// names added, its name, its text (or what its value was), why, and
    /// whether the text is only its first bytes: of a text that is no colour
    /// text, only the first 256 bytes are held.
    using RefusalVisitor = std::function<void(std::size_t place, std::string_view name, std::string_view colourText,
        ColourTable::Refusal why, bool cut)>;
    /// The same, handing each entry left out to `refused` in enumeration order.
    ColourTable build(const RefusalVisitor& refused);

private:
    bool addValue(std::string_view name, std::string_view colourText, bool isText);

    class BlockInProgress;
    struct State;
    std::unique_ptr<State> state_;
    std::size_t names_ = 0;  // kept here, so that asking after each name costs no call
};

} // namespace tintaro::naming
