#include "apps/cli/BundleLocation.h"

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

std::vector<std::filesystem::path> bundleCandidates(const std::filesystem::path& executable)
{
    const std::filesystem::path directory = executable.parent_path();
    return {
        (directory / TINTARO_CLI_BUILD_BUNDLE).lexically_normal(),
        (directory / TINTARO_CLI_INSTALLED_BUNDLE).lexically_normal(),
    };
}

std::optional<std::filesystem::path> locateBundle(const std::filesystem::path& executable)
{
    for (const std::filesystem::path& candidate : bundleCandidates(executable)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate / "Contents" / "Info.plist", error))
            return candidate;
    }
    return std::nullopt;
}

} // namespace tintaro::cli
