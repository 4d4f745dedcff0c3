#include "platform/plist/PlistReading.h"

#include "base/Utf8.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

namespace tintaro::platform::plistreading {

namespace {

// Below this many entries a linear search costs less than hashing.
constexpr std::size_t smallDictionary = 8;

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
        if (lead == 0)
            return false;  // well-formed, but it would end the text early in C interfaces
        const std::optional<Utf8Sequence> sequence = decodeUtf8(text, i);
        if (!sequence)
            return false;
        i += sequence->length;
    }
    return true;
}

DictionaryBuilder::DictionaryBuilder(std::size_t expectedCount)
{
    entries_.reserve(expectedCount);
    if (expectedCount > smallDictionary)
        growSlots(expectedCount);
}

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
    if (entries_.size() >= 0xFFFFFFFF)
        refuse(PlistError::TooLarge);
    entries_.push_back(PlistEntry{std::move(key), std::move(value)});
    slots_[slot] = (hash & ~uint64_t{0xFFFFFFFF}) | entries_.size();
    if (entries_.size() * 2 > slots_.size())
        growSlots(entries_.size());
}

PlistValue DictionaryBuilder::finish() &&
{
    slots_ = {};
    return PlistValue::dictionary(std::move(entries_));
}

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
