/*
 * Builds the escaped opening fields of an output line for each table entry and keeps them in one
 * growing string, with an offset and length per entry in a slot at the entry's index. The first
 * calls of of() write into a scratch string; once enough have been made, the slots are created and
 * each is filled on its first use. keepEvery() fills them all beforehand, and readFrom() then lets
 * another object answer from them without writing.
 */
#include "apps/cli/EntryTexts.h"

#include "apps/cli/JsonWriter.h"
#include "base/TextEscape.h"
#include "naming/search/SearchPlan.h"

#include <limits>

namespace tintaro::cli {

namespace {

// When the texts are kept: naming/search/SearchPlan.h.
constexpr std::size_t maxKeptEntries = naming::plan::kMostEntriesWithTextSlots;

void appendTextField(std::string& out, std::string_view text)
{
    if (base::needsNoEscape(text))
        out.append(text);
    else
        base::appendEscapedText(out, text);
}

} // namespace

constexpr std::size_t usesPerSlotsMade = naming::plan::kNamingsPerEntryTextSlots;

EntryTexts::EntryTexts(const naming::ColourTable& table, Form form)
    : table_(table), form_(form), usesBeforeSlots_(table.entries().size() / usesPerSlotsMade)
{
}

void EntryTexts::write(std::string& out, const naming::ColourTable::Entry& entry, Form form)
{
    if (form == Form::Text) {
        appendTextField(out, entry.name());
        out += '\t';
        appendTextField(out, entry.colourText());
        out += '\t';
        return;
    }
    out += "\"name\":";
    appendJsonString(out, entry.name());
    out += ",\"name_hex\":";
    appendJsonString(out, entry.colourText());
    out += ",\"distance\":";
}

std::string_view EntryTexts::of(const naming::ColourTable::Entry& entry)
{
    // The index comes from the entry's address, so the entry must be the table's own element; a
    // copy would give a meaningless index.
    const auto index = static_cast<std::size_t>(&entry - table_.entries().data());
    if (every_) {
        const Slot& slot = every_->slots_[index];
        return std::string_view(every_->kept_).substr(slot.offset, slot.length);
    }
    // With a countdown of 3, three calls go to the scratch string and the fourth makes the slots.
    if (slots_.empty() && table_.entries().size() <= maxKeptEntries) {
        if (usesBeforeSlots_ == 0)
            slots_.resize(table_.entries().size());
        else
            --usesBeforeSlots_;
    }
    if (index < slots_.size()) {
        Slot& slot = slots_[index];
        if (slot.length != 0)
            return std::string_view(kept_).substr(slot.offset, slot.length);
        // Slots hold offsets, not pointers, because growing the string may move it.
        const std::size_t start = kept_.size();
        write(kept_, entry, form_);
        const std::size_t length = kept_.size() - start;
        constexpr std::size_t most = std::numeric_limits<uint32_t>::max();
        if (kept_.size() <= most) {
            slot = {static_cast<uint32_t>(start), static_cast<uint32_t>(length)};
            return std::string_view(kept_).substr(start, length);
        }
        // Too much kept for 32-bit offsets: this one goes out unkept.
        kept_.resize(start);
    }
    scratch_.clear();
    write(scratch_, entry, form_);
    return scratch_;
}

bool EntryTexts::keepEvery()
{
    const auto entries = table_.entries();
    if (entries.size() > maxKeptEntries)
        return false;
    slots_.resize(entries.size());
    // of() returns a view of the scratch string exactly when it could not keep the text, so
    // comparing addresses detects that.
    for (const naming::ColourTable::Entry& entry : entries)
        if (of(entry).data() == scratch_.data())
            return false;  // not kept: past 32-bit offsets
    keptEvery_ = true;
    return true;
}

void EntryTexts::readFrom(const EntryTexts& every)
{
    // On a mismatch nothing is set, and of() goes on using this object's own texts.
    if (every.keptEvery_ && &every.table_ == &table_ && every.form_ == form_)
        every_ = &every;
}

} // namespace tintaro::cli
