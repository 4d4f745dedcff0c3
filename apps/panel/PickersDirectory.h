#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace tintaro::panel {

/// The folders the panel looks in for picker bundles, in order: the one
/// given on the command line, then platform::pickerFolders for the running
/// program (the user's own, those beside the program's bin/ in a build or an
/// installed tree wherever it lies, and the one compiled in).
std::vector<std::filesystem::path> pickersDirectoryCandidates(const std::optional<std::filesystem::path>& given);

/// The colour table of the Tintaro bundle in a pickers folder.
std::filesystem::path tintaroTablePath(const std::filesystem::path& pickersDirectory);

/// The folder whose Tintaro bundle the panel loads: the first candidate
/// that holds one (Tintaro.colorPicker with Contents/Info.plist), as
/// loadPickerBundles chooses it.
std::optional<std::filesystem::path> findTintaroPickersFolder(const std::optional<std::filesystem::path>& given);

} // namespace tintaro::panel
