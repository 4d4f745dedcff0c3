#include "naming/css/CssTokenizer.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tintaro::naming::css {

namespace {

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
    return isLetter(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool isNameCharacter(char c)
{
    return isNameStart(c) || isDigit(c) || c == '-';
}

/// The value of a number CSS wrote in [begin, end): finite always.
double numberValue(std::string_view written)
{
    if (!written.empty() && written.front() == '+')
        written.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(written.data(), written.data() + written.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: which one the exponent's sign tells.
        const bool negative = written.front() == '-';
        const std::size_t exponent = written.find_first_of("eE");
        const bool tiny = exponent != std::string_view::npos && exponent + 1 < written.size()
            && written[exponent + 1] == '-';
        const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::max();
        return negative ? -magnitude : magnitude;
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
    const auto peek = [&](std::size_t offset) { return start + offset < text_.size() ? text_[start + offset] : '\0'; };
    const char first = peek(0);

    const bool signedNumber = (first == '+' || first == '-') && (isDigit(peek(1)) || (peek(1) == '.' && isDigit(peek(2))));
    if (isDigit(first) || (first == '.' && isDigit(peek(1))) || signedNumber) {
        std::size_t end = start + (signedNumber ? 1 : 0);
        while (end < text_.size() && isDigit(text_[end]))
            ++end;
        if (end + 1 < text_.size() && text_[end] == '.' && isDigit(text_[end + 1])) {
            ++end;
            while (end < text_.size() && isDigit(text_[end]))
                ++end;
        }
        if (end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
            std::size_t digits = end + 1;
            if (digits < text_.size() && (text_[digits] == '+' || text_[digits] == '-'))
                ++digits;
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

    if (isNameStart(first) || (first == '-' && (isNameStart(peek(1)) || peek(1) == '-'))) {
        std::size_t end = start;
        while (end < text_.size() && isNameCharacter(text_[end]))
            ++end;
        token.text = text_.substr(start, end - start);
        token.kind = CssToken::Kind::Word;
        if (end < text_.size() && text_[end] == '(') {
            token.kind = CssToken::Kind::Function;
            ++end;
        }
        at_ = end;
        return token;
    }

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
    at_ = start + 1;
    token.text = text_.substr(start, 1);
    return token;
}

} // namespace tintaro::naming::css
