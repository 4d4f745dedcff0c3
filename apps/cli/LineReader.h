#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace tintaro::cli {

/// One line of input, without its line ending ("\n" or "\r\n").
struct InputLine {
    std::string_view text;
    uint64_t number = 0;  // 1-based
    /// The line was longer than the reader's limit: `text` holds its first
    /// part only and the rest was skipped without being kept.
    bool truncated = false;
};

/// Whole lines as they lie in the input, line endings included: a block is
/// cut where a line ends, so that each can be split and named apart from
/// the others, on any thread. Only the input's last line may lack its
/// ending, and a line longer than the reader's limit comes alone, as its
/// first limit + 1 bytes (what shows it is too long; the rest is skipped).
struct LineBlock {
    std::string_view bytes;  // valid until the next call of nextBlock()
    uint64_t firstNumber = 0;  // the 1-based number of its first line
    std::size_t lines = 0;
};

enum class ReadStatus { Block, End, Failed };

/// Reads lines from a file descriptor in large chunks with read(2), so that
/// memory stays bounded by the chunk size plus the longest line kept, and
/// hands them out in blocks. The reading thread only counts line endings
/// (sixteen bytes a step); the lines themselves are split by forEachLine.
class LineReader {
public:
    explicit LineReader(int fd, std::size_t maxLineLength = 64u << 10, std::size_t chunkSize = 1u << 20);

    /// Called before each read(2), which may block: the place to flush
    /// output that a reader on the other end of a pipe may be waiting for.
    void setBeforeRead(std::function<void()> hook) { beforeRead_ = std::move(hook); }

    /// The next block: the whole lines already read, at most `mostLines`
    /// (at least 1) of them in at most `mostBytes`, or the one line that
    /// comes next when it alone is longer. Reads only when no whole line is
    /// left. End after the last line; Failed on a read error (errno in
    /// error()).
    ReadStatus nextBlock(LineBlock& block, std::size_t mostBytes, std::size_t mostLines);

    std::size_t maxLineLength() const { return maxLine_; }
    int error() const { return error_; }

private:
    bool fill();
    ReadStatus oneLine(LineBlock& block, std::size_t length, std::size_t consumed);

    int fd_;
    std::size_t maxLine_;
    std::size_t chunk_;
    std::size_t capacity_;
    std::unique_ptr<char[]> data_;
    std::size_t begin_ = 0;  // start of unread data
    std::size_t end_ = 0;    // end of read data
    uint64_t number_ = 0;    // lines handed out so far
    bool eof_ = false;
    bool skipping_ = false;  // inside the unkept rest of an over-long line
    int error_ = 0;
    std::function<void()> beforeRead_;
};

/// Calls `take(const InputLine&)` for each line of `block`, in order, as a
/// reader with this line limit gives them: without the line ending; a line
/// longer than the limit as its first `maxLineLength` bytes, truncated.
/// Stops when `take` returns false.
template <class Take>
void forEachLine(const LineBlock& block, std::size_t maxLineLength, Take&& take)
{
    const char* at = block.bytes.data();
    const char* const end = at + block.bytes.size();
    uint64_t number = block.firstNumber;
    while (at < end) {
        const auto* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        const char* lineEnd = newline ? newline : end;
        const auto length = static_cast<std::size_t>(lineEnd - at);
        InputLine line{std::string_view(at, length), number++, false};
        if (length > maxLineLength) {
            line.text = line.text.substr(0, maxLineLength);
            line.truncated = true;
        } else if (length > 0 && at[length - 1] == '\r') {
            line.text.remove_suffix(1);
        }
        if (!take(static_cast<const InputLine&>(line)))
            return;
        at = newline ? newline + 1 : end;
    }
}

} // namespace tintaro::cli
