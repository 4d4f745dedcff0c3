#pragma once

// The shipped name lists (resources/names/*.plist: name -> "#rrggbb") read
// for tests that measure against them: a plain scan of their <key> and
// <string> pairs, the few XML escapes of a name decoded.

#include "naming/text/ColourText.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tintaro::naming::testing {

struct ListedColour {
    std::string name;
    Components colour;
};

inline std::string decodedXmlText(std::string text)
{
    const std::pair<const char*, const char*> escapes[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : escapes) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
            text.replace(at, std::char_traits<char>::length(from), to);
    }
    return text;
}

/// The list's colours in file order; nothing when the file cannot be read.
inline std::optional<std::vector<ListedColour>> readNameList(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::stringstream whole;
    whole << file.rdbuf();
    const std::string text = whole.str();
    std::vector<ListedColour> colours;
    std::size_t at = 0;
    while ((at = text.find("<key>", at)) != std::string::npos) {
        const std::size_t nameEnd = text.find("</key>", at);
        const std::size_t valueStart = text.find("<string>", nameEnd);
        const std::size_t valueEnd = text.find("</string>", valueStart);
        if (nameEnd == std::string::npos || valueStart == std::string::npos || valueEnd == std::string::npos)
            break;
        const auto colour = readColourText(text.substr(valueStart + 8, valueEnd - valueStart - 8));
        if (colour)
            colours.push_back({decodedXmlText(text.substr(at + 5, nameEnd - at - 5)), *colour});
        at = valueEnd;
    }
    return colours;
}

inline std::string nameListPath(const std::string& stem)
{
    return std::string(TINTARO_SOURCE_DIR) + "/resources/names/" + stem + ".plist";
}

} // namespace tintaro::naming::testing
