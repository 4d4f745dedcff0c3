#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace tintaro::cli {

/// The path of the running executable (/proc/self/exe), or nothing.
std::optional<std::filesystem::path> executablePath();

/// The user's own picker bundles, as the panel finds them:
/// $XDG_DATA_HOME/tintaro/pickers, by default ~/.local/share/tintaro/pickers.
std::optional<std::filesystem::path> userPickersDirectory();

/// Where the picker's bundle may lie for an executable at `executable`, in
/// the order they are tried: the user's own (userPickersDirectory), then
/// beside it in the build tree
/// (build/bin/tintaro -> build/pickers/Tintaro.colorPicker), then where
/// installation puts it (PREFIX/bin/tintaro ->
/// PREFIX/share/tintaro/pickers/Tintaro.colorPicker).
std::vector<std::filesystem::path> bundleCandidates(const std::filesystem::path& executable);

/// The first candidate that holds Contents/Info.plist.
std::optional<std::filesystem::path> locateBundle(const std::filesystem::path& executable);

} // namespace tintaro::cli
