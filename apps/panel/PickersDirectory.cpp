/*
 * Builds an ordered list of folders that may hold picker bundles from the caller's path, the
 * environment and the program's own location, then takes the first that is a directory.
 */
#include "apps/panel/PickersDirectory.h"

#include <cstdlib>
#include <system_error>

namespace tintaro::panel {

std::vector<std::filesystem::path> pickersDirectoryCandidates(const std::optional<std::filesystem::path>& given)
{
    std::vector<std::filesystem::path> candidates;
    if (given)
        candidates.push_back(*given);
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && std::filesystem::path(dataHome).is_absolute()) {
        candidates.push_back(std::filesystem::path(dataHome) / "tintaro" / "pickers");
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        // Also used for an empty or relative XDG_DATA_HOME; when HOME is unset or empty too, there
        // is no per-user candidate.
        candidates.push_back(std::filesystem::path(home) / ".local" / "share" / "tintaro" / "pickers");
    }
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // A program at /work/bin/panel gives /work/pickers: the first parent drops the file name, the
    // second drops bin.
    if (!error && program.has_parent_path())
        candidates.push_back(program.parent_path().parent_path() / "pickers");
    candidates.emplace_back(TINTARO_INSTALLED_PICKERS_DIR);
    return candidates;
}

std::optional<std::filesystem::path> findPickersDirectory(const std::optional<std::filesystem::path>& given)
{
    for (const std::filesystem::path& candidate : pickersDirectoryCandidates(given)) {
        // A candidate that cannot be examined counts as no directory, and the search moves on.
        std::error_code ignored;
        if (std::filesystem::is_directory(candidate, ignored))
            return candidate;
    }
    return std::nullopt;
}

} // namespace tintaro::panel
