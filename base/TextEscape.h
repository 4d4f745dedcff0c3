#pragma once

// The one escaper for outside text on its way to a terminal, used by the
// command-line tool and the colour panel alike. The rule: a text goes out
// as it is, except that every byte of a control character (C0, DEL, C1),
// of an invisible character that reorders or hides text (the bidirectional
// controls U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069 and the
// zero-width U+200B-U+200D, U+2060, U+FEFF) and every byte that is not part
// of valid UTF-8 is written as \xNN; tab, line feed and carriage return as
// \t, \n, \r; and a backslash as \\, so that every escape is unambiguous and
// each \xNN is one byte of the text.

#include <string>
#include <string_view>

namespace tintaro::base {

/// True for the code points the rule above escapes: C0 controls, DEL, C1
/// controls, the bidirectional controls and the zero-width characters.
constexpr bool isTerminalUnsafe(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) // C0, DEL, C1
        || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069) // bidirectional controls
        || (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF; // zero-width
}

/// True when `text` holds a code point isTerminalUnsafe names (bytes that
/// are not UTF-8 do not count: they are not characters).
bool holdsTerminalUnsafe(std::string_view text);

/// Appends `text` escaped by the rule above.
void appendEscapedText(std::string& out, std::string_view text);

/// appendEscapedText into a new string.
std::string escapedText(std::string_view text);

/// `text` in double quotes for a message, escaped by the rule above and
/// with a double quote as \".
std::string quotedEscapedText(std::string_view text);

/// Like escapedText, but a backslash stays as it is: for texts that may
/// already hold escapes of their own and only need to stay on one line and
/// away from the terminal's commands.
std::string terminalSafeText(std::string_view text);

/// A quick test for the common case: true when `text` is printable ASCII
/// without a backslash, which appendEscapedText copies unchanged.
bool needsNoEscape(std::string_view text);

} // namespace tintaro::base
