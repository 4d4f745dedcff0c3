#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace tintaro::cli {

/// Where the picker's bundle Tintaro.colorPicker may lie for a program at
/// `executable`, in the order they are tried: in each of
/// platform::pickerFolders (the user's own pickers, then beside the program
/// in a build or installed tree wherever it lies, then the folder compiled
/// in).
std::vector<std::filesystem::path> bundleCandidates(const std::optional<std::filesystem::path>& executable);

/// The first candidate that holds Contents/Info.plist.
std::optional<std::filesystem::path> locateBundle(const std::vector<std::filesystem::path>& candidates);

} // namespace tintaro::cli
