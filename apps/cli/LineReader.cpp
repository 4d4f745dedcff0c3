/*
 * Cuts the bytes of a file descriptor into numbered lines that point into one fixed buffer. The
 * unread bytes lie between begin_ and end_: fill adds at the end, take and nextLines consume from
 * the front. Reading may move or overwrite the buffer, so lines given earlier are valid only until
 * then. A caller that gathers lines with nextLines therefore finishes with them before it calls
 * next with reading allowed.
 */
#include "apps/cli/LineReader.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tintaro::cli {

LineReader::LineReader(int fd, std::size_t maxLineLength, std::size_t chunkSize)
    : fd_(fd),
      maxLine_(maxLineLength),
      chunk_(chunkSize == 0 ? 1 : chunkSize),
      // Room for a kept partial line plus a whole chunk after it.
      capacity_(maxLine_ + chunk_),
      data_(new char[capacity_])
{
}

bool LineReader::fill()
{
    if (beforeRead_)
        beforeRead_();
    for (;;) {
        const ssize_t n = ::read(fd_, data_.get() + end_, capacity_ - end_);
        if (n > 0) {
            end_ += static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) {
            // The end of input counts as success: next goes round once more and gives an
            // unfinished last line before it reports End.
            eof_ = true;
            return true;
        }
        if (errno != EINTR) {
            error_ = errno;
            return false;
        }
    }
}

InputLine LineReader::take(std::size_t length, std::size_t consumed, bool truncated)
{
    std::string_view text(data_.get() + begin_, length);
    // A truncated text was cut inside the line, so a '\r' at its end is content and stays.
    if (!truncated && !text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    begin_ += consumed;
    return InputLine{text, ++number_, truncated};
}

ReadStatus LineReader::next(InputLine& line, bool mayRead)
{
    for (;;) {
        const char* start = data_.get() + begin_;
        const std::size_t available = end_ - begin_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', available));

        if (skipping_) {
            // The rest of an over-long line: thrown away as it arrives.
            if (newline) {
                begin_ += static_cast<std::size_t>(newline - start) + 1;
                skipping_ = false;
                continue;
            }
            if (eof_)
                return ReadStatus::End;
            if (!mayRead)
                return ReadStatus::NeedsRead;
            // Nothing buffered is wanted any more, so the whole buffer is free for the next read.
            begin_ = end_ = 0;
            if (!fill())
                return ReadStatus::Failed;
            continue;
        }

        if (newline) {
            const auto length = static_cast<std::size_t>(newline - start);
            const bool tooLong = length > maxLine_;
            line = take(tooLong ? maxLine_ : length, length + 1, tooLong);
            return ReadStatus::Line;
        }
        // No newline yet, but already too long. With a limit of 4, "abcdef" gives "abcd" as
        // truncated; skipping_ then drops everything up to the next newline, without counting
        // another line.
        if (available > maxLine_) {
            line = take(maxLine_, available, true);
            skipping_ = true;
            return ReadStatus::Line;
        }
        if (eof_) {
            if (available == 0)
                return ReadStatus::End;
            // A last line without a line ending.
            line = take(available, available, false);
            return ReadStatus::Line;
        }
        // Moving the rest to the front, as reading does, would move lines
        // given before.
        if (!mayRead)
            return ReadStatus::NeedsRead;
        // At most maxLine_ bytes are left here, so after the move at least chunk_ bytes are free.
        // A full buffer would ask read for zero bytes, and its answer of 0 would pass for the end
        // of input.
        if (begin_ > 0) {
            std::memmove(data_.get(), start, available);
            begin_ = 0;
            end_ = available;
        }
        if (!fill())
            return ReadStatus::Failed;
    }
}

} // namespace tintaro::cli

namespace tintaro::cli {

ReadStatus LineReader::nextLines(std::vector<InputLine>& lines, std::size_t most)
{
    for (;;) {
        if (lines.size() >= most)
            return ReadStatus::Line;
        // Whole lines within the limit, the common case, without the
        // bookkeeping of next().
        if (!skipping_) {
            const char* data = data_.get();
            std::size_t at = begin_;
            while (lines.size() < most) {
                const auto* newline = static_cast<const char*>(std::memchr(data + at, '\n', end_ - at));
                if (!newline)
                    break;
                const auto length = static_cast<std::size_t>(newline - (data + at));
                // Left to next(), which truncates it.
                if (length > maxLine_)
                    break;
                const std::size_t kept = length > 0 && data[at + length - 1] == '\r' ? length - 1 : length;
                lines.push_back(InputLine{std::string_view(data + at, kept), ++number_, false});
                at += length + 1;
            }
            // Must be stored before next() runs, since that goes on from begin_ and would
            // otherwise give the same lines again.
            begin_ = at;
            if (lines.size() >= most)
                return ReadStatus::Line;
        }
        // Anything else, one line at a time.
        InputLine line;
        const ReadStatus status = next(line, false);
        if (status != ReadStatus::Line)
            return status;
        lines.push_back(line);
    }
}

} // namespace tintaro::cli
