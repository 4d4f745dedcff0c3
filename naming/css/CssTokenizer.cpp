/*
 * Cuts a colour text into tokens on demand, each call resuming at the offset where the previous
 * one stopped. After blanks, numbers are tried first, then names and functions, then hashes, and
 * whatever is left becomes a one-byte token. Number text is converted by a helper that turns
 * overflow and underflow into finite values. Tokens hold views into the caller's text, so that
 * text must outlive them.
 */
#include "naming/css/CssTokenizer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <system_error>

namespace tintaro::naming::css {

namespace {

// A vertical tab is not among the blanks, so it comes out as an Other token.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Bytes of multi-byte characters count as name characters, as in CSS.
bool isNameStart(char c)
{
    // Where char is signed, bytes from 0x80 up are negative, so without the cast this comparison
    // would never hold.
    return isLetter(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool isNameCharacter(char c)
{
    return isNameStart(c) || isDigit(c) || c == '-';
}

/// The power of ten of a number written out of a double's range, from its
/// digits alone: whether it overflowed or underflowed.
bool isBelowOne(std::string_view written)
{
    // The text must not be empty, since front() is read unchecked.
    std::size_t at = (written.front() == '-' || written.front() == '+') ? 1 : 0;
    while (at < written.size() && written[at] == '0')
        ++at;
    int64_t power = 0;
    std::size_t integerDigits = 0;
    while (at < written.size() && written[at] >= '0' && written[at] <= '9') {
        ++integerDigits;
        ++at;
    }
    if (integerDigits > 0) {
        // The first significant digit of an n-digit integer part stands for 10^(n-1): "123" gives
        // 2.
        power = static_cast<int64_t>(std::min<std::size_t>(integerDigits, 1u << 30)) - 1;
    } else if (at < written.size() && written[at] == '.') {
        ++at;
        int64_t zeros = 0;
        while (at < written.size() && written[at] == '0') {
            zeros = std::min<int64_t>(zeros + 1, int64_t{1} << 30);
            ++at;
        }
        // Zeros after the point push the first significant digit down: ".001" has two, giving -3.
        power = -(zeros + 1);
    }
    const std::size_t e = written.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::size_t digit = e + 1;
        const bool negative = digit < written.size() && written[digit] == '-';
        if (digit < written.size() && (written[digit] == '-' || written[digit] == '+'))
            ++digit;
        int64_t exponent = 0;
        // Expects nothing but digits after the exponent's sign, which holds because next() passes
        // the number without its unit. The cap keeps the multiplication within int64_t, and being
        // above the 2^30 cap on digit counts it still decides the sign of the sum.
        for (; digit < written.size(); ++digit)
            exponent = std::min<int64_t>(exponent * 10 + (written[digit] - '0'), int64_t{1} << 32);
        power += negative ? -exponent : exponent;
    }
    return power < 0;
}

/// The value of a number as CSS wrote it: finite always.
double numberValue(std::string_view written)
{
    // std::from_chars accepts a leading minus but not a plus.
    if (!written.empty() && written.front() == '+')
        written.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(written.data(), written.data() + written.size(), value);
    // from_chars reports overflow and underflow with the same error and leaves value untouched, so
    // the text has to tell them apart: "-1e400" becomes the lowest finite double, "1e-400" zero.
    if (error == std::errc::result_out_of_range) {
        const double magnitude = isBelowOne(written) ? 0.0 : std::numeric_limits<double>::max();
        return written.front() == '-' ? -magnitude : magnitude;
    }
    if (error != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

} // namespace

CssToken CssTokenizer::next()
{
    while (at_ < text_.size() && isBlank(text_[at_]))
        ++at_;
    CssToken token;
    if (at_ >= text_.size())
        return token;

    const std::size_t start = at_;
    // Past the end this yields '\0', which is neither digit nor name start, so the lookahead tests
    // below need no bounds checks.
    const auto peek = [&](std::size_t offset) { return start + offset < text_.size() ? text_[start + offset] : '\0'; };
    const char first = peek(0);

    const bool signedNumber = (first == '+' || first == '-') && (isDigit(peek(1)) || (peek(1) == '.' && isDigit(peek(2))));
    if (isDigit(first) || (first == '.' && isDigit(peek(1))) || signedNumber) {
        std::size_t end = start + (signedNumber ? 1 : 0);
        while (end < text_.size() && isDigit(text_[end]))
            ++end;
        // A point belongs to the number only when a digit follows: "1." is the number 1 and then
        // an Other token.
        if (end + 1 < text_.size() && text_[end] == '.' && isDigit(text_[end + 1])) {
            ++end;
            while (end < text_.size() && isDigit(text_[end]))
                ++end;
        }
        if (end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
            std::size_t digits = end + 1;
            if (digits < text_.size() && (text_[digits] == '+' || text_[digits] == '-'))
                ++digits;
            // The exponent is taken only once a digit is found; otherwise end stays on the "e",
            // which then starts a unit. So "1e3" is a Number, but "1em" is a Dimension of value 1
            // and unit "em".
            if (digits < text_.size() && isDigit(text_[digits])) {
                end = digits;
                while (end < text_.size() && isDigit(text_[end]))
                    ++end;
            }
        }
        token.value = numberValue(text_.substr(start, end - start));
        token.kind = CssToken::Kind::Number;
        if (end < text_.size() && text_[end] == '%') {
            token.kind = CssToken::Kind::Percentage;
            ++end;
        } else if (end < text_.size() && (isNameStart(text_[end]) || text_[end] == '-')) {
            const std::size_t unitStart = end;
            while (end < text_.size() && isNameCharacter(text_[end]))
                ++end;
            token.kind = CssToken::Kind::Dimension;
            token.unit = text_.substr(unitStart, end - unitStart);
        }
        at_ = end;
        token.text = text_.substr(start, end - start);
        return token;
    }

    // Signed numbers have been taken above, so a minus here opens a name only before a name start
    // or a second minus; a lone one falls through to Other.
    if (isNameStart(first) || (first == '-' && (isNameStart(peek(1)) || peek(1) == '-'))) {
        std::size_t end = start;
        while (end < text_.size() && isNameCharacter(text_[end]))
            ++end;
        token.text = text_.substr(start, end - start);
        token.kind = CssToken::Kind::Word;
        // The "(" must follow directly, with no blank between. It is consumed but left out of the
        // text, so rest() begins with the arguments.
        if (end < text_.size() && text_[end] == '(') {
            token.kind = CssToken::Kind::Function;
            ++end;
        }
        at_ = end;
        return token;
    }

    // The characters are not checked to be hexadecimal, and a lone "#" gives a Hash with an empty
    // unit.
    if (first == '#') {
        std::size_t end = start + 1;
        while (end < text_.size() && isNameCharacter(text_[end]))
            ++end;
        token.kind = CssToken::Kind::Hash;
        token.text = text_.substr(start, end - start);
        token.unit = text_.substr(start + 1, end - start - 1);
        at_ = end;
        return token;
    }

    switch (first) {
    case ',':
        token.kind = CssToken::Kind::Comma;
        break;
    case '/':
        token.kind = CssToken::Kind::Slash;
        break;
    case ')':
        token.kind = CssToken::Kind::Close;
        break;
    default:
        token.kind = CssToken::Kind::Other;
        break;
    }
    // Moving on by one byte even for an unknown character ensures that repeated calls reach End.
    at_ = start + 1;
    token.text = text_.substr(start, 1);
    return token;
}

} // namespace tintaro::naming::css
