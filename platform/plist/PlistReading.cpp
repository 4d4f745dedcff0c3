#include "platform/plist/PlistReading.h"

#include "base/SeededHash.h"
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

/// Whether the bytes of `word` are all ASCII and none of them NUL.
template <typename Word>
bool isAsciiWithoutNul(Word word)
{
    constexpr Word ones = static_cast<Word>(0x0101010101010101);
    constexpr Word highs = static_cast<Word>(0x8080808080808080);
    // With the high bits set, subtracting one borrows only from a byte that was 0.
    return (word & highs) == 0 && (((word | highs) - ones) & highs) == highs;
}

template <typename Word>
Word wordAt(const unsigned char* bytes)
{
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

/// Plain ASCII of 4 to 16 bytes, the usual name or colour text, by two
/// words that overlap in the middle rather than a byte at a time.
bool isShortPlainAscii(const unsigned char* bytes, std::size_t size)
{
    if (size >= 8 && size <= 16)
        return isAsciiWithoutNul(wordAt<uint64_t>(bytes)) && isAsciiWithoutNul(wordAt<uint64_t>(bytes + size - 8));
    if (size >= 4 && size < 8)
        return isAsciiWithoutNul(wordAt<uint32_t>(bytes)) && isAsciiWithoutNul(wordAt<uint32_t>(bytes + size - 4));
    return false;
}

} // namespace

bool isAcceptableText(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    if (isShortPlainAscii(bytes, size))
        return true;
    std::size_t i = 0;
    while (i < size) {
        // Eight ASCII bytes at a time, none of them NUL.
        if (size - i >= 8 && isAsciiWithoutNul(wordAt<uint64_t>(bytes + i))) {
            i += 8;
            continue;
        }
        const unsigned char lead = bytes[i];
        if (lead >= 0x01 && lead < 0x80) {
            ++i;
            continue;
        }
        if (lead == 0)
            return false;  // well-formed, but it would end the text early in C interfaces
        const std::optional<base::Utf8Sequence> sequence = base::decodeUtf8(text, i);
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

    const uint64_t hash = base::seededHash(key);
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
        const uint64_t hash = base::seededHash(entries_[i].key);
        slots_[slotFor(entries_[i].key, hash)] = (hash & ~uint64_t{0xFFFFFFFF}) | (i + 1);
    }
}

} // namespace tintaro::platform::plistreading
