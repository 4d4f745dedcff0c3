#pragma once

// Text operations as the platform the picker was designed for performs
// them. Texts are UTF-8; positions and comparisons are in UTF-16 code units
// as that platform counts them.

#include "platform/TextEditing.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tintaro::platform {

/// intValue of a text: leading blanks skipped, an optional sign, the leading
/// decimal digits; saturates at the 32-bit limits; 0 when no number leads.
int32_t readIntValue(std::string_view text);

/// floatValue of a text: leading blanks skipped, the leading decimal number
/// (sign, digits, fraction, exponent; also "nan" and "inf"), as the nearest
/// single-precision value; 0 when no number leads.
float readFloatValue(std::string_view text);

/// The integer in decimal, independent of the locale.
std::string formatIntValue(int32_t value);

/// The number of UTF-16 code units of a UTF-8 text.
uint64_t utf16Length(std::string_view text);

/// substringWithRange: the part of a text in a range of UTF-16 code units,
/// cut to the text's end; a range that starts past the end gives "".
std::string substringWithRange(std::string_view text, TextRange range);

/// rangeOfString:options: with case ignored and anchored, over the whole of
/// `text`: whether `text` begins with `prefix`, case ignored.
bool hasPrefixIgnoringCase(std::string_view text, std::string_view prefix);

/// The case-folded form of a text, for matching with case ignored:
/// hasPrefixIgnoringCase(t, p) is foldCase(t).starts_with(foldCase(p)).
std::string foldCase(std::string_view text);

/// compare: without options: <0, 0 or >0 by UTF-16 code units, a text that
/// begins another coming first.
int compareTexts(std::string_view a, std::string_view b);

} // namespace tintaro::platform
