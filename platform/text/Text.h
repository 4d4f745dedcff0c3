#pragma once

// Text operations as the platform the picker was designed for performs
// them. Texts are UTF-8; positions and comparisons are in UTF-16 code units
// as that platform counts them. A byte that is not part of well-formed UTF-8
// is kept and counts as one code unit of its own; nothing here rejects bytes.

#include "platform/TextEditing.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tintaro::platform {

/// intValue of a text: leading ASCII white space skipped, an optional sign,
/// the leading decimal digits; saturates at the 32-bit limits; 0 when no
/// number leads.
int32_t readIntValue(std::string_view text);

/// floatValue of a text: leading ASCII white space skipped, the leading
/// decimal number (sign, digits, fraction, exponent; also "nan", "inf" and
/// "infinity", case ignored), as the nearest single-precision value, beyond
/// whose range it is infinity or zero; 0 when no number leads. Independent
/// of the locale.
float readFloatValue(std::string_view text);

/// The integer in decimal, independent of the locale.
std::string formatIntValue(int32_t value);

/// Room for any integer formatted.
struct IntValueText {
    char bytes[12];
};

/// The same into `buffer`, without allocating: the text, valid while the
/// buffer lives and is not written again.
std::string_view formatIntValue(int32_t value, IntValueText& buffer);

/// The number of UTF-16 code units of a UTF-8 text.
uint64_t utf16Length(std::string_view text);

/// substringWithRange: the part of a text in a range of UTF-16 code units,
/// cut to the text's end; a range that starts past the end, or is empty,
/// gives "". An edge that falls inside a surrogate pair rounds outward, so
/// the character is kept whole.
std::string substringWithRange(std::string_view text, TextRange range);

/// rangeOfString:options: with case ignored and anchored, over the whole of
/// `text`: whether `text` begins with `prefix`, case ignored.
bool hasPrefixIgnoringCase(std::string_view text, std::string_view prefix);

/// The case-folded form of a text, for matching with case ignored: Unicode's
/// full case folding (ICU's, without the Turkic special case), so that
/// "Straße" folds to "strasse" and "Ｆｕｌｌ" to "ｆｕｌｌ"; invalid bytes stay
/// as they are. hasPrefixIgnoringCase(t, p) is
/// foldCase(t).starts_with(foldCase(p)); every text begins with "".
std::string foldCase(std::string_view text);

/// compare: without options: <0, 0 or >0 by UTF-16 code units, a text that
/// begins another coming first. An invalid byte counts as the unit
/// 0xDC00 + byte, which keeps this a strict total order over any bytes.
int compareTexts(std::string_view a, std::string_view b);

} // namespace tintaro::platform
