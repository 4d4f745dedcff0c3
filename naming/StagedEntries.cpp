/*
 * Keeps entries as byte records packed into an arena: the name's length, the name, the value's
 * field, then the value's bytes. A second arena holds one 32-bit record offset for each place, so
 * a place leads to its record by multiplication. Adding appends to both; replacing writes over the
 * value where it lies if the new one fits, and otherwise moves it to a run of its own, noted under
 * the place in apart_. Lookups return views into the arena, so a later replacement can overwrite
 * what an earlier view shows.
 */
#include "naming/StagedEntries.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace tintaro::naming {

namespace {

// A value's field: its length, then whether it is written apart, cut, and no text.
constexpr uint64_t kApart = 4;
constexpr uint64_t kCut = 2;
constexpr uint64_t kNotText = 1;

// A whole text of 5 bytes gives 5 << 3 = 40; the same text marked as cut gives 42. The apart bit
// is added by replace alone.
uint64_t fieldOf(std::size_t length, bool isText, bool cut)
{
    return uint64_t {length} << 3 | (cut ? kCut : 0) | (isText ? 0 : kNotText);
}

std::size_t widthOf(uint64_t value)
{
    std::size_t width = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++width;
    }
    return width;
}

// Written in exactly `width` bytes, no fewer than the value needs: a later
// value takes the room of the one before.
unsigned char* writeNumber(unsigned char* out, uint64_t value, std::size_t width)
{
    // Bytes before the last carry the high bit even when nothing is left of the value: 40 in two
    // bytes is A8 00, which readNumber takes back to 40.
    for (std::size_t i = 1; i < width; ++i) {
        *out++ = static_cast<unsigned char>(value & 0x7F) | 0x80;
        value >>= 7;
    }
    *out++ = static_cast<unsigned char>(value);
    return out;
}

uint64_t readNumber(const unsigned char*& in)
{
    uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *in++;
        value |= uint64_t {byte & 0x7Fu} << shift;
        if (byte < 0x80)
            return value;
    }
}

} // namespace

ChunkedBytes::~ChunkedBytes()
{
    release();
}

void ChunkedBytes::release()
{
    // blocks_ can hold several pointers into one allocation; owned_ has just the addresses malloc
    // returned, so free goes by it.
    for (unsigned char* block : owned_)
        std::free(block);
    owned_.clear();
    blocks_.clear();
    size_ = 0;
}

ChunkedBytes::ChunkedBytes(ChunkedBytes&& other) noexcept
    : blocks_(std::move(other.blocks_)), owned_(std::move(other.owned_)), size_(std::exchange(other.size_, 0))
{
}

