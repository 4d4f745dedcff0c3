#pragma once

// The entries a table builder holds once it can no longer write the table's
// block as they come (a name given again, a value that is no colour text):
// every distinct name in the order first given, with its latest value, until
// the table is laid out. Private to naming/.
//
// Layout: one arena of records, one record per name, in the order the names
// came: the name's length (LEB128), the name, the value's length and flags
// (LEB128), the value. A place is a 4-byte offset to its record. A later
// value no longer than the one held is written over it; a longer one is
// held apart, in a small map (only names given again with a longer value
// are in it), where each later one takes its room. A name refused for its
// value, the common case of a file of bad entries, so costs its place, its
// bytes and two or three more: about a third of a 20-byte record with its
// own offsets and lengths. Both grow a block of 1 MiB at a time: no copy,
// and no freed block left behind for the process to hold.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tintaro::naming {

/// Bytes in blocks of 1 MiB, never zero filled: past the first block,
/// growing copies nothing and leaves no freed block behind, and the last
/// block's unused room is all that is held beyond what is written. The first
/// block starts at 4 KiB and doubles until it is whole, so that a few
/// entries take a few pages. A run of bytes never crosses a block's end; one
/// longer than a block has a block of its own size.
class ChunkedBytes {
public:
    ChunkedBytes() = default;
    ~ChunkedBytes();
    ChunkedBytes(ChunkedBytes&& other) noexcept;
    ChunkedBytes& operator=(ChunkedBytes&& other) noexcept;

    /// Offsets given so far, the room skipped at blocks' ends included.
    std::size_t size() const { return size_; }
    /// `bytes` in a row; gives their offset, and where they are in `out`.
    std::size_t extend(std::size_t bytes, unsigned char*& out);
    unsigned char* at(std::size_t offset) { return blocks_[offset >> kBlockBits] + (offset & kBlockMask); }
    const unsigned char* at(std::size_t offset) const
    {
        return blocks_[offset >> kBlockBits] + (offset & kBlockMask);
    }

private:
    static constexpr int kBlockBits = 20;
    static constexpr std::size_t kBlockBytes = std::size_t {1} << kBlockBits;
    static constexpr std::size_t kBlockMask = kBlockBytes - 1;
    static constexpr std::size_t kFirstRoom = 4096;
    void release();

    // Per 1 MiB of offsets, where its bytes are; a long run's block is
    // named by each MiB it covers, at its first only in `owned`.
    std::vector<unsigned char*> blocks_;
    std::vector<unsigned char*> owned_;
    std::size_t size_ = 0;
    std::size_t firstRoom_ = 0;  // what the first block holds so far
};

class StagedEntries {
public:
    /// A name's latest value: a text, or what a value that is no text was.
    struct Value {
        std::string_view text;
        bool isText = true;
        bool cut = false;  // only the text's first bytes are held
    };

    std::size_t size() const { return count_; }
    /// Bytes held, every record and every value written apart.
    std::size_t bytes() const { return arena_.size(); }
    /// The most offsets one entry takes beyond its name and value: two
    /// lengths, and the end of a block it does not fit in.
    static constexpr std::size_t kMostOverhead = 2 * 10 + (std::size_t {1} << 20);

    /// A new name, at place `size()`.
    void add(std::string_view name, Value value);
    /// The latest value for the name at `place`.
    void replace(uint32_t place, Value value);

    std::string_view nameAt(uint32_t place) const;
    Value valueAt(uint32_t place) const;

private:
    // A value longer than the one its record has room for, held apart.
    struct Apart {
        std::string text;
        bool isText;
        bool cut;
    };

    uint32_t recordAt(uint32_t place) const;

    ChunkedBytes arena_;
    ChunkedBytes places_;  // uint32_t offsets into arena_
    std::size_t count_ = 0;
    std::unordered_map<uint32_t, Apart> apart_;
};

} // namespace tintaro::naming
