#pragma once

#include <string>
#include <string_view>

namespace tintaro::cli {

/// Appends `text` so that it cannot break a line of text output nor steer a
/// terminal: C0 controls, DEL and C1 controls (U+0080-U+009F) are written
/// as escapes (\t, \n, \r, \xNN, \u0080...), every byte that is not part of
/// valid UTF-8 as \xNN, and a backslash as \\ so that the escapes stay
/// unambiguous. Plain text goes out unchanged.
void appendEscapedText(std::string& out, std::string_view text);

/// `text` in double quotes for a message, escaped as appendEscapedText
/// does and with a double quote as \".
std::string quotedEscapedText(std::string_view text);

/// Like escapedText, but a backslash stays as it is: for texts that may
/// already hold escapes of their own and only need to stay on one line and
/// away from the terminal's commands.
std::string terminalSafeText(std::string_view text);

/// appendEscapedText into a new string.
std::string escapedText(std::string_view text);

/// A quick test for the common case: true when `text` is printable ASCII
/// without a backslash, which appendEscapedText copies unchanged.
bool needsNoEscape(std::string_view text);

} // namespace tintaro::cli
