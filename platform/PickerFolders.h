#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tintaro::platform {

/// The path of the running executable (/proc/self/exe, links resolved), or
/// nothing where the system does not say.
std::optional<std::filesystem::path> runningExecutable();

/// The user's own picker bundles: $XDG_DATA_HOME/tintaro/pickers, by default
/// ~/.local/share/tintaro/pickers; nothing without either variable.
std::optional<std::filesystem::path> userPickerFolder();

/// One place picker bundles are looked for, as the programs' help and
/// manual pages write it: the one list both the search and those texts are
/// made from.
struct PickerFolderPlace {
    enum class Kind {
        User,           // $XDG_DATA_HOME/tintaro/pickers
        BuildTree,      // the build tree's, beside its bin/
        BesideProgram,  // an installed tree's, beside its bin/ wherever it lies
        CompiledIn,     // the folder the program was built to be installed with
    };
    Kind kind;
    /// "$XDG_DATA_HOME/tintaro/pickers", "BINDIR/" and a path from the
    /// program's folder, or the compiled-in folder.
    std::string written;

    /// The folder it stands for, for a program at `executable`; nothing where
    /// it does not apply (no HOME or XDG_DATA_HOME, no absolute executable).
    std::optional<std::filesystem::path> folderFor(const std::optional<std::filesystem::path>& executable) const;
};

/// The places in the order they are tried, each written once.
std::vector<PickerFolderPlace> pickerFolderPlaces();

/// The folders picker bundles are looked for in, in order, for a program at
/// `executable`: the user's own; then beside the program, so that a tree
/// built, installed, copied or moved anywhere finds its own bundles
/// (bin/../pickers in the build tree, bin/../LIBDIR/tintaro/pickers as
/// installed, and the multiarch and plain lib/ forms of it); last the folder
/// compiled in: pickerFolderPlaces, each folder once.
std::vector<std::filesystem::path> pickerFolders(const std::optional<std::filesystem::path>& executable);

} // namespace tintaro::platform
