#include "apps/cli/LineReader.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tintaro::cli {

namespace {

struct LineEnds {
    std::size_t count = 0;
    std::size_t end = 0;  // just after the last of them
};

/// The first `most` line endings in data[0, size), or as many as there are.
/// The reading thread does only this for each line, so it goes sixteen
/// bytes a step where it can.
LineEnds findLineEnds(const char* data, std::size_t size, std::size_t most)
{
    LineEnds found;
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    for (; at + 16 <= size; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline)));
        if (mask == 0)
            continue;
        const auto here = static_cast<std::size_t>(std::popcount(mask));
        if (found.count + here <= most) {
            found.count += here;
            found.end = at + static_cast<std::size_t>(std::bit_width(mask));
            if (found.count == most)
                return found;
            continue;
        }
        while (found.count < most) {
            found.end = at + static_cast<std::size_t>(std::countr_zero(mask)) + 1;
            mask &= mask - 1;
            ++found.count;
        }
        return found;
    }
#endif
    for (; at < size && found.count < most; ++at) {
        if (data[at] == '\n') {
            ++found.count;
            found.end = at + 1;
        }
    }
    return found;
}

} // namespace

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

ReadStatus LineReader::oneLine(LineBlock& block, std::size_t length, std::size_t consumed)
{
    // Past the limit, one byte more than a line may hold says so.
    const std::size_t kept = length > maxLine_ ? maxLine_ + 1 : consumed;
    block = LineBlock{std::string_view(data_.get() + begin_, kept), ++number_, 1};
    begin_ += consumed;
    return ReadStatus::Block;
}

ReadStatus LineReader::nextBlock(LineBlock& block, std::size_t mostBytes, std::size_t mostLines)
{
    mostBytes = std::max<std::size_t>(mostBytes, 1);
    mostLines = std::max<std::size_t>(mostLines, 1);
    for (;;) {
        char* const data = data_.get();
        if (skipping_) {
            // The rest of an over-long line: thrown away as it arrives.
            const auto* newline = end_ > begin_
                ? static_cast<const char*>(std::memchr(data + begin_, '\n', end_ - begin_))
                : nullptr;
            if (newline) {
                begin_ = static_cast<std::size_t>(newline - data) + 1;
                skipping_ = false;
            } else {
                begin_ = end_ = 0;
                if (eof_)
                    return ReadStatus::End;
                if (!fill())
                    return ReadStatus::Failed;
                continue;
            }
        }

        const char* const start = data + begin_;
        const std::size_t available = end_ - begin_;
        const std::size_t window = std::min(available, mostBytes);
        const LineEnds ends = findLineEnds(start, window, mostLines);
        if (ends.count > 0) {
            block = LineBlock{std::string_view(start, ends.end), number_ + 1, ends.count};
            number_ += ends.count;
            begin_ += ends.end;
            return ReadStatus::Block;
        }
        // No line ends within mostBytes: the next line alone, once its end
        // or its excess is known.
        const auto* newline = window < available
            ? static_cast<const char*>(std::memchr(start + window, '\n', available - window))
            : nullptr;
        if (newline) {
            const auto length = static_cast<std::size_t>(newline - start);
            return oneLine(block, length, length + 1);
        }
        if (available > maxLine_) {
            skipping_ = true;
            return oneLine(block, available, available);
        }
        if (eof_) {
            if (available == 0)
                return ReadStatus::End;
            // A last line without a line ending.
            return oneLine(block, available, available);
        }
        if (begin_ > 0) {
            std::memmove(data, start, available);
            begin_ = 0;
            end_ = available;
        }
        if (!fill())
            return ReadStatus::Failed;
    }
}

} // namespace tintaro::cli
