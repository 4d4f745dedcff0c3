#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tintaro::platform::headless {

/// The text a headless text control holds, made for being rewritten many
/// times a second. Texts of up to 32 bytes (numbers, colour texts, most
/// names) live inside the object and are copied by a few fixed-size moves,
/// without a library call; longer ones in a string whose room is kept.
/// It also knows whether it holds the decimal form of the number it was
/// last given as a number, so that the same number given again is seen
/// without formatting it: any other write forgets that number.
class ControlText {
public:
    std::string_view view() const { return long_ ? std::string_view(longText_) : std::string_view(short_, size_); }

    /// Takes the text byte for byte; `text` may be this object's own view.
    void assign(std::string_view text)
    {
        holdsInt_ = false;
        if (text.size() <= shortCapacity) {
            copyShort(short_, text.data(), text.size());
            size_ = static_cast<uint8_t>(text.size());
            long_ = false;
        } else {
            assignLong(text);
        }
    }

    /// Takes the decimal form of `value`, as formatIntValue writes it.
    void assignInt(int32_t value)
    {
        if (value >= 0 && value <= 255) {
            const SmallDecimal& decimal = smallDecimals[static_cast<std::size_t>(value)];
            std::memcpy(short_, decimal.digits, sizeof decimal.digits);
            size_ = decimal.size;
        } else {
            assignOtherInt(value);
        }
        long_ = false;
        holdsInt_ = true;
        int_ = value;
    }

    /// Whether the text is still the one assignInt(value) wrote.
    bool holdsInt(int32_t value) const { return holdsInt_ && int_ == value; }

    static constexpr std::size_t shortCapacity = 32;

private:
    /// The decimal form of a number from 0 to 255: its digits, then zeros.
    struct SmallDecimal {
        char digits[4];
        uint8_t size;
    };
    static constexpr std::array<SmallDecimal, 256> makeSmallDecimals();
    /// Every number a colour change writes, formatted once.
    static const std::array<SmallDecimal, 256> smallDecimals;

    /// Moves `size` bytes, Width to 2 × Width of them, as two overlapping
    /// chunks, every byte read before any is written: the source may overlap
    /// the destination.
    template <std::size_t Width>
    static void copyTwoChunks(char* to, const char* from, std::size_t size)
    {
        char head[Width];
        char tail[Width];
        std::memcpy(head, from, Width);
        std::memcpy(tail, from + size - Width, Width);
        std::memcpy(to, head, Width);
        std::memcpy(to + size - Width, tail, Width);
    }

    /// Moves up to shortCapacity bytes.
    static void copyShort(char* to, const char* from, std::size_t size)
    {
        if (size >= 16) {
            copyTwoChunks<16>(to, from, size);
        } else if (size >= 8) {
            copyTwoChunks<8>(to, from, size);
        } else if (size >= 4) {
            copyTwoChunks<4>(to, from, size);
        } else if (size > 0) {
            const char first = from[0];
            const char middle = from[size / 2];
            const char last = from[size - 1];
            to[0] = first;
            to[size / 2] = middle;
            to[size - 1] = last;
        }
    }

    void assignLong(std::string_view text);
    void assignOtherInt(int32_t value);

    char short_[shortCapacity] = {};
    uint8_t size_ = 0;
    bool long_ = false;
    bool holdsInt_ = false;
    int32_t int_ = 0;
    std::string longText_;
};

} // namespace tintaro::platform::headless