ChunkedBytes& ChunkedBytes::operator=(ChunkedBytes&& other) noexcept
{
    if (this != &other) {
        release();
        blocks_ = std::move(other.blocks_);
        owned_ = std::move(other.owned_);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

// The run is contiguous even when longer than a block: its blocks then come from one allocation.
std::size_t ChunkedBytes::extend(std::size_t bytes, unsigned char*& out)
{
    const std::size_t left = blocks_.size() * kBlockBytes - size_;
    if (bytes > left) {
        // The rest of the last block is skipped; a new one begins the run.
        const std::size_t blocks = std::max<std::size_t>(1, (bytes + kBlockMask) >> kBlockBits);
        // Both tables grow before malloc, so nothing can throw between allocating the block and
        // recording it in owned_.
        blocks_.reserve(std::max(blocks_.size() + blocks, 2 * blocks_.size()));
        owned_.reserve(owned_.size() + 1);
        auto* block = static_cast<unsigned char*>(std::malloc(blocks * kBlockBytes));
        if (!block)
            throw std::bad_alloc();
        owned_.push_back(block);
        for (std::size_t i = 0; i < blocks; ++i)
            blocks_.push_back(block + i * kBlockBytes);  // within the room reserved
        // The skipped bytes count as used, which keeps an offset's block number equal to its index
        // in blocks_.
        size_ = (blocks_.size() - blocks) * kBlockBytes;
    }
    const std::size_t offset = size_;
    out = at(offset);
    size_ += bytes;
    return offset;
}

// The multiplication holds because places_ takes nothing but 4-byte runs, which leave no gap at a
// block's end.
uint32_t StagedEntries::recordAt(uint32_t place) const
{
    uint32_t record;
    std::memcpy(&record, places_.at(std::size_t {place} * sizeof record), sizeof record);
    return record;
}

void StagedEntries::add(std::string_view name, Value value)
{
    const uint64_t field = fieldOf(value.text.size(), value.isText, value.cut);
    const std::size_t nameWidth = widthOf(name.size());
    const std::size_t fieldWidth = widthOf(field);
    unsigned char* out = nullptr;
    // Below 4 GiB: the builder checks before adding.
    const auto record
        = static_cast<uint32_t>(arena_.extend(nameWidth + name.size() + fieldWidth + value.text.size(), out));
    out = writeNumber(out, name.size(), nameWidth);
    if (!name.empty())
        std::memcpy(out, name.data(), name.size());
    out = writeNumber(out + name.size(), field, fieldWidth);
    if (!value.text.empty())
        std::memcpy(out, value.text.data(), value.text.size());
    unsigned char* place = nullptr;
    places_.extend(sizeof record, place);
    std::memcpy(place, &record, sizeof record);
    ++count_;
}

void StagedEntries::replace(uint32_t place, Value value)
{
    const uint32_t record = recordAt(place);
    unsigned char* const start = arena_.at(record);
    const unsigned char* in = start;
    const auto nameLength = static_cast<std::size_t>(readNumber(in));
    in += nameLength;
    unsigned char* const fieldAt = start + (in - start);
    const uint64_t field = readNumber(in);
    const auto fieldWidth = static_cast<std::size_t>(in - fieldAt);

    // The room in place is the length last written there, so a 10-byte value replaced by one of 4
    // leaves room for 4. The flags sit in the low three bits and never change the field's width.
    if (!(field & kApart) && value.text.size() <= field >> 3) {
        unsigned char* out
            = writeNumber(fieldAt, fieldOf(value.text.size(), value.isText, value.cut), fieldWidth);
        if (!value.text.empty())
            std::memcpy(out, value.text.data(), value.text.size());
        return;
    }
    if (!(field & kApart)) {
        // The record keeps its place; only its field says where the value went.
        writeNumber(fieldAt, field | kApart, fieldWidth);
        apart_[place] = {0, 0, 0, true, false};
    }
    Apart& apart = apart_[place];
    // A new Apart has room 0 and a value of at least one byte, so its first run is made here;
    // later values that fit reuse it.
    if (value.text.size() > apart.room) {
        unsigned char* unused = nullptr;
        apart.offset = static_cast<uint32_t>(arena_.extend(value.text.size(), unused));
        apart.room = static_cast<uint32_t>(value.text.size());
    }
    if (!value.text.empty())
        std::memcpy(arena_.at(apart.offset), value.text.data(), value.text.size());
    apart.length = static_cast<uint32_t>(value.text.size());
    apart.isText = value.isText;
    apart.cut = value.cut;
}

std::string_view StagedEntries::nameAt(uint32_t place) const
{
    const unsigned char* in = arena_.at(recordAt(place));
    const auto length = static_cast<std::size_t>(readNumber(in));
    return {reinterpret_cast<const char*>(in), length};
}

StagedEntries::Value StagedEntries::valueAt(uint32_t place) const
{
    const unsigned char* in = arena_.at(recordAt(place));
    const auto nameLength = static_cast<std::size_t>(readNumber(in));
    in += nameLength;
    const uint64_t field = readNumber(in);
    // Once the bit is set, the length and flags in the record are out of date and apart_ alone
    // describes the value.
    if (field & kApart) {
        const Apart& apart = apart_.at(place);
        return {{reinterpret_cast<const char*>(arena_.at(apart.offset)), apart.length}, apart.isText, apart.cut};
    }
    return {{reinterpret_cast<const char*>(in), static_cast<std::size_t>(field >> 3)}, !(field & kNotText),
        (field & kCut) != 0};
}

} // namespace tintaro::naming
