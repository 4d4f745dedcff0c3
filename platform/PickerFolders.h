#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace tintaro::platform {

/// The path of the running executable (/proc/self/exe, links resolved), or
/// nothing where the system does not say.
std::optional<std::filesystem::path> runningExecutable();

/// The user's own picker bundles: $XDG_DATA_HOME/tintaro/pickers, by default
/// ~/.local/share/tintaro/pickers; nothing without either variable.
std::optional<std::filesystem::path> userPickerFolder();

/// The folders picker bundles are looked for in, in order, for a program at
/// `executable`: the user's own; then beside the program, so that a tree
/// built, installed, copied or moved anywhere finds its own bundles
/// (bin/../pickers in the build tree, bin/../LIBDIR/tintaro/pickers as
/// installed, and the multiarch and plain lib/ forms of it); last the folder
/// compiled in. Each folder comes once.
std::vector<std::filesystem::path> pickerFolders(const std::optional<std::filesystem::path>& executable);

} // namespace tintaro::platform
