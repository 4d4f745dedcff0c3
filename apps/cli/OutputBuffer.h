#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tintaro::cli {

/// Buffered output to a file descriptor, written with write(2): one large
/// buffer, no stream machinery, integers formatted without the locale.
/// After the first failed write it drops everything and remembers the error.
class OutputBuffer {
public:
    explicit OutputBuffer(int fd, std::size_t capacity = 1u << 20);
    /// Output kept in memory: each flush appends to `collected`.
    explicit OutputBuffer(std::string& collected, std::size_t capacity = 1u << 16);
    /// Flushes what is left.
    ~OutputBuffer();
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void append(std::string_view text)
    {
        if (text.size() <= capacity_ - size_) {
            text.copy(data_.get() + size_, text.size());
            size_ += text.size();
        } else {
            appendSlow(text);
        }
    }
    void put(char c)
    {
        if (size_ == capacity_)
            flush();
        data_[size_++] = c;
    }
    /// Room for `size` bytes (at most the capacity) at the end of the
    /// buffer, flushing first when there is too little: write through the
    /// pointer, then commit() where the writing ended. A whole line goes in
    /// with one check instead of one for each of its pieces.
    char* room(std::size_t size)
    {
        if (size > capacity_ - size_)
            flush();
        return data_.get() + size_;
    }
    void commit(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
    std::size_t capacity() const { return capacity_; }

    void appendInt(int64_t value);
    void appendUnsigned(uint64_t value);
    /// A number with a fixed count of decimals, whatever the locale.
    void appendFixed(double value, int decimals);

    /// Writes out everything buffered; false once a write has failed.
    bool flush();
    /// Writes out everything buffered, then `text` straight from where it
    /// is: a large text is not copied into the buffer first.
    bool writeThrough(std::string_view text);
    /// The errno of the first failed write, or 0.
    int error() const { return error_; }

    /// Whether the descriptor is a terminal (output then goes out per line).
    bool isTerminal() const { return terminal_; }

private:
    void appendSlow(std::string_view text);
    void writeOut(std::string_view text);

    int fd_;
    std::string* collected_ = nullptr;
    std::size_t capacity_;
    std::size_t size_ = 0;
    std::unique_ptr<char[]> data_;
    int error_ = 0;
    bool terminal_;
};

} // namespace tintaro::cli
