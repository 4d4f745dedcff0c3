#pragma once

#include <string>
#include <string_view>

namespace tintaro::cli {

/// Writes "tintaro: MESSAGE" and a line ending to standard error at once;
/// whatever in MESSAGE could steer the terminal or reorder the line is
/// escaped (base/TextEscape.h), while backslashes stay as they are.
void reportError(std::string_view message);

/// Writes text to standard error as it is, in as few writes as it takes.
void writeToStandardError(std::string_view text);

/// A text as it is shown inside a message: in double quotes, with quotes,
/// backslashes, control characters and stray bytes escaped so that they
/// stay visible and cannot steer the terminal.
std::string quotedText(std::string_view text);

} // namespace tintaro::cli
