#include "platform/text/Text.h"

#include "base/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <limits>
#include <optional>
#include <system_error>

namespace tintaro::platform {

namespace {

// UTF-8 ------------------------------------------------------------------

// One step through a UTF-8 text: a well-formed sequence, or a single byte
// that is not part of one. Invalid bytes are kept as units of their own so
// that no input is lost or rejected.
struct Unit {
    char32_t codePoint = 0;
    std::size_t byteLength = 1;
    bool valid = true;
};

Unit unitAt(std::string_view text, std::size_t at)
{
    if (const std::optional<Utf8Sequence> sequence = decodeUtf8(text, at))
        return {sequence->codePoint, sequence->length, true};
    return {static_cast<unsigned char>(text[at]), 1, false};
}

uint64_t utf16Width(const Unit& unit)
{
    return unit.valid && unit.codePoint >= 0x10000 ? 2 : 1;
}

// The UTF-16 code units of a UTF-8 text, one at a time. An invalid byte
// becomes the lone low surrogate 0xDC00 + byte, as lossless decoders write
// it: the sequence of units then still tells every text apart, so ordering
// by it stays a strict total order whatever the bytes.
class Utf16Units {
public:
    explicit Utf16Units(std::string_view text, std::size_t from = 0) : text_(text), position_(from) {}

