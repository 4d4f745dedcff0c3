#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace tintaro::platform {

/// The folders the name lists shipped beside the colour table (their index
/// LISTS and one property list each) are looked for in, in order, for a
/// program at `executable`: beside the program, so that a tree built,
/// installed, copied or moved anywhere finds its own (bin/../share/tintaro/
/// names in the build tree and as installed); last the folder compiled in.
/// Each folder comes once.
std::vector<std::filesystem::path> nameListFolders(const std::optional<std::filesystem::path>& executable);

/// The first of nameListFolders that holds an index LISTS.
std::optional<std::filesystem::path> findNameListFolder(const std::optional<std::filesystem::path>& executable);

} // namespace tintaro::platform
