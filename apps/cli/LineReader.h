#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tintaro::cli {

/// One line of input, without its line ending ("\n" or "\r\n").
struct InputLine {
    std::string_view text;  // valid until the next call of next() that reads
    uint64_t number = 0;    // 1-based
    /// The line was longer than the reader's limit: `text` holds its first
    /// part only and the rest was skipped without being kept.
    bool truncated = false;
};

/// NeedsRead: only from next(line, false), when no line is left without
/// reading more.
enum class ReadStatus { Line, End, Failed, NeedsRead };

/// Reads lines from a file descriptor in large chunks with read(2), so that
/// memory stays bounded by the chunk size plus the longest line kept.
class LineReader {
public:
    explicit LineReader(int fd, std::size_t maxLineLength = 64u << 10, std::size_t chunkSize = 1u << 20);

    /// Called before each read(2), which may block: the place to flush
    /// output that a reader on the other end of a pipe may be waiting for.
    void setBeforeRead(std::function<void()> hook) { beforeRead_ = std::move(hook); }

    /// The next line; End after the last one; Failed on a read error
    /// (errno in error()). Without `mayRead`, NeedsRead instead of reading:
    /// the lines given since the last read then all stay valid, so that
    /// they can be worked on together.
    ReadStatus next(InputLine& line, bool mayRead = true);
    /// Appends the lines that next(line, false) would give, one after
    /// another, until `lines` holds `most`; returns what next(line, false)
    /// would give after them: End, NeedsRead, or Line when `lines` is full
    /// (more lines may be buffered). The lines of one read in a tight loop.
    ReadStatus nextLines(std::vector<InputLine>& lines, std::size_t most);
    int error() const { return error_; }

private:
    bool fill();
    InputLine take(std::size_t length, std::size_t consumed, bool truncated);

    int fd_;
    std::size_t maxLine_;
    std::size_t chunk_;
    std::size_t capacity_;
    std::unique_ptr<char[]> data_;
    std::size_t begin_ = 0;  // start of unread data
    std::size_t end_ = 0;    // end of read data
    uint64_t number_ = 0;
    bool eof_ = false;
    bool skipping_ = false;  // inside the unkept rest of an over-long line
    int error_ = 0;
    std::function<void()> beforeRead_;
};

} // namespace tintaro::cli
