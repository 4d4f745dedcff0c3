#include "platform/plist/PlistBinaryReader.h"

#include "platform/plist/PlistReading.h"
#include "base/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Layout of "bplist00": the magic, the objects, a table of each object's
// offset, and a 32-byte trailer. Every object is reached from the top
// object by references (indices into the offset table).
//
// Read here rather than by libplist, whose reader follows shared references
// without bound (a few hundred bytes can expand to gigabytes) and recurses
// without limit. The rules that keep any input harmless:
// - every offset, count and length is checked against the bytes there are;
// - a container may be referenced once only, so the values form a tree (no
//   cycles, no exponential sharing); a scalar may be shared, as writers
//   share equal strings;
// - the values produced and the text they hold are charged to budgets
//   derived from the size limit;
// - nesting is bounded.

namespace tintaro::platform::plistreading {

namespace {

constexpr std::size_t trailerSize = 32;

uint16_t swapped(uint16_t value) { return __builtin_bswap16(value); }
uint32_t swapped(uint32_t value) { return __builtin_bswap32(value); }

enum Marker : unsigned {
    Simple = 0x0,     // null, false, true, fill
    Integer = 0x1,
    Real = 0x2,
    Date = 0x3,
    Data = 0x4,
    AsciiString = 0x5,
    Utf16String = 0x6,
    Array = 0xA,
    Dictionary = 0xD,
};

class BinaryReader {
public:
    BinaryReader(std::string_view bytes, const PlistLimits& limits)
        : bytes_(bytes),
          maxDepth_(effectiveMaxDepth(limits)),
          textBudget_(limits.maxBytes),
          // Values cost far more memory than the bytes that reference them.
          valueBudget_(limits.maxBytes / 4 + 1)
    {
    }

    PlistValue read()
    {
        const std::size_t top = header();
        return object(top, 1);
    }

    /// The root dictionary's entries handed on one by one, every other value
    /// checked exactly as `read` checks it but not kept.
    PlistStreamResult stream(PlistDictionaryVisitor& visitor)
    {
        const std::size_t top = header();
        const std::size_t at = objectOffset(top);
        if (byteAt(at) >> 4 != Dictionary)
            return {PlistStreamResult::Outcome::OtherRoot, check(top, 1), {}};
        enterContainer(top, 1);
        const auto [count, start] = countAndStart(at);
        needReferences(start, count, 2);
        visitor.dictionaryBegins(static_cast<std::size_t>(count));
        const std::size_t values = start + static_cast<std::size_t>(count) * referenceSize_;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view key = keyText(reference(start + i * referenceSize_), keyScratch_);
            const std::size_t valueIndex = reference(values + i * referenceSize_);
            const std::size_t valueAt = objectOffset(valueIndex);
            const unsigned kind = byteAt(valueAt) >> 4;
            if (kind == AsciiString || kind == Utf16String)
                visitor.stringEntry(key, textView(valueAt, valueScratch_));
            else
                visitor.otherEntry(key, check(valueIndex, 2));
        }
        return {PlistStreamResult::Outcome::Dictionary, PlistValue::Kind::Dictionary, {}};
    }

private:
    /// Reads the trailer, checks the tables it describes, charges the top
    /// value; gives the top object's index.
    std::size_t header()
    {
        if (bytes_.size() < binaryPlistMagic.size() + trailerSize)
            refuse(PlistError::Malformed);
        const std::size_t trailer = bytes_.size() - trailerSize;
        offsetSize_ = byteAt(trailer + 6);
        referenceSize_ = byteAt(trailer + 7);
        const uint64_t objectCount = unsignedAt(trailer + 8, 8);
        const uint64_t topObject = unsignedAt(trailer + 16, 8);
        const uint64_t offsetTable = unsignedAt(trailer + 24, 8);

        if (offsetSize_ < 1 || offsetSize_ > 8 || referenceSize_ < 1 || referenceSize_ > 8)
            refuse(PlistError::Malformed);
        if (offsetTable < binaryPlistMagic.size() || offsetTable > trailer)
            refuse(PlistError::Malformed);
        if (objectCount == 0 || objectCount > (trailer - offsetTable) / offsetSize_ || topObject >= objectCount)
            refuse(PlistError::Malformed);
        offsetTable_ = static_cast<std::size_t>(offsetTable);
        objectCount_ = static_cast<std::size_t>(objectCount);
        containerSeen_.assign(objectCount_, false);

        chargeValues(1);
        return static_cast<std::size_t>(topObject);
    }

