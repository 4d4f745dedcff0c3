#pragma once

#include "naming/table/ColourTable.h"

#include <cstddef>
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

    /// Writes and keeps every entry's text now: afterwards of() only reads,
    /// and other threads may read the texts through readFrom(). False when
    /// some cannot be kept (a table too large).
    bool keepEvery();
    /// Answers from `every`, texts of the same table and form all kept by
    /// keepEvery(), which must outlive this and not change: the threads of a
    /// batch share one copy instead of writing one each.
    void readFrom(const EntryTexts& every);

    /// The same text, written afresh (what of() keeps).
    static void write(std::string& out, const naming::ColourTable::Entry& entry, Form form);

private:
    struct Slot {
        uint32_t offset = 0;
        uint32_t length = 0;  // 0: not written yet (no text is empty)
    };

    const naming::ColourTable& table_;
    Form form_;
    // One per entry, made once the texts have been asked for often enough
    // to pay for a slot each (a naming or two never makes them); never for
    // a table too large to keep them.
    std::vector<Slot> slots_;
    std::size_t usesBeforeSlots_;
    std::string kept_;         // every text written so far, one after another
    bool keptEvery_ = false;
    const EntryTexts* every_ = nullptr;
    std::string scratch_;      // a text that is not kept
};

} // namespace tintaro::cli
