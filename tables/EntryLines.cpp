/*
 * Packs first lines as variable-length differences and reads them back by adding up from a mark,
 * while a small hash table holds the latest line of names given again. A value line is the one in
 * that table if there is one, else the first line. Single lookups start at the nearest mark;
 * valueLinesKept and Walk carry a running sum and so take places in rising order.
 */
#include "tables/EntryLines.h"

#include "base/SeededHash.h"

#include <utility>

namespace tintaro::tables {

namespace {

// The slot a place starts its probe from, in a table of `slots` (a power of two).
std::size_t slotOf(uint32_t place, std::size_t slots)
{
    // Which names come again is the file's choice: by the seeded hash, or
    // places picked to fill a run of slots make every probe walk it.
    return static_cast<std::size_t>(base::seededHashOfNumber(place)) & (slots - 1);
}

} // namespace

void EntryLines::reserve(std::size_t places)
{
    differences_.reserve(places);
    marks_.reserve(places / kMarkEvery + 1);
}

void EntryLines::addFirstFar(uint32_t line)
{
    // Taken before the difference is written: the offset must be where this place's bytes begin,
    // and the line the one they are added to.
    if (count_ % kMarkEvery == 0)
        marks_.push_back({static_cast<uint32_t>(differences_.size()), last_});
    // Zigzag, so that a reader's line that goes back costs a few bytes, not a failure.
    const int64_t difference = int64_t {line} - int64_t {last_};
    // A step back of 3 is coded 5; a step on of 200 is coded 400 and written as 0x90 0x03, low
    // seven bits first.
    auto coded = static_cast<uint64_t>(difference < 0 ? -2 * difference - 1 : 2 * difference);
    while (coded >= 0x80) {
        differences_.push_back(static_cast<unsigned char>(coded & 0x7F) | 0x80);
        coded >>= 7;
    }
    differences_.push_back(static_cast<unsigned char>(coded));
    last_ = line;
    ++count_;
}

int64_t EntryLines::differenceAt(std::size_t& at) const
{
    uint64_t coded = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = differences_[at++];
        coded |= uint64_t {byte & 0x7Fu} << shift;
        if (byte < 0x80)
            break;
    }
    // An odd code is a step back: 5 gives -2 - 1 = -3.
    return (coded & 1) ? -static_cast<int64_t>(coded >> 1) - 1 : static_cast<int64_t>(coded >> 1);
}

uint32_t EntryLines::firstLine(uint32_t place) const
{
    const Mark& mark = marks_[place / kMarkEvery];
    std::size_t at = mark.offset;
    int64_t line = mark.line;
    // Place 130 starts from mark 2 and adds the differences of places 128, 129 and 130.
    for (uint32_t i = place / kMarkEvery * kMarkEvery; i <= place; ++i)
        line += differenceAt(at);
    return static_cast<uint32_t>(line);
}

const uint32_t* EntryLines::laterLine(uint32_t place) const
{
    if (laterCount_ == 0)
        return nullptr;
    // The probe ends at an empty slot, which exists because givenAgain keeps the table at most
    // half full.
    for (std::size_t slot = slotOf(place, later_.size());; slot = (slot + 1) & (later_.size() - 1)) {
        if (later_[slot].first == 0)
            return nullptr;
        if (later_[slot].first == place + 1)
            return &later_[slot].second;
    }
}

uint32_t EntryLines::valueLine(uint32_t place) const
{
    const uint32_t* later = laterLine(place);
    return later ? *later : firstLine(place);
}

void EntryLines::givenAgain(uint32_t place, uint32_t line)
{
    if (const uint32_t* later = laterLine(place)) {
        *const_cast<uint32_t*>(later) = line;
        return;
    }
    // Sixteen slots take eight names; the ninth gives 2 * 9 > 16 and doubles the table. Entries
    // are placed afresh, since a slot depends on the table's size.
    if (2 * (laterCount_ + 1) > later_.size()) {
        std::vector<std::pair<uint32_t, uint32_t>> grown(later_.empty() ? 16 : 2 * later_.size());
        for (const auto& entry : later_) {
            if (entry.first == 0)
                continue;
            std::size_t slot = slotOf(entry.first - 1, grown.size());
            while (grown[slot].first != 0)
                slot = (slot + 1) & (grown.size() - 1);
            grown[slot] = entry;
        }
        later_ = std::move(grown);
    }
    std::size_t slot = slotOf(place, later_.size());
    while (later_[slot].first != 0)
        slot = (slot + 1) & (later_.size() - 1);
    later_[slot] = {place + 1, line};
    ++laterCount_;
}

std::vector<uint32_t> EntryLines::valueLinesKept(const std::vector<bool>& left) const
{
    std::vector<uint32_t> lines;
    lines.reserve(count_);
    std::size_t at = 0;
    int64_t line = 0;
    for (std::size_t place = 0; place < count_; ++place) {
        const unsigned char byte = differences_[at];
        if (byte < 0x80) {  // one byte: nearly every difference
            ++at;
            line += (byte & 1) ? -static_cast<int64_t>(byte >> 1) - 1 : static_cast<int64_t>(byte >> 1);
        } else {
            line += differenceAt(at);
        }
        // Passed over only after its difference is added, as the lines that follow build on it.
        if (!left.empty() && left[place])
            continue;
        const uint32_t* later = laterCount_ == 0 ? nullptr : laterLine(static_cast<uint32_t>(place));
        lines.push_back(later ? *later : static_cast<uint32_t>(line));
    }
    return lines;
}

uint32_t EntryLines::Walk::valueLine(uint32_t place)
{
    // With place_ at 5, place 200 restarts at 192 and reads nine differences. Asking for the same
    // place twice reads none and uses line_ as it stands.
    if (place >= place_ + kMarkEvery) {
        const Mark& mark = lines_.marks_[place / kMarkEvery];
        place_ = place / kMarkEvery * kMarkEvery;
        at_ = mark.offset;
        line_ = mark.line;
    }
    while (place_ <= place) {
        line_ = static_cast<uint32_t>(line_ + lines_.differenceAt(at_));
        ++place_;
    }
    const uint32_t* later = lines_.laterLine(place);
    return later ? *later : line_;
}

} // namespace tintaro::tables
