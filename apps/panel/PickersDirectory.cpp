/*
 * Lists the folders where picker bundles are looked for, in order of preference, and finds the
 * first that holds the Tintaro bundle. No module is opened here.
 */
#include "apps/panel/PickersDirectory.h"

#include "apps/panel/PickerBundleLoader.h"
#include "platform/PickerFolders.h"

namespace tintaro::panel {

std::vector<std::filesystem::path> pickersDirectoryCandidates(const std::optional<std::filesystem::path>& given)
{
    std::vector<std::filesystem::path> candidates;
    if (given)
        candidates.push_back(*given);
    for (std::filesystem::path& folder : platform::pickerFolders(platform::runningExecutable()))
        candidates.push_back(std::move(folder));
    return candidates;
}

std::filesystem::path tintaroTablePath(const std::filesystem::path& pickersDirectory)
{
    return pickersDirectory / "Tintaro.colorPicker" / "Contents" / "Resources" / "colors.plist";
}

std::optional<std::filesystem::path> findTintaroPickersFolder(const std::optional<std::filesystem::path>& given)
{
    // holdsBundle is also the test by which loadPickerBundles lets a bundle hide later ones, so
    // both settle on the same folder when given the same candidates.
    for (const std::filesystem::path& candidate : pickersDirectoryCandidates(given))
        if (holdsBundle(candidate / "Tintaro.colorPicker"))
            return candidate;
    return std::nullopt;
}

} // namespace tintaro::panel
