#include "platform/PlistReading.h"

#include <cstdint>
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
        const unsigned char lead = bytes[i];
        if (lead >= 0x01 && lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        uint32_t codePoint = 0;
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
        if (size - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if (!isContinuation(bytes[i + k]))
                return false;
            codePoint = (codePoint << 6) | (bytes[i + k] & 0x3F);
        }
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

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
}

void DictionaryBuilder::add(std::string key, PlistValue value)
{
    if (entries_.size() < smallDictionary) {
        for (PlistEntry& entry : entries_) {
            if (entry.key == key) {
                entry.value = std::move(value);
                return;
            }
        }
        entries_.push_back(PlistEntry{std::move(key), std::move(value)});
        return;
    }

    if (index_.empty())
        rebuildIndex();
    if (const auto found = index_.find(key); found != index_.end()) {
        entries_[found->second].value = std::move(value);
        return;
    }
    const PlistEntry* before = entries_.data();
    entries_.push_back(PlistEntry{std::move(key), std::move(value)});
    if (entries_.data() != before)
        rebuildIndex();  // short keys live inside the entries, so the views moved
    else
        index_.emplace(entries_.back().key, entries_.size() - 1);
}

PlistValue DictionaryBuilder::finish() &&
{
    index_.clear();
    return PlistValue::dictionary(std::move(entries_));
}

void DictionaryBuilder::rebuildIndex()
{
    index_.clear();
    index_.reserve(entries_.capacity());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        index_.emplace(entries_[i].key, i);
}

} // namespace tintaro::platform::plistreading
