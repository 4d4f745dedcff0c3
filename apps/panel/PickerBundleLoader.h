#pragma once

// Finding and loading picker bundles (NAME.colorPicker) for a host.

#include "platform/PickerPlugin.h"
#include "base/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tintaro::panel {

/// A picker class that a bundle's module offers, ready to make pickers.
struct PickerModule {
    std::filesystem::path bundlePath;
    std::string className;
    const platform::PickerClass* pickerClass;
};

/// What loading a folder of bundles gave: the classes found, and one line
/// for each bundle that was skipped.
struct PickerModules {
    std::vector<PickerModule> modules;
    std::vector<std::string> problems;
};

/// Loads one bundle: reads Contents/Info.plist (CFBundleExecutable,
/// NSPrincipalClass), opens Contents/Linux/EXECUTABLE.so by its absolute
/// path, finds the entry tintaro_picker_class, checks that the module was
/// built against this host's plug-in interface (tintaro_picker_abi: its
/// version and the sizes of the structures that cross), and asks the entry
/// for the principal class, handing over `services`. A module, once open,
/// is never unloaded: modules that use Qt cannot be loaded twice.
base::Result<PickerModule, std::string> loadPickerBundle(
    const std::filesystem::path& bundle, const platform::HostServices& services);

/// Every bundle *.colorPicker directly in `directory`, in name order.
PickerModules loadPickerBundles(const std::filesystem::path& directory, const platform::HostServices& services);

/// Whether `bundle` (NAME.colorPicker) holds Contents/Info.plist: the mark
/// of a bundle, which hides those of its name in later folders of a search.
bool holdsBundle(const std::filesystem::path& bundle);

/// The bundles of a search through `folders`, as data folders are searched:
/// the folders in order, the bundles of each in name order, and of the
/// bundles of one name only the first that holds Contents/Info.plist (a
/// folder of that name without it is reported, and hides nothing). A folder
/// that does not exist, or holds no bundle, is passed over. Problems name
/// the bundle by its path.
PickerModules loadPickerBundles(const std::vector<std::filesystem::path>& folders, const platform::HostServices& services);

} // namespace tintaro::panel
