/*
 * Gathers output in one fixed block and passes it on to a descriptor or a string. The append
 * functions fill the block, flush empties it, and writeOut is the single place where text leaves.
 * A write error is recorded there and never cleared, so each later flush returns false. When
 * collecting into a string no error is ever set.
 */
#include "apps/cli/OutputBuffer.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <unistd.h>

namespace tintaro::cli {

OutputBuffer::OutputBuffer(int fd, std::size_t capacity)
    : fd_(fd), capacity_(capacity < 64 ? 64 : capacity), data_(new char[capacity_]), terminal_(isatty(fd) == 1)
{
}

OutputBuffer::OutputBuffer(std::string& collected, std::size_t capacity)
    : fd_(-1), collected_(&collected), capacity_(capacity < 64 ? 64 : capacity), data_(new char[capacity_]),
      terminal_(false)
{
}

OutputBuffer::~OutputBuffer()
{
    flush();
}

void OutputBuffer::appendSlow(std::string_view text)
{
    while (!text.empty()) {
        if (size_ == capacity_)
            flush();
        const std::size_t n = std::min(text.size(), capacity_ - size_);
        text.copy(data_.get() + size_, n);
        size_ += n;
        text.remove_prefix(n);
    }
}

void OutputBuffer::appendInt(int64_t value)
{
    // Enough for the longest value, -9223372036854775808, which takes 20 characters.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void OutputBuffer::appendUnsigned(uint64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void OutputBuffer::appendFixed(double value, int decimals)
{
    char digits[64];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    // A number too long for the 64 characters, such as 1e70, is left out whole, not cut short.
    if (error == std::errc())
        append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void OutputBuffer::writeOut(std::string_view text)
{
    if (collected_) {
        collected_->append(text);
        return;
    }
    // write(2) may take only part of the text, so the loop goes on with the rest; an interrupted
    // call is simply tried again.
    while (error_ == 0 && !text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n > 0)
            text.remove_prefix(static_cast<std::size_t>(n));
        else if (n == 0)
            error_ = EIO;  // no progress: never spin on it
        else if (errno != EINTR)
            error_ = errno;
    }
}

bool OutputBuffer::flush()
{
    writeOut(std::string_view(data_.get(), size_));
    // After a failure the rest is dropped: there is nowhere to put it.
    size_ = 0;
    return error_ == 0;
}

bool OutputBuffer::writeThrough(std::string_view text)
{
    // Buffered text must leave first, or the output would change order.
    flush();
    writeOut(text);
    return error_ == 0;
}

} // namespace tintaro::cli
