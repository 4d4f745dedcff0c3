#include "platform/text/Text.h"

#include "base/Ascii.h"
#include "base/Utf8.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/ustring.h>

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
    if (const std::optional<base::Utf8Sequence> sequence = base::decodeUtf8(text, at))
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

// Appends the folded form of the unit that starts at `at`; returns its
// length. Unicode's full case folding maps each code point on its own,
// whatever surrounds it, so folding one at a time gives what folding the
// whole text gives, and a prefix test can stop early.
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
    UChar source[2];
    int32_t sourceLength = 0;
    U16_APPEND_UNSAFE(source, sourceLength, static_cast<UChar32>(unit.codePoint));
    // No code point folds to more than three.
    constexpr int32_t capacity = 8;
    UChar folded[capacity];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t foldedLength = u_strFoldCase(folded, capacity, source, sourceLength, U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status) || foldedLength > capacity) {
        out += text.substr(at, unit.byteLength);
        return unit.byteLength;
    }
    for (int32_t i = 0; i < foldedLength;) {
        UChar32 codePoint = 0;
        U16_NEXT(folded, i, foldedLength, codePoint);
        base::appendUtf8(out, static_cast<char32_t>(codePoint));
    }
    return unit.byteLength;
}

// Numbers ------------------------------------------------------------------

std::size_t skipBlanks(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && base::isAsciiSpace(text[at]))
        ++at;
    return at;
}

// For a decimal number that single precision cannot hold: whether it is too
// large (rather than too small), i.e. whether its first significant digit
// stands at or above the units.
bool magnitudeAtLeastOne(std::string_view number)
{
    std::size_t at = 0;
    const std::size_t integerStart = at;
    while (at < number.size() && base::isAsciiDigit(number[at]))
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
        for (int64_t place = -1; at < number.size() && base::isAsciiDigit(number[at]); ++at, --place) {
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
        for (; at < number.size() && base::isAsciiDigit(number[at]); ++at)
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
    for (; at < text.size() && base::isAsciiDigit(text[at]); ++at)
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