    /// A container's depth, and that no container is reached twice.
    void enterContainer(std::size_t index, int depth)
    {
        if (depth > maxDepth_)
            refuse(PlistError::TooDeep);
        if (containerSeen_[index])
            refuse(PlistError::Malformed);
        containerSeen_[index] = true;
    }

    unsigned byteAt(std::size_t at) const
    {
        return static_cast<unsigned char>(bytes_[at]);
    }

    /// A big-endian unsigned number; the caller has checked the bounds.
    uint64_t unsignedAt(std::size_t at, std::size_t size) const
    {
        // References and offsets take 1, 2 or 4 bytes in any list of a
        // usual size: read those whole.
        const char* bytes = bytes_.data() + at;
        switch (size) {
        case 1: return byteAt(at);
        case 2: {
            uint16_t value;
            std::memcpy(&value, bytes, 2);
            return std::endian::native == std::endian::little ? swapped(value) : value;
        }
        case 4: {
            uint32_t value;
            std::memcpy(&value, bytes, 4);
            return std::endian::native == std::endian::little ? swapped(value) : value;
        }
        default: {
            uint64_t value = 0;
            for (std::size_t i = 0; i < size; ++i)
                value = (value << 8) | byteAt(at + i);
            return value;
        }
        }
    }

    /// Refuses unless `length` bytes from `at` lie in the object area.
    void need(std::size_t at, uint64_t length) const
    {
        if (at > offsetTable_ || length > offsetTable_ - at)
            refuse(PlistError::Malformed);
    }

    void chargeValues(uint64_t count)
    {
        if (count > valueBudget_)
            refuse(PlistError::TooManyValues);
        valueBudget_ -= count;
    }

    void chargeText(uint64_t length)
    {
        if (length > textBudget_)
            refuse(PlistError::TextTooLarge);
        textBudget_ -= length;
    }

    std::size_t objectOffset(std::size_t index) const
    {
        const uint64_t offset = unsignedAt(offsetTable_ + index * offsetSize_, offsetSize_);
        if (offset < binaryPlistMagic.size() || offset >= offsetTable_)
            refuse(PlistError::Malformed);
        return static_cast<std::size_t>(offset);
    }

    std::size_t reference(std::size_t at) const
    {
        const uint64_t index = unsignedAt(at, referenceSize_);
        if (index >= objectCount_)
            refuse(PlistError::Malformed);
        return static_cast<std::size_t>(index);
    }

    /// The element count of the object whose marker is at `at`, and where
    /// its contents begin. A low nibble of 15 means an integer follows.
    std::pair<uint64_t, std::size_t> countAndStart(std::size_t at) const
    {
        const unsigned low = byteAt(at) & 0xF;
        if (low != 0xF)
            return {low, at + 1};
        need(at + 1, 1);
        const unsigned marker = byteAt(at + 1);
        const unsigned sizeLog = marker & 0xF;
        if (marker >> 4 != Integer || sizeLog > 3)
            refuse(PlistError::Malformed);
        const std::size_t size = std::size_t{1} << sizeLog;
        need(at + 2, size);
        return {unsignedAt(at + 2, size), at + 2 + size};
    }

    /// The kind of the object at `at`, by its marker: the one rule both the
    /// reading and the checking walk follow.
    PlistValue::Kind kindAt(std::size_t at) const
    {
        const unsigned marker = byteAt(at);
        const unsigned low = marker & 0xF;
        switch (marker >> 4) {
        case Simple:
            if (low == 0x8 || low == 0x9)
                return PlistValue::Kind::Boolean;
            break;  // null and fill have no value here
        case Integer: return PlistValue::Kind::Integer;
        case Real:
            if (low == 2 || low == 3)
                return PlistValue::Kind::Real;
            break;
        case Date:
            if (low == 3)
                return PlistValue::Kind::Date;
            break;
        case Data: return PlistValue::Kind::Data;
        case AsciiString:
        case Utf16String: return PlistValue::Kind::String;
        case Array: return PlistValue::Kind::Array;
        case Dictionary: return PlistValue::Kind::Dictionary;
        default: break;  // UIDs, sets and unknown markers
        }
        refuse(PlistError::Malformed);
    }

