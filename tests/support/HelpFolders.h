#pragma once

// Reading back the folders a program's help lists, so that a test can hold
// them to the folders the search really goes through.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::testsupport {

/// The places a help text lists below the paragraph that begins with
/// `heading`: its lines "  WHERE", up to the next blank line.
inline std::vector<std::string> placesListedAfter(const std::string& help, std::string_view heading)
{
    std::vector<std::string> places;
    std::istringstream lines(help);
    bool inList = false;
    for (std::string line; std::getline(lines, line);) {
        if (!inList) {
            inList = line.starts_with(heading);
            continue;
        }
        if (line.empty())
            break;
        if (line.starts_with("  ") && !line.starts_with("   "))
            places.push_back(line.substr(2));
    }
    return places;
}

/// The folder a help text writes as `written` for a program at `executable`
/// with XDG_DATA_HOME `dataHome`, `suffix` taken off its end; nothing for a
/// place that is no folder of the search (an option, another variable).
inline std::optional<std::filesystem::path> folderAsWritten(std::string written, const std::filesystem::path& executable,
    const std::filesystem::path& dataHome, std::string_view suffix = {})
{
    if (!suffix.empty()) {
        if (!written.ends_with(suffix))
            return std::nullopt;
        written.resize(written.size() - suffix.size());
    }
    constexpr std::string_view data = "$XDG_DATA_HOME/", bin = "BINDIR/";
    if (written.starts_with(data))
        return (dataHome / written.substr(data.size())).lexically_normal();
    if (written.starts_with(bin))
        return (executable.parent_path() / written.substr(bin.size())).lexically_normal();
    if (written.starts_with('/'))
        return std::filesystem::path(written).lexically_normal();
    return std::nullopt;
}

/// The folders of `places` for that program, each once, in order.
inline std::vector<std::filesystem::path> foldersAsWritten(const std::vector<std::string>& places,
    const std::filesystem::path& executable, const std::filesystem::path& dataHome, std::string_view suffix = {})
{
    std::vector<std::filesystem::path> folders;
    for (const std::string& place : places)
        if (auto folder = folderAsWritten(place, executable, dataHome, suffix))
            if (std::find(folders.begin(), folders.end(), *folder) == folders.end())
                folders.push_back(std::move(*folder));
    return folders;
}

} // namespace tintaro::testsupport
