/*
 * Decides whether output gets colour swatches, from the option's word, the kind of output and the
 * environment, and builds the escape text of one swatch.
 */
#include "apps/cli/Swatch.h"

#include <charconv>
#include <cstdlib>

namespace tintaro::cli {

std::optional<ColourMode> colourModeNamed(std::string_view name)
{
    if (name == "auto")
        return ColourMode::Auto;
    if (name == "always")
        return ColourMode::Always;
    if (name == "never")
        return ColourMode::Never;
    return std::nullopt;
}

bool swatchesWanted(ColourMode mode, bool outputIsTerminal)
{
    // Always and Never return before the environment is read, so an explicit choice outranks
    // NO_COLOR and TERM.
    switch (mode) {
    case ColourMode::Always: return true;
    case ColourMode::Never: return false;
    case ColourMode::Auto: break;
    }
    // https://no-color.org: present and not empty turns colour off; a dumb
    // terminal shows escape sequences as text.
    const char* noColour = std::getenv("NO_COLOR");
    const char* terminal = std::getenv("TERM");
    const bool dumb = terminal != nullptr && std::string_view(terminal) == "dumb";
    return outputIsTerminal && !dumb && (noColour == nullptr || *noColour == '\0');
}

void appendSwatch(std::string& out, const naming::Components& colour)
{
    // Each component brings its own leading semicolon: 255, 128, 0 makes "48;2;255;128;0m".
    out += "\x1b[48;2";
    for (const int32_t component : {colour.red, colour.green, colour.blue}) {
        // Fits any int32_t: the longest, -2147483648, takes 11 characters, so to_chars cannot run
        // out of room.
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, component).ptr;
        out += ';';
        out.append(digits, end);
    }
    out += "m  \x1b[0m";
}

} // namespace tintaro::cli