    PlistValue object(std::size_t index, int depth)
    {
        const std::size_t at = objectOffset(index);
        switch (kindAt(at)) {
        case PlistValue::Kind::Boolean: return PlistValue::boolean((byteAt(at) & 0xF) == 0x9);
        case PlistValue::Kind::Integer: return PlistValue::integer(integer(at));
        case PlistValue::Kind::Real: return PlistValue::real(real(at + 1, byteAt(at) & 0xF));
        case PlistValue::Kind::Date: return PlistValue::date(real(at + 1, 3));
        case PlistValue::Kind::Data: return PlistValue::data(std::string(dataView(at)));
        case PlistValue::Kind::String: return PlistValue::string(std::string(textView(at, scratch_)));
        case PlistValue::Kind::Array:
            enterContainer(index, depth);
            return array(at, depth);
        case PlistValue::Kind::Dictionary:
            enterContainer(index, depth);
            return dictionary(at, depth);
        }
        refuse(PlistError::Malformed);
    }

    int64_t integer(std::size_t at) const
    {
        const unsigned sizeLog = byteAt(at) & 0xF;
        if (sizeLog > 4)
            refuse(PlistError::Malformed);
        const std::size_t size = std::size_t{1} << sizeLog;
        need(at + 1, size);
        if (size == 16) {
            // 128 bits: only values that fit in 64 bits are taken.
            if (unsignedAt(at + 1, 8) != 0)
                refuse(PlistError::Malformed);
            return static_cast<int64_t>(unsignedAt(at + 9, 8));
        }
        // 1, 2 and 4 bytes are unsigned; 8 bytes are the signed pattern.
        return static_cast<int64_t>(unsignedAt(at + 1, size));
    }

    double real(std::size_t at, unsigned sizeLog) const
    {
        const std::size_t size = std::size_t{1} << sizeLog;
        need(at, size);
        if (size == 4)
            return std::bit_cast<float>(static_cast<uint32_t>(unsignedAt(at, 4)));
        return std::bit_cast<double>(unsignedAt(at, 8));
    }

    /// The bytes of a data object.
    std::string_view dataView(std::size_t at)
    {
        const auto [length, start] = countAndStart(at);
        need(start, length);
        chargeText(length);
        return bytes_.substr(start, static_cast<std::size_t>(length));
    }

    /// A string's text: in place when it is ASCII, else decoded into
    /// `scratch`, which it stays in until `scratch` is used again.
    std::string_view textView(std::size_t at, std::string& scratch)
    {
        const bool wide = byteAt(at) >> 4 == Utf16String;
        const auto [count, start] = countAndStart(at);
        if (wide && count > (offsetTable_ - std::min(start, offsetTable_)) / 2)
            refuse(PlistError::Malformed);
        const uint64_t length = wide ? count * 2 : count;
        need(start, length);
        std::string_view result;
        if (!wide) {
            chargeText(length);
            result = bytes_.substr(start, static_cast<std::size_t>(length));
        } else {
            // Each UTF-16 unit gives at most three bytes of UTF-8.
            chargeText(count * 3);
            scratch = utf8FromUtf16(start, static_cast<std::size_t>(count));
            result = scratch;
        }
        if (!isAcceptableText(result))
            refuse(PlistError::Malformed);
        return result;
    }

    /// A dictionary key's text; a key must be a string.
    std::string_view keyText(std::size_t keyIndex, std::string& scratch)
    {
        const std::size_t keyAt = objectOffset(keyIndex);
        const unsigned keyKind = byteAt(keyAt) >> 4;
        if (keyKind != AsciiString && keyKind != Utf16String)
            refuse(PlistError::Malformed);
        return textView(keyAt, scratch);
    }

