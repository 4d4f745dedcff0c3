#pragma once

#include "naming/ColourText.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tintaro::naming {

/// The colour table: names and their colour texts in a fixed enumeration
/// order, each text decoded once when it is added. Read-only once built.
class ColourTable {
public:
    struct Entry {
        std::string name;
        std::string colourText;  // exactly as stored
        Components components;   // by integer reading
    };

    /// Why an entry was left out.
    enum class Refusal { MalformedColourText };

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

    /// Builds a table from (name, colour text) pairs in enumeration order.
    /// Entries whose text is not well formed are left out (and listed in
    /// `refused` when given). A name seen again replaces the earlier text in
    /// the earlier place; the last text given for a name decides whether the
    /// name is kept.
    static ColourTable fromEntries(std::vector<std::pair<std::string, std::string>> entries,
        std::vector<Refused>* refused = nullptr);

    /// count
    int32_t count() const;
    /// keyEnumerator: every entry once, in enumeration order.
    std::span<const Entry> entries() const;
    /// objectForKey: the colour text stored under exactly `name`, or null.
    const std::string* objectForKey(std::string_view name) const;

    class Index;
    /// The search structures prepared when the table was built.
    const Index& index() const;

private:
    std::vector<Entry> entries_;
    std::unique_ptr<Index> index_;
};

} // namespace tintaro::naming
