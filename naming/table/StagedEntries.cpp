#include "naming/table/StagedEntries.h"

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
    for (unsigned char* block : owned_)
        std::free(block);
    owned_.clear();
    blocks_.clear();
    size_ = 0;
    firstRoom_ = 0;
}

ChunkedBytes::ChunkedBytes(ChunkedBytes&& other) noexcept
    : blocks_(std::move(other.blocks_)), owned_(std::move(other.owned_)), size_(std::exchange(other.size_, 0)),
      firstRoom_(std::exchange(other.firstRoom_, 0))
{
}

ChunkedBytes& ChunkedBytes::operator=(ChunkedBytes&& other) noexcept
{
    if (this != &other) {
        release();
        blocks_ = std::move(other.blocks_);
        owned_ = std::move(other.owned_);
        size_ = std::exchange(other.size_, 0);
        firstRoom_ = std::exchange(other.firstRoom_, 0);
    }
    return *this;
}

std::size_t ChunkedBytes::extend(std::size_t bytes, unsigned char*& out)
{
    // The first block starts small and grows, by realloc, to its full size:
    // a few entries cost a few pages, not a block. It doubles while runs
    // are short; a run longer than the room doubling gives is given its
    // bytes and a first block's room more, so that the next short run does
    // not double a block that one long name made large (a realloc holds
    // the old block and the new at once).
    if (blocks_.size() == 1 && firstRoom_ < kBlockBytes && bytes > firstRoom_ - size_ && bytes <= kBlockBytes - size_) {
        const std::size_t needed = size_ + bytes;
        const std::size_t room = std::min(kBlockBytes, needed > 2 * firstRoom_ ? needed + kFirstRoom : 2 * firstRoom_);
        void* grown = std::realloc(owned_.front(), room);
        if (!grown)
            throw std::bad_alloc();
        owned_.front() = blocks_.front() = static_cast<unsigned char*>(grown);
        firstRoom_ = room;
    }
    const std::size_t end = blocks_.size() == 1 ? firstRoom_ : blocks_.size() * kBlockBytes;
    if (blocks_.empty() || bytes > end - size_) {
        // The rest of the last block is skipped; a new one begins the run.
        const std::size_t blocks = std::max<std::size_t>(1, (bytes + kBlockMask) >> kBlockBits);
        const std::size_t room = blocks_.empty() && bytes <= kBlockBytes ? std::max(bytes, kFirstRoom) : blocks * kBlockBytes;
        blocks_.reserve(std::max(blocks_.size() + blocks, 2 * blocks_.size()));
        owned_.reserve(owned_.size() + 1);
        auto* block = static_cast<unsigned char*>(std::malloc(room));
        if (!block)
            throw std::bad_alloc();
        owned_.push_back(block);
        if (blocks_.empty())
            firstRoom_ = std::min(room, kBlockBytes);
        const std::size_t first = blocks_.size();
        for (std::size_t i = 0; i < blocks; ++i)
            blocks_.push_back(block + i * kBlockBytes);  // within the room reserved
        size_ = first * kBlockBytes;
    }
    const std::size_t offset = size_;
    out = at(offset);
    size_ += bytes;
    return offset;
}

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

    if (!(field & kApart) && value.text.size() <= field >> 3) {
        unsigned char* out
            = writeNumber(fieldAt, fieldOf(value.text.size(), value.isText, value.cut), fieldWidth);
        if (!value.text.empty())
            std::memcpy(out, value.text.data(), value.text.size());
        return;
    }
    if (!(field & kApart))  // the record keeps its place; only its field says where the value went
        writeNumber(fieldAt, field | kApart, fieldWidth);
    Apart& apart = apart_[place];
    apart.text.assign(value.text);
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
    if (field & kApart) {
        const Apart& apart = apart_.at(place);
        return {apart.text, apart.isText, apart.cut};
    }
    return {{reinterpret_cast<const char*>(in), static_cast<std::size_t>(field >> 3)}, !(field & kNotText),
        (field & kCut) != 0};
}

} // namespace tintaro::naming