    /// Checks one value as `object` does, in the same order, keeping nothing.
    PlistValue::Kind check(std::size_t index, int depth)
    {
        const std::size_t at = objectOffset(index);
        const PlistValue::Kind kind = kindAt(at);
        switch (kind) {
        case PlistValue::Kind::Boolean: break;
        case PlistValue::Kind::Integer: integer(at); break;
        case PlistValue::Kind::Real: real(at + 1, byteAt(at) & 0xF); break;
        case PlistValue::Kind::Date: real(at + 1, 3); break;
        case PlistValue::Kind::Data: dataView(at); break;
        case PlistValue::Kind::String: textView(at, scratch_); break;
        case PlistValue::Kind::Array:
        case PlistValue::Kind::Dictionary: {
            enterContainer(index, depth);
            const bool isArray = kind == PlistValue::Kind::Array;
            const auto [count, start] = countAndStart(at);
            needReferences(start, count, isArray ? 1 : 2);
            const std::size_t values = start + static_cast<std::size_t>(count) * referenceSize_;
            for (std::size_t i = 0; i < count; ++i) {
                if (isArray) {
                    check(reference(start + i * referenceSize_), depth + 1);
                } else {
                    keyText(reference(start + i * referenceSize_), scratch_);
                    check(reference(values + i * referenceSize_), depth + 1);
                }
            }
            break;
        }
        }
        return kind;
    }

    std::string utf8FromUtf16(std::size_t start, std::size_t units) const
    {
        std::string out;
        out.reserve(units);
        for (std::size_t i = 0; i < units; ++i) {
            uint32_t codePoint = static_cast<uint32_t>(unsignedAt(start + 2 * i, 2));
            if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
                if (i + 1 == units)
                    refuse(PlistError::Malformed);
                const auto low = static_cast<uint32_t>(unsignedAt(start + 2 * (i + 1), 2));
                if (low < 0xDC00 || low > 0xDFFF)
                    refuse(PlistError::Malformed);
                codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
                refuse(PlistError::Malformed);
            }
            base::appendUtf8(out, codePoint);
        }
        return out;
    }

    /// Checks that `count` references (of `perElement` each) fit, and charges
    /// the values they will produce before anything is allocated for them.
    void needReferences(std::size_t start, uint64_t count, unsigned perElement)
    {
        const std::size_t room = offsetTable_ - std::min(start, offsetTable_);
        if (count > room / (referenceSize_ * perElement))
            refuse(PlistError::Malformed);
        chargeValues(count * perElement);
    }

    PlistValue array(std::size_t at, int depth)
    {
        const auto [count, start] = countAndStart(at);
        needReferences(start, count, 1);
        std::vector<PlistValue> items;
        items.reserve(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < count; ++i)
            items.push_back(object(reference(start + i * referenceSize_), depth + 1));
        return PlistValue::array(std::move(items));
    }

    PlistValue dictionary(std::size_t at, int depth)
    {
        const auto [count, start] = countAndStart(at);
        needReferences(start, count, 2);
        const std::size_t values = start + static_cast<std::size_t>(count) * referenceSize_;
        DictionaryBuilder builder(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < count; ++i) {
            std::string key(keyText(reference(start + i * referenceSize_), scratch_));
            builder.add(std::move(key), object(reference(values + i * referenceSize_), depth + 1));
        }
        return std::move(builder).finish();
    }

    std::string_view bytes_;
    int maxDepth_;
    uint64_t textBudget_;
    uint64_t valueBudget_;
    unsigned offsetSize_ = 0;
    unsigned referenceSize_ = 0;
    std::size_t offsetTable_ = 0;
    std::size_t objectCount_ = 0;
    std::vector<bool> containerSeen_;
    // Where UTF-16 texts are decoded: the root's keys and string values
    // each keep their own while they are handed on.
    std::string scratch_;
    std::string keyScratch_;
    std::string valueScratch_;
};

} // namespace

base::Result<PlistValue, PlistError> readBinaryPropertyList(std::string_view bytes, const PlistLimits& limits)
{
    try {
        return BinaryReader(bytes, limits).read();
    } catch (const Refusal& refusal) {
        return refusal.error;
    }
}

PlistStreamResult streamBinaryPropertyListDictionary(
    std::string_view bytes, const PlistLimits& limits, PlistDictionaryVisitor& visitor)
{
    try {
        return BinaryReader(bytes, limits).stream(visitor);
    } catch (const Refusal& refusal) {
        return {PlistStreamResult::Outcome::Error, {}, refusal.error};
    }
}

} // namespace tintaro::platform::plistreading