    bool next(char16_t& unit)
    {
        if (pendingLow_ != 0) {
            unit = pendingLow_;
            pendingLow_ = 0;
            return true;
        }
        if (position_ >= text_.size())
            return false;
        const Unit decoded = unitAt(text_, position_);
        position_ += decoded.byteLength;
        if (!decoded.valid) {
            unit = static_cast<char16_t>(0xDC00 + decoded.codePoint);
        } else if (decoded.codePoint < 0x10000) {
            unit = static_cast<char16_t>(decoded.codePoint);
        } else {
            const char32_t offset = decoded.codePoint - 0x10000;
            unit = static_cast<char16_t>(0xD800 + (offset >> 10));
            pendingLow_ = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        }
        return true;
    }

private:
    std::string_view text_;
    std::size_t position_;
    char16_t pendingLow_ = 0;
};

// Case folding -------------------------------------------------------------

// Unicode's simple case folding for Latin (Basic, Latin-1 Supplement,
// Extended-A), Greek and Cyrillic, as ranges. In an alternating range only
// every other code point, starting with `first`, is a capital; the one after
// it is its small letter.
struct FoldRange {
    char32_t first;
    char32_t last;
    int32_t delta;
    bool alternating = false;
};

constexpr std::array foldRanges{
    FoldRange{0x0041, 0x005A, 32},
    FoldRange{0x00B5, 0x00B5, 0x03BC - 0x00B5}, // micro sign -> mu
    FoldRange{0x00C0, 0x00D6, 32},
    FoldRange{0x00D8, 0x00DE, 32},
    FoldRange{0x0100, 0x012F, 1, true},
    FoldRange{0x0132, 0x0137, 1, true},
    FoldRange{0x0139, 0x0148, 1, true},
    FoldRange{0x014A, 0x0177, 1, true},
    FoldRange{0x0178, 0x0178, 0x00FF - 0x0178},
    FoldRange{0x0179, 0x017E, 1, true},
    FoldRange{0x017F, 0x017F, 0x0073 - 0x017F}, // long s -> s
    FoldRange{0x0345, 0x0345, 0x03B9 - 0x0345}, // ypogegrammeni -> iota
    FoldRange{0x0370, 0x0373, 1, true},
    FoldRange{0x0376, 0x0376, 1},
    FoldRange{0x037F, 0x037F, 0x03F3 - 0x037F},
    FoldRange{0x0386, 0x0386, 0x03AC - 0x0386},
    FoldRange{0x0388, 0x038A, 0x03AD - 0x0388},
    FoldRange{0x038C, 0x038C, 0x03CC - 0x038C},
    FoldRange{0x038E, 0x038F, 0x03CD - 0x038E},
    FoldRange{0x0391, 0x03A1, 32},
    FoldRange{0x03A3, 0x03AB, 32},
    FoldRange{0x03C2, 0x03C2, 1}, // final sigma -> sigma
    FoldRange{0x03CF, 0x03CF, 0x03D7 - 0x03CF},
    FoldRange{0x03D0, 0x03D0, 0x03B2 - 0x03D0},
    FoldRange{0x03D1, 0x03D1, 0x03B8 - 0x03D1},
    FoldRange{0x03D5, 0x03D5, 0x03C6 - 0x03D5},
    FoldRange{0x03D6, 0x03D6, 0x03C0 - 0x03D6},
    FoldRange{0x03D8, 0x03EF, 1, true},
    FoldRange{0x03F0, 0x03F0, 0x03BA - 0x03F0},
    FoldRange{0x03F1, 0x03F1, 0x03C1 - 0x03F1},
    FoldRange{0x03F4, 0x03F4, 0x03B8 - 0x03F4},
    FoldRange{0x03F5, 0x03F5, 0x03B5 - 0x03F5},
    FoldRange{0x03F7, 0x03F7, 1},
    FoldRange{0x03F9, 0x03F9, 0x03F2 - 0x03F9},
    FoldRange{0x03FA, 0x03FA, 1},
    FoldRange{0x03FD, 0x03FF, 0x037B - 0x03FD},
    FoldRange{0x0400, 0x040F, 80},
    FoldRange{0x0410, 0x042F, 32},
    FoldRange{0x0460, 0x0481, 1, true},
    FoldRange{0x048A, 0x04BF, 1, true},
    FoldRange{0x04C0, 0x04C0, 0x04CF - 0x04C0},
    FoldRange{0x04C1, 0x04CE, 1, true},
    FoldRange{0x04D0, 0x052F, 1, true},
    FoldRange{0x2126, 0x2126, 0x03C9 - 0x2126}, // ohm sign -> omega
    FoldRange{0x212A, 0x212A, 0x006B - 0x212A}, // kelvin sign -> k
    FoldRange{0x212B, 0x212B, 0x00E5 - 0x212B}, // angstrom sign -> a with ring
};

// Full foldings that grow a letter into several, in the same blocks.
struct FullFold {
    char32_t codePoint;
    std::string_view folded;
};

constexpr std::array fullFolds{
    FullFold{0x00DF, "ss"},
    FullFold{0x0130, "i\xCC\x87"},                   // i, combining dot above
    FullFold{0x0149, "\xCA\xBCn"},                   // modifier apostrophe, n
    FullFold{0x0390, "\xCE\xB9\xCC\x88\xCC\x81"},   // iota, diaeresis, acute
    FullFold{0x03B0, "\xCF\x85\xCC\x88\xCC\x81"},   // upsilon, diaeresis, acute
    FullFold{0x1E9E, "ss"},
};

constexpr bool foldTablesAreSorted()
{
    for (std::size_t i = 1; i < foldRanges.size(); ++i) {
        if (foldRanges[i - 1].last >= foldRanges[i].first)
            return false;
    }
    return true;
}
static_assert(foldTablesAreSorted(), "fold ranges must be sorted and disjoint for the binary search");

char32_t simpleFold(char32_t codePoint)
{
    const auto* range = std::lower_bound(foldRanges.begin(), foldRanges.end(), codePoint,
        [](const FoldRange& r, char32_t c) { return r.last < c; });
    if (range == foldRanges.end() || codePoint < range->first)
        return codePoint;
    if (range->alternating && (codePoint - range->first) % 2 != 0)
        return codePoint;
    return static_cast<char32_t>(static_cast<int32_t>(codePoint) + range->delta);
}

// Appends the folded form of the unit that starts at `at`; returns its length.
std::size_t appendFoldedUnit(std::string& out, std::string_view text, std::size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        out += static_cast<char>(lead >= 'A' && lead <= 'Z' ? lead + 32 : lead);
        return 1;
    }
    const Unit unit = unitAt(text, at);
    if (!unit.valid) {
        out += text[at];
        return 1;
    }
    for (const FullFold& full : fullFolds) {
        if (full.codePoint == unit.codePoint) {
            out += full.folded;
            return unit.byteLength;
        }
    }
    const char32_t folded = simpleFold(unit.codePoint);
    if (folded == unit.codePoint)
        out += text.substr(at, unit.byteLength);
    else
        appendUtf8(out, folded);
    return unit.byteLength;
}

// Numbers ------------------------------------------------------------------

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::size_t skipBlanks(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// For a decimal number that single precision cannot hold: whether it is too
// large (rather than too small), i.e. whether its first significant digit
// stands at or above the units.
bool magnitudeAtLeastOne(std::string_view number)
{
    std::size_t at = 0;
    const std::size_t integerStart = at;
    while (at < number.size() && isDigit(number[at]))
        ++at;
    const std::size_t integerEnd = at;

    int64_t leadingPower = 0;
    bool significant = false;
    for (std::size_t i = integerStart; i < integerEnd && !significant; ++i) {
        if (number[i] != '0') {
            significant = true;
            leadingPower = static_cast<int64_t>(integerEnd - i - 1);
        }
    }
    if (at < number.size() && number[at] == '.') {
        ++at;
        for (int64_t place = -1; at < number.size() && isDigit(number[at]); ++at, --place) {
            if (!significant && number[at] != '0') {
                significant = true;
                leadingPower = place;
            }
        }
    }
    if (!significant)
        return false;

    int64_t exponent = 0;
    if (at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
        ++at;
        bool negative = false;
        if (at < number.size() && (number[at] == '+' || number[at] == '-'))
            negative = number[at++] == '-';
        constexpr int64_t far = int64_t{1} << 40; // beyond any text length, so no overflow
        for (; at < number.size() && isDigit(number[at]); ++at)
            exponent = std::min(far, exponent * 10 + (number[at] - '0'));
        if (negative)
            exponent = -exponent;
    }
    // Texts longer than 2^40 digits do not fit in memory, so this cannot overflow.
    return leadingPower + exponent >= 0;
}

} // namespace

int32_t readIntValue(std::string_view text)
{
    std::size_t at = skipBlanks(text);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';

    // Past this the result is saturated anyway; stop growing to stay defined.
    constexpr int64_t ceiling = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
        magnitude = std::min(ceiling, magnitude * 10 + (text[at] - '0'));

    if (negative)
        return static_cast<int32_t>(std::max(-magnitude, int64_t{std::numeric_limits<int32_t>::min()}));
    return static_cast<int32_t>(std::min(magnitude, int64_t{std::numeric_limits<int32_t>::max()}));
}

float readFloatValue(std::string_view text)
{
    std::size_t at = skipBlanks(text);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // from_chars takes a '-' of its own; a second sign is no number.
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        return 0.0f;

    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    float value = 0.0f;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::invalid_argument)
        return 0.0f;
    if (error == std::errc::result_out_of_range) {
        // As strtof: too large gives infinity, too small gives zero.
        const std::string_view number(first, static_cast<std::size_t>(end - first));
        value = magnitudeAtLeastOne(number) ? std::numeric_limits<float>::infinity() : 0.0f;
    }
    return negative ? -value : value;
}

