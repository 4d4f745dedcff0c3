#include "platform/PickerFolders.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace tintaro::platform {

std::optional<std::filesystem::path> runningExecutable()
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty() || !path.is_absolute())
        return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> userPickerFolder()
{
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && std::filesystem::path(dataHome).is_absolute())
        return std::filesystem::path(dataHome) / "tintaro" / "pickers";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tintaro" / "pickers";
    return std::nullopt;
}

std::vector<std::filesystem::path> pickerFolders(const std::optional<std::filesystem::path>& executable)
{
    std::vector<std::filesystem::path> folders;
    const auto add = [&folders](std::filesystem::path folder) {
        folder = folder.lexically_normal();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    };
    if (auto user = userPickerFolder())
        add(std::move(*user));
    if (executable && executable->is_absolute()) {
        const std::filesystem::path bin = executable->lexically_normal().parent_path();
        const std::filesystem::path prefix = bin.parent_path();
        add(bin / TINTARO_BUILD_PICKERS_FROM_BIN);
        // An absolute LIBDIR joins as itself: the compiled-in folder below.
        if (std::filesystem::path(TINTARO_INSTALL_LIBDIR).is_relative())
            add(prefix / TINTARO_INSTALL_LIBDIR / "tintaro" / "pickers");
        if (constexpr std::string_view triplet = TINTARO_LIBRARY_ARCHITECTURE; !triplet.empty())
            add(prefix / "lib" / triplet / "tintaro" / "pickers");
        add(prefix / "lib" / "tintaro" / "pickers");
    }
    add(TINTARO_INSTALLED_PICKERS_DIR);
    return folders;
}

} // namespace tintaro::platform
