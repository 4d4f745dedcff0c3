#pragma once

// The lines of a table's names while it is read, by their place in the
// table: the line that first gave each name, and the line of its latest
// value. First lines come in the file's order, so they rise from place to
// place and are kept as differences, a byte each in nearly every file, with
// the line at every 64th place to start from; only the names given again
// have a later line, in a map of their own. A file of a million refused
// names then costs a megabyte of lines, not the eight of two lines a name.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tintaro::tables {

class EntryLines {
public:
    /// Room for `places` first lines of a byte each.
    void reserve(std::size_t places);
    /// The first line of the name at the next place.
    void addFirst(uint32_t line)
    {
        // One line on from the last, or a few, as nearly every file has them.
        if (count_ % kMarkEvery != 0 && line >= last_ && line - last_ < 64) {
            differences_.push_back(static_cast<unsigned char>(2 * (line - last_)));
            last_ = line;
            ++count_;
            return;
        }
        addFirstFar(line);
    }
    /// A later value for the name at `place`, at `line`.
    void givenAgain(uint32_t place, uint32_t line);

    std::size_t size() const { return count_; }
    uint32_t firstLine(uint32_t place) const;
    uint32_t valueLine(uint32_t place) const;

    /// The value lines of every place not in `left` (or of every place when
    /// `left` is empty), in order: one pass over the differences.
    std::vector<uint32_t> valueLinesKept(const std::vector<bool>& left) const;

    /// The value lines of places in rising order, each found from the one
    /// before rather than from the nearest 64th.
    class Walk {
    public:
        explicit Walk(const EntryLines& lines) : lines_(lines) {}
        /// `place` no lower than the one asked before.
        uint32_t valueLine(uint32_t place);

    private:
        const EntryLines& lines_;
        uint32_t place_ = 0;  // the next place whose first line is not yet read
        std::size_t at_ = 0;  // where its difference begins
        uint32_t line_ = 0;   // the first line of the place before it
    };

private:
    struct Mark {
        uint32_t offset;  // of the 64th place's difference
        uint32_t line;    // the first line before it
    };
    static constexpr uint32_t kMarkEvery = 64;

    void addFirstFar(uint32_t line);
    // Reads one difference at `at`, moving past it.
    int64_t differenceAt(std::size_t& at) const;
    const uint32_t* laterLine(uint32_t place) const;

    std::vector<unsigned char> differences_;
    std::vector<Mark> marks_;
    uint32_t last_ = 0;
    std::size_t count_ = 0;
    // The names given again: open addressing, (place + 1, line), 0 empty;
    // never more than half full.
    std::vector<std::pair<uint32_t, uint32_t>> later_;
    std::size_t laterCount_ = 0;
};

} // namespace tintaro::tables
