#pragma once

#include "naming/ColourText.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tintaro::naming {

class ColourTableBuilder;

/// The colour table: names and their colour texts in a fixed enumeration
/// order, each text decoded once when the table is built. Read-only once
/// built. Every name and text lives in one arena owned by the table; an entry
/// is a small record pointing into it.
class ColourTable {
public:
    class Entry {
    public:
        std::string_view name() const { return {bytes_, nameLength_}; }
        /// Exactly as stored.
        std::string_view colourText() const { return {bytes_ + nameLength_, textLength_}; }
        /// By integer reading; each component in 0–255, as every kept text reads.
        Components components() const { return {red_, green_, blue_}; }

    private:
        friend class ColourTableBuilder;
        const char* bytes_ = nullptr;  // the name, then the colour text
        uint32_t nameLength_ = 0;
        uint32_t textLength_ = 0;
        uint8_t red_ = 0, green_ = 0, blue_ = 0;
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

    /// Bytes held by the table and its search structures built so far.
    std::size_t memoryBytes() const;

    class Index;
    /// The search structures, built on first use (safe from any thread).
    const Index& index() const;

private:
    friend class ColourTableBuilder;
    struct Storage;
    std::unique_ptr<Storage> storage_;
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
    /// 32-bit enumeration index allows.
    bool add(std::string_view name, std::string_view colourText);
    /// A name whose value is no text (a number, a list, ...), which leaves the
    /// name out unless a text is given for it later; `what` describes the
    /// value for the refusal. The same rules of order as `add`.
    bool addNonText(std::string_view name, std::string_view what);
    /// Distinct names added so far.
    std::size_t size() const;
    /// The text currently held for `name`, if it was added with a text.
    std::optional<std::string_view> textOf(std::string_view name) const;

    /// The table; the builder is left empty. Entries left out are listed in
    /// `refused` when given, in enumeration order.
    ColourTable build(std::vector<ColourTable::Refused>* refused = nullptr);

private:
    bool addValue(std::string_view name, std::string_view colourText, bool isText);

    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tintaro::naming
