/*
 * Finds the picker's bundle for a running executable by trying a short list of places. The caller
 * passes in the executable's path, from which the build and installed places are derived; the
 * user's own directory comes from the environment instead. Only the final search looks at the disk
 * for a bundle.
 */
#include "apps/cli/BundleLocation.h"

#include <cstdlib>
#include <system_error>

namespace tintaro::cli {

std::optional<std::filesystem::path> executablePath()
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty())
        return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> userPickersDirectory()
{
    // As the panel looks: a relative XDG_DATA_HOME is invalid and ignored,
    // as the base directory rules say.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An empty value is not absolute either, so it too falls through to HOME.
    if (dataHome && std::filesystem::path(dataHome).is_absolute())
        return std::filesystem::path(dataHome) / "tintaro" / "pickers";
    // An empty HOME is skipped, as it would give a path relative to the working directory.
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tintaro" / "pickers";
    return std::nullopt;
}

std::vector<std::filesystem::path> bundleCandidates(const std::filesystem::path& executable)
{
    std::vector<std::filesystem::path> candidates;
    if (const auto user = userPickersDirectory())
        candidates.push_back(*user / "Tintaro.colorPicker");
    const std::filesystem::path directory = executable.parent_path();
    // Normalising works on the text alone: it resolves .. without following links or needing the
    // path to exist.
    candidates.push_back((directory / TINTARO_CLI_BUILD_BUNDLE).lexically_normal());
    candidates.push_back((directory / TINTARO_CLI_INSTALLED_BUNDLE).lexically_normal());
    return candidates;
}

std::optional<std::filesystem::path> locateBundle(const std::filesystem::path& executable)
{
    for (const std::filesystem::path& candidate : bundleCandidates(executable)) {
        std::error_code error;
        // With the error code, a directory that is missing or cannot be read counts as no match
        // instead of throwing, and the next candidate is tried.
        if (std::filesystem::is_regular_file(candidate / "Contents" / "Info.plist", error))
            return candidate;
    }
    return std::nullopt;
}

} // namespace tintaro::cli
