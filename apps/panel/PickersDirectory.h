#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace tintaro::panel {

/// The folders the panel looks in for picker bundles, in order: the one
/// given on the command line, $XDG_DATA_HOME/tintaro/pickers (by default
/// ~/.local/share/tintaro/pickers), the build tree's (pickers/ beside the
/// program's bin/, for a panel run where it was built), and the installed one.
std::vector<std::filesystem::path> pickersDirectoryCandidates(const std::optional<std::filesystem::path>& given);

/// The first of the candidates that is a folder.
std::optional<std::filesystem::path> findPickersDirectory(const std::optional<std::filesystem::path>& given);

} // namespace tintaro::panel
