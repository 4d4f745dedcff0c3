/*
 * Checks and writes UTF-8 text and collects dictionary entries for property list reading.
 * DictionaryBuilder keeps entries in order of first appearance and finds duplicates by linear
 * search while there are few, then through an open-addressed hash table that refers to entries by
 * position. Entries are added one at a time, and finish() then moves them out into the value,
 * which uses up the builder.
 */
#include "platform/PlistReading.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

namespace tintaro::platform::plistreading {

namespace {

// Below this many entries a linear search costs less than hashing.
constexpr std::size_t smallDictionary = 8;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

bool isAcceptableText(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        // Eight ASCII bytes at a time, none of them NUL.
        if (size - i >= 8) {
            uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            constexpr uint64_t ones = 0x0101010101010101;
            constexpr uint64_t highs = 0x8080808080808080;
            // Without its high bit a byte 0x00 becomes 0x80 - 1 = 0x7F and loses the bit, while
            // 0x41 becomes 0xC1 - 1 = 0xC0 and keeps it.
            const bool ascii = (word & highs) == 0;
            // With the high bits set, subtracting one borrows only from a byte that was 0.
            const bool noNul = (((word | highs) - ones) & highs) == highs;
            if (ascii && noNul) {
                i += 8;
                continue;
            }
        }
        const unsigned char lead = bytes[i];
        if (lead >= 0x01 && lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        uint32_t codePoint = 0;
        // The least code point that needs this length; a lower result is an overlong form, such as
        // E0 80 80, which decodes to 0.
        uint32_t smallest = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
            smallest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
            smallest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
            smallest = 0x10000;
        } else {
            return false;  // NUL, a stray continuation byte, or a lead byte never used
        }
        // Checked before the continuation bytes are read, so a sequence cut off by the end of the
        // text is never read past it.
        if (size - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if (!isContinuation(bytes[i + k]))
                return false;
            codePoint = (codePoint << 6) | (bytes[i + k] & 0x3F);
        }
        // ED A0 80 decodes to the surrogate 0xD800 and F4 90 80 80 to 0x110000; both have
        // well-placed bytes, so only this test turns them away.
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Does not check its argument: the caller must keep out surrogates and values above 0x10FFFF. For
// example, 0x20AC gives E2 82 AC.
void appendUtf8(std::string& out, uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

DictionaryBuilder::DictionaryBuilder(std::size_t expectedCount)
{
    entries_.reserve(expectedCount);
    if (expectedCount > smallDictionary)
        growSlots(expectedCount);
}

// A repeated key keeps its first position but takes the latest value.
void DictionaryBuilder::add(std::string key, PlistValue value)
{
    if (slots_.empty()) {
        for (PlistEntry& entry : entries_) {
            if (entry.key == key) {
                entry.value = std::move(value);
                return;
            }
        }
        entries_.push_back(PlistEntry{std::move(key), std::move(value)});
        if (entries_.size() > smallDictionary)
            growSlots(entries_.size());
        return;
    }

    const uint64_t hash = std::hash<std::string_view>()(key);
    const std::size_t slot = slotFor(key, hash);
    if (slots_[slot] != 0) {
        entries_[(slots_[slot] & 0xFFFFFFFF) - 1].value = std::move(value);
        return;
    }
    // Positions are stored plus one in 32 bits, so the count must not pass 0xFFFFFFFF.
    if (entries_.size() >= 0xFFFFFFFF)
        refuse(PlistError::TooLarge);
    entries_.push_back(PlistEntry{std::move(key), std::move(value)});
    // The upper half holds the hash's upper bits, the lower half the entry's position plus one, so
    // 0 can mean a free slot.
    slots_[slot] = (hash & ~uint64_t{0xFFFFFFFF}) | entries_.size();
    if (entries_.size() * 2 > slots_.size())
        growSlots(entries_.size());
}

PlistValue DictionaryBuilder::finish() &&
{
    slots_ = {};
    return PlistValue::dictionary(std::move(entries_));
}

// Gives the slot holding the key, or the free slot where it belongs. The table size is a power of
// two, so the mask wraps the probe, and the loop ends because growth keeps free slots. Comparing
// the upper hash bits first avoids most string comparisons.
std::size_t DictionaryBuilder::slotFor(std::string_view key, uint64_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    const uint64_t tag = hash & ~uint64_t{0xFFFFFFFF};
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const uint64_t held = slots_[slot];
        if (held == 0 || ((held & ~uint64_t{0xFFFFFFFF}) == tag && entries_[(held & 0xFFFFFFFF) - 1].key == key))
            return slot;
    }
}

// Leaves the table at most half full: 9 entries fit in 32 slots, while 17 need 36 and get 64.
// Slots depend on the table size, so existing entries are placed again.
void DictionaryBuilder::growSlots(std::size_t count)
{
    std::size_t size = 32;
    while (size < count * 2 + 2)
        size *= 2;
    slots_.assign(size, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const uint64_t hash = std::hash<std::string_view>()(entries_[i].key);
        slots_[slotFor(entries_[i].key, hash)] = (hash & ~uint64_t{0xFFFFFFFF}) | (i + 1);
    }
}

} // namespace tintaro::platform::plistreading
