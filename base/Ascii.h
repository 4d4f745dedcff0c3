#pragma once

// ASCII character classes and the text helpers built on them, for syntaxes
// made of ASCII (numbers, colour texts, property lists, RTF, URLs). Unlike
// <cctype> they never depend on the locale, and any byte may be passed: a
// byte past ASCII, or a UTF-16 unit, is of no class here.

#include <string_view>

namespace tintaro::base {

/// Space or tab.
constexpr bool isBlank(char32_t c) { return c == U' ' || c == U'\t'; }

/// Space, tab, line feed or carriage return: XML's white space, and RTF's.
constexpr bool isWhiteSpace(char32_t c) { return isBlank(c) || c == U'\n' || c == U'\r'; }

/// White space, vertical tab or form feed: the C locale's `isspace`.
constexpr bool isAsciiSpace(char32_t c) { return isWhiteSpace(c) || c == U'\v' || c == U'\f'; }

constexpr bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

constexpr bool isAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

/// The value of a hexadecimal digit of either case; -1 for anything else.
constexpr int hexDigitValue(char32_t c)
{
    if (isAsciiDigit(c))
        return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f')
        return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F')
        return static_cast<int>(c - U'A') + 10;
    return -1;
}

constexpr bool isAsciiHexDigit(char32_t c) { return hexDigitValue(c) >= 0; }

/// The letter in lower case; any other character as it is.
constexpr char toAsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// Whether two texts are the same, the case of ASCII letters ignored.
constexpr bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (toAsciiLower(a[i]) != toAsciiLower(b[i]))
            return false;
    }
    return true;
}

/// Whether `text` begins with `prefix`, the case of ASCII letters ignored.
constexpr bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

/// `text` without the characters at either end that `isTrimmed` accepts
/// (`isBlank`, `isWhiteSpace`, ...).
template <class Predicate>
constexpr std::string_view trimmed(std::string_view text, Predicate isTrimmed)
{
    while (!text.empty() && isTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace tintaro::base
