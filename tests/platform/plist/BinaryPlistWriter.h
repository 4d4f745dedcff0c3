#pragma once

// Writes binary property lists object by object, so that tests and
// benchmarks can make well-formed files and hostile ones (shared
// references, cycles, deep chains) that no ordinary writer would produce.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::plisttest {

class BinaryPlistWriter {
public:
    /// `referenceSize` bytes per object reference; offsets take 8 bytes
    /// unless `offsetSize` says otherwise.
    explicit BinaryPlistWriter(unsigned referenceSize = 1, unsigned offsetSize = 8)
        : referenceSize_(referenceSize), offsetSize_(offsetSize)
    {
    }

    /// Adds an object's encoded bytes; gives its index.
    std::size_t add(std::string object)
    {
        objects_.push_back(std::move(object));
        return objects_.size() - 1;
    }

    /// Reserves an index whose bytes are set later with `set`, for objects
    /// that refer to objects added after them.
    std::size_t reserve() { return add({}); }
    void set(std::size_t index, std::string object) { objects_[index] = std::move(object); }

    std::size_t addAscii(std::string_view text) { return add(ascii(text)); }

    /// The whole file, with `top` as its root.
    std::string build(std::size_t top) const
    {
        std::string out = "bplist00";
        std::vector<uint64_t> offsets;
        for (const std::string& object : objects_) {
            offsets.push_back(out.size());
            out += object;
        }
        const uint64_t offsetTable = out.size();
        for (uint64_t offset : offsets)
            out += bigEndian(offset, offsetSize_);
        out += std::string(6, '\0');
        out += static_cast<char>(offsetSize_);
        out += static_cast<char>(referenceSize_);
        out += bigEndian(objects_.size(), 8);
        out += bigEndian(top, 8);
        out += bigEndian(offsetTable, 8);
        return out;
    }

    // Encodings of single objects.

    static std::string boolean(bool value) { return std::string(1, static_cast<char>(value ? 0x09 : 0x08)); }

    static std::string integer(uint64_t value, unsigned sizeLog = 3)
    {
        return static_cast<char>(0x10 | sizeLog) + bigEndian(value, std::size_t{1} << sizeLog);
    }

    static std::string ascii(std::string_view text) { return marker(0x5, text.size()) + std::string(text); }

    /// UTF-16 code units, written big-endian.
    static std::string utf16(std::u16string_view units)
    {
        std::string out = marker(0x6, units.size());
        for (char16_t unit : units)
            out += bigEndian(unit, 2);
        return out;
    }

    std::string array(const std::vector<std::size_t>& items) const
    {
        std::string out = marker(0xA, items.size());
        for (std::size_t item : items)
            out += bigEndian(item, referenceSize_);
        return out;
    }

    std::string dictionary(const std::vector<std::size_t>& keys, const std::vector<std::size_t>& values) const
    {
        std::string out = marker(0xD, keys.size());
        for (std::size_t key : keys)
            out += bigEndian(key, referenceSize_);
        for (std::size_t value : values)
            out += bigEndian(value, referenceSize_);
        return out;
    }

    static std::string bigEndian(uint64_t value, std::size_t size)
    {
        std::string out(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            out[size - 1 - i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    }

    /// A marker with its count: in the low nibble below 15, else an integer follows.
    static std::string marker(unsigned kind, std::size_t count)
    {
        if (count < 15)
            return std::string(1, static_cast<char>(kind << 4 | count));
        return static_cast<char>(kind << 4 | 0xF) + integer(count, 3);
    }

private:
    unsigned referenceSize_;
    unsigned offsetSize_;
    std::vector<std::string> objects_;
};

} // namespace tintaro::plisttest
