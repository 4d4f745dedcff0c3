/*
 * Turns the picker folders into candidate bundle paths and picks the first that holds a bundle, so
 * the folder order alone decides which of several bundles wins.
 */
#include "apps/cli/BundleLocation.h"

#include "platform/PickerFolders.h"

#include <system_error>

namespace tintaro::cli {

std::vector<std::filesystem::path> bundleCandidates(const std::optional<std::filesystem::path>& executable)
{
    std::vector<std::filesystem::path> candidates;
    for (const std::filesystem::path& folder : platform::pickerFolders(executable))
        candidates.push_back(folder / "Tintaro.colorPicker");
    return candidates;
}

std::optional<std::filesystem::path> locateBundle(const std::vector<std::filesystem::path>& candidates)
{
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        // The error_code form does not throw: a folder that cannot be read counts as holding no
        // bundle, and the search goes on.
        if (std::filesystem::is_regular_file(candidate / "Contents" / "Info.plist", error))
            return candidate;
    }
    return std::nullopt;
}

} // namespace tintaro::cli
