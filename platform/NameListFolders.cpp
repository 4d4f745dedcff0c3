/*
 * Builds the ordered, duplicate-free list of candidate name list folders, those relative to the
 * program first, then picks the first that holds LISTS. The list is made from path text alone;
 * only findNameListFolder looks at the disk.
 */
#include "platform/NameListFolders.h"

#include <algorithm>
#include <system_error>

namespace tintaro::platform {

std::vector<std::filesystem::path> nameListFolders(const std::optional<std::filesystem::path>& executable)
{
    std::vector<std::filesystem::path> folders;
    const auto add = [&folders](std::filesystem::path folder) {
        // Normalising first lets two spellings of one folder compare equal; the earlier position
        // is kept.
        folder = folder.lexically_normal();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    };
    if (executable && executable->is_absolute()) {
        const std::filesystem::path bin = executable->lexically_normal().parent_path();
        add(bin / TINTARO_BUILD_NAMES_FROM_BIN);
        // An absolute DATADIR joins as itself: the compiled-in folder below.
        if (std::filesystem::path(TINTARO_INSTALL_DATADIR).is_relative())
            add(bin.parent_path() / TINTARO_INSTALL_DATADIR / "tintaro" / "names");
    }
    add(TINTARO_INSTALLED_NAMES_DIR);
    return folders;
}

std::optional<std::filesystem::path> findNameListFolder(const std::optional<std::filesystem::path>& executable)
{
    for (const std::filesystem::path& folder : nameListFolders(executable)) {
        // With an error code, a folder that cannot be examined is passed over instead of throwing
        // and ending the search.
        std::error_code error;
        if (std::filesystem::is_regular_file(folder / "LISTS", error))
            return folder;
    }
    return std::nullopt;
}

} // namespace tintaro::platform
