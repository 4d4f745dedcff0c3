/*
 * Turns an ordered list of written places into the folders searched for picker bundles.
 * pickerFolderPlaces writes the list, folderFor resolves one entry from the environment or the
 * executable's path, and pickerFolders drops entries that do not apply and repeats. Whether a
 * folder exists is not checked here.
 */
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
    // An empty HOME counts as unset: joined, it would give the relative path
    // .local/share/tintaro/pickers, which depends on the current directory.
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tintaro" / "pickers";
    return std::nullopt;
}

std::vector<PickerFolderPlace> pickerFolderPlaces()
{
    using Kind = PickerFolderPlace::Kind;
    std::vector<PickerFolderPlace> places;
    const auto add = [&places](Kind kind, std::string written) {
        // Compares the written text: with a LIBDIR of "lib", the LIBDIR place and the plain lib
        // place below read the same and are listed once.
        const auto same = [&written](const PickerFolderPlace& place) { return place.written == written; };
        if (std::none_of(places.begin(), places.end(), same))
            places.push_back({kind, std::move(written)});
    };
    add(Kind::User, "$XDG_DATA_HOME/tintaro/pickers");
    add(Kind::BuildTree, "BINDIR/" TINTARO_BUILD_PICKERS_FROM_BIN);
    // An absolute LIBDIR is the compiled-in folder below.
    if (std::filesystem::path(TINTARO_INSTALL_LIBDIR).is_relative())
        add(Kind::BesideProgram, "BINDIR/../" TINTARO_INSTALL_LIBDIR "/tintaro/pickers");
    if (constexpr std::string_view triplet = TINTARO_LIBRARY_ARCHITECTURE; !triplet.empty())
        add(Kind::BesideProgram, "BINDIR/../lib/" TINTARO_LIBRARY_ARCHITECTURE "/tintaro/pickers");
    add(Kind::BesideProgram, "BINDIR/../lib/tintaro/pickers");
    add(Kind::CompiledIn, TINTARO_INSTALLED_PICKERS_DIR);
    return places;
}

std::optional<std::filesystem::path> PickerFolderPlace::folderFor(
    const std::optional<std::filesystem::path>& executable) const
{
    constexpr std::string_view fromBin = "BINDIR/";
    switch (kind) {
    case Kind::User:
        // The written text is not parsed for this kind, so a change to it must be matched in
        // userPickerFolder.
        return userPickerFolder();
    case Kind::BuildTree:
    case Kind::BesideProgram:
        if (!executable || !executable->is_absolute())
            return std::nullopt;
        // Relies on the text starting with "BINDIR/". For /opt/t/bin/prog,
        // "BINDIR/../lib/tintaro/pickers" gives /opt/t/bin/../lib/tintaro/pickers, which
        // pickerFolders normalises to /opt/t/lib/tintaro/pickers.
        return executable->lexically_normal().parent_path() / written.substr(fromBin.size());
    case Kind::CompiledIn:
        return std::filesystem::path(written);
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> pickerFolders(const std::optional<std::filesystem::path>& executable)
{
    std::vector<std::filesystem::path> folders;
    for (const PickerFolderPlace& place : pickerFolderPlaces()) {
        std::optional<std::filesystem::path> folder = place.folderFor(executable);
        if (!folder)
            continue;
        *folder = folder->lexically_normal();
        // Places written differently can still meet in one folder, as when the program sits in the
        // tree it was built to be installed in; the earlier one keeps its turn.
        if (std::find(folders.begin(), folders.end(), *folder) == folders.end())
            folders.push_back(std::move(*folder));
    }
    return folders;
}

} // namespace tintaro::platform