std::string formatIntValue(int32_t value)
{
    IntValueText buffer;
    return std::string(formatIntValue(value, buffer));
}

std::string_view formatIntValue(int32_t value, IntValueText& buffer)
{
    // A sign and ten digits always fit.
    const auto result = std::to_chars(buffer.bytes, buffer.bytes + sizeof buffer.bytes, value);
    return {buffer.bytes, static_cast<std::size_t>(result.ptr - buffer.bytes)};
}

uint64_t utf16Length(std::string_view text)
{
    uint64_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Unit unit = unitAt(text, at);
        units += utf16Width(unit);
        at += unit.byteLength;
    }
    return units;
}

// A range edge that falls between the two halves of a surrogate pair rounds
// outward, so a character the range touches is kept whole: UTF-8 has no way
// to hold half of one.
std::string substringWithRange(std::string_view text, TextRange range)
{
    if (range.length == 0)
        return {};
    const uint64_t end = range.location + std::min(range.length, UINT64_MAX - range.location);

    std::size_t beginByte = text.size();
    std::size_t endByte = text.size();
    bool begun = false;
    uint64_t unitsBefore = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (unitsBefore >= end) {
            endByte = at;
            break;
        }
        const Unit unit = unitAt(text, at);
        const uint64_t unitsAfter = unitsBefore + utf16Width(unit);
        if (!begun && unitsAfter > range.location) {
            beginByte = at;
            begun = true;
        }
        unitsBefore = unitsAfter;
        at += unit.byteLength;
    }
    if (!begun)
        return {};
    return std::string(text.substr(beginByte, endByte - beginByte));
}

std::string foldCase(std::string_view text)
{
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
        at += appendFoldedUnit(folded, text, at);
    return folded;
}

bool hasPrefixIgnoringCase(std::string_view text, std::string_view prefix)
{
    const std::string foldedPrefix = foldCase(prefix);
    // Fold only as much of the text as the prefix needs.
    std::string foldedText;
    foldedText.reserve(foldedPrefix.size() + 8);
    std::size_t at = 0;
    while (foldedText.size() < foldedPrefix.size() && at < text.size()) {
        const std::size_t checkedUpTo = foldedText.size();
        at += appendFoldedUnit(foldedText, text, at);
        const std::size_t comparable = std::min(foldedText.size(), foldedPrefix.size()) - checkedUpTo;
        if (foldedText.compare(checkedUpTo, comparable, foldedPrefix, checkedUpTo, comparable) != 0)
            return false;
    }
    return foldedText.size() >= foldedPrefix.size();
}

int compareTexts(std::string_view a, std::string_view b)
{
    const auto isAscii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    const std::size_t differ = static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    if (differ == a.size() && differ == b.size())
        return 0;
    // An ASCII byte is a unit of its own in both encodings and ends any
    // sequence before it, so two ASCII bytes decide at once...
    if (differ < a.size() && differ < b.size() && isAscii(a[differ]) && isAscii(b[differ]))
        return static_cast<unsigned char>(a[differ]) < static_cast<unsigned char>(b[differ]) ? -1 : 1;
    // ...and everything up to the last ASCII byte before the difference
    // decodes the same in both texts.
    std::size_t from = differ;
    while (from > 0 && !isAscii(a[from - 1]))
        --from;

    Utf16Units unitsOfA(a, from);
    Utf16Units unitsOfB(b, from);
    for (;;) {
        char16_t unitA = 0;
        char16_t unitB = 0;
        const bool moreA = unitsOfA.next(unitA);
        const bool moreB = unitsOfB.next(unitB);
        if (!moreA || !moreB)
            return moreA ? 1 : (moreB ? -1 : 0);
        if (unitA != unitB)
            return unitA < unitB ? -1 : 1;
    }
}

} // namespace tintaro::platform
