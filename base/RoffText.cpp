/*
 * Builds roff source by passing text through one byte-by-byte escaper, around which the block
 * builders put requests of their own.
 */
#include "base/RoffText.h"

namespace tintaro::base {

std::string roffEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

std::string roffPreformatted(std::string_view text)
{
    std::string out = ".nf\n";
    out += roffEscaped(text);
    // A request counts only at the start of a line, so .fi needs a line feed before it; empty text
    // already ends with the one after .nf.
    if (!out.ends_with('\n'))
        out += '\n';
    out += ".fi\n";
    return out;
}

std::string roffDefinitions(std::span<const RoffDefinition> definitions)
{
    std::string out;
    for (const RoffDefinition& definition : definitions) {
        out += ".TP\n\\fB" + roffEscaped(definition.term) + "\\fR\n";
        out += roffEscaped(definition.text);
        if (!out.ends_with('\n'))
            out += '\n';
    }
    return out;
}

} // namespace tintaro::base
