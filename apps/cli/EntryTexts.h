#pragma once

#include "naming/ColourTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::cli {

/// What `tintaro name` writes of each table entry, escaped once per entry
/// on its first use instead of on every line that names it:
/// - Text: "NAME\tNAME_HEX\t", each field escaped as text output escapes it;
/// - Json: "\"name\":...,\"name_hex\":...,\"distance\":", the members of a
///   match up to its distance's value.
class EntryTexts {
public:
    enum class Form { Text, Json };

    EntryTexts(const naming::ColourTable& table, Form form);

    /// The text of `entry`, an entry of the table; valid until the next call.
    std::string_view of(const naming::ColourTable::Entry& entry);

    /// The same text, written afresh (what of() keeps).
    static void write(std::string& out, const naming::ColourTable::Entry& entry, Form form);

private:
    struct Slot {
        uint32_t offset = 0;
        uint32_t length = 0;  // 0: not written yet (no text is empty)
    };

    const naming::ColourTable& table_;
    Form form_;
    std::vector<Slot> slots_;  // one per entry; empty when the table is too large to keep them
    std::string kept_;         // every text written so far, one after another
    std::string scratch_;      // a text that is not kept
};

} // namespace tintaro::cli
