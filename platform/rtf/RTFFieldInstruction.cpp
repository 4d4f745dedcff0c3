/*
 * Extracts the link address from the text of a field instruction. instructionTokens cuts the text
 * into words, and hyperlinkTarget walks them once, telling switches from the target. The RTF
 * reader passes the text with its escapes already resolved, so a switch written as \\l in the
 * document arrives here as \l.
 */
#include "platform/rtf/RTFFieldInstruction.h"

#include "base/Ascii.h"

#include <algorithm>
#include <vector>

namespace tintaro::platform {

namespace {

// The words of a field instruction: blank-separated, or quoted.
std::vector<std::string_view> instructionTokens(std::string_view text)
{
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        if (base::isWhiteSpace(text[at])) {
            ++at;
        } else if (text[at] == '"') {
            const std::size_t close = text.find('"', at + 1);
            // An unclosed quote runs to the end of the text; at then lands one past the size,
            // which ends the loop.
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            tokens.push_back(text.substr(at + 1, end - at - 1));
            at = end + 1;
        } else {
            std::size_t end = at;
            while (end < text.size() && !base::isWhiteSpace(text[end]) && text[end] != '"')
                ++end;
            tokens.push_back(text.substr(at, end - at));
            at = end;
        }
    }
    return tokens;
}

} // namespace

// HYPERLINK "target" with its switches: \l names a place in the target,
// \o and \t take an argument we do not use.
std::optional<std::string> hyperlinkTarget(std::string_view instruction)
{
    const std::vector<std::string_view> tokens = instructionTokens(instruction);
    if (tokens.empty() || !base::equalsIgnoringAsciiCase(tokens.front(), "HYPERLINK"))
        return std::nullopt;
    std::string target;
    std::string place;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const std::string_view token = tokens[i];
        if (token.size() >= 2 && token[0] == '\\') {
            const char option = token[1];
            if ((option == 'l' || option == 'o' || option == 't') && i + 1 < tokens.size()) {
                if (option == 'l')
                    place = tokens[i + 1];
                // Passing over the argument keeps it from being taken as the target.
                ++i;
            }
        } else if (target.empty()) {
            target = token;
        }
    }
    // HYPERLINK "a.html" \l "top" gives a.html#top, and \l "top" without a target gives #top.
    if (!place.empty())
        target += "#" + place;
    if (target.empty())
        return std::nullopt;
    return target;
}

} // namespace tintaro::platform
