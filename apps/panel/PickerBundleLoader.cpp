/*
 * Turns picker bundles on disk into picker classes that a host can call, or into a line of text
 * saying why one cannot be used. For one bundle the property list is checked first, then the
 * module file, then the interface it declares, and only after that is its entry called. The folder
 * searches run that path for the bundles they find and gather failures beside successes, so a
 * bundle that is refused does not stop the rest.
 */
#include "apps/panel/PickerBundleLoader.h"

#include "platform/Bundle.h"

#include <dlfcn.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <system_error>

namespace tintaro::panel {

namespace {

using LoadResult = base::Result<PickerModule, std::string>;

/// A file name that stays in the folder it is looked up in.
bool isPlainFileName(const std::string& name)
{
    // The name becomes part of a path and goes to dlopen as a C string: a slash would lead to
    // another folder, and a zero byte would cut the path short. "Editor" passes, "../Editor" does
    // not.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

std::string dlError()
{
    // dlerror returns null when nothing has failed since its last call, and calling it clears the
    // message. So it is read once, and null is replaced before it can reach the std::string.
    const char* error = dlerror();
    return error ? error : "unknown error";
}

/// Why a module built against `module` cannot be used by this host; nothing
/// when it can. The version is compared first: a module of another version
/// may have structures of any size.
std::optional<std::string> incompatibility(const platform::PickerPluginABI& module)
{
    const platform::PickerPluginABI& ours = platform::pickerPluginABI;
    if (module.abiVersion != ours.abiVersion) {
        return "the module was built for another version of the plug-in interface (version "
            + std::to_string(module.abiVersion) + "; this host loads version " + std::to_string(ours.abiVersion)
            + ")";
    }
    // With equal versions the sizes must match too. Both sides read the same memory by their own
    // layout, so a picker class of 64 bytes here and 72 in the module could have its members at
    // different offsets.
    if (module.hostServicesSize != ours.hostServicesSize || module.pickerClassSize != ours.pickerClassSize) {
        return "the module was built for another layout of plug-in interface version "
            + std::to_string(ours.abiVersion) + " (host services of " + std::to_string(module.hostServicesSize)
            + " bytes and a picker class of " + std::to_string(module.pickerClassSize) + "; this host's are "
            + std::to_string(ours.hostServicesSize) + " and " + std::to_string(ours.pickerClassSize) + ")";
    }
    return std::nullopt;
}

std::string infoDictionaryProblem(platform::PlistError error)
{
    switch (error) {
    case platform::PlistError::TooLarge:
        return "Info.plist is larger than " + std::to_string(platform::Bundle::maxInfoDictionaryBytes)
            + " bytes, too large for a bundle's information dictionary";
    case platform::PlistError::TextTooLarge:
    case platform::PlistError::TooManyValues:
        return "Info.plist holds more than a bundle's information dictionary may (its texts or values are over "
               "the budget of "
            + std::to_string(platform::Bundle::maxInfoDictionaryBytes) + " bytes)";
    case platform::PlistError::Unreadable: return "Info.plist cannot be read";
    case platform::PlistError::EncodingRefused:
    case platform::PlistError::Malformed:
    case platform::PlistError::TooDeep: break;
    }
    return "Info.plist is not a property list with a dictionary at its root";
}

} // namespace

LoadResult loadPickerBundle(const std::filesystem::path& bundle, const platform::HostServices& services)
{
    std::error_code ignored;
    // Normalising works on the text alone: "/p/./A.colorPicker" becomes "/p/A.colorPicker", and
    // symbolic links are not resolved. The returned PickerModule carries this path.
    const std::filesystem::path root = std::filesystem::absolute(bundle, ignored).lexically_normal();
    if (!std::filesystem::is_regular_file(root / "Contents" / "Info.plist", ignored))
        return std::string("no Contents/Info.plist");

    const auto info = platform::Bundle::atPath(root);
    if (const std::optional<platform::PlistError> unread = info->infoDictionaryError())
        return infoDictionaryProblem(*unread);
    const std::optional<std::string> executable = info->objectForInfoDictionaryKey("CFBundleExecutable");
    if (!executable || !isPlainFileName(*executable))
        return std::string("Info.plist names no executable (CFBundleExecutable)");
    const std::optional<std::string> className = info->objectForInfoDictionaryKey("NSPrincipalClass");
    // The name is passed on as a C string, so one with a zero byte inside would reach the module
    // shortened, as another class name.
    if (!className || className->empty() || className->find('\0') != std::string::npos)
        return std::string("Info.plist names no principal class (NSPrincipalClass)");

    // The module finds its bundle from the path it was opened by: make it absolute.
    const std::filesystem::path module = root / "Contents" / "Linux" / (*executable + ".so");
    if (!std::filesystem::is_regular_file(module, ignored))
        return "no module " + module.string();
    // RTLD_NOW: a missing symbol fails here, not at its first call.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        return "cannot open " + module.string() + ": " + dlError();
    // The handle is kept for the life of the process, as the module is.
    void* symbol = dlsym(handle, platform::pickerClassEntryName);
    if (!symbol)
        return std::string("the module has no entry ") + platform::pickerClassEntryName;
    // C++ objects cross the entry: it is called only when the module was
    // built against this host's interface.
    const auto* declared = static_cast<const platform::PickerPluginABI*>(dlsym(handle, platform::pickerPluginABIName));
    if (!declared) {
        return std::string("the module was built for another version of the plug-in interface (it declares no "
                           "version, ")
            + platform::pickerPluginABIName + "; this host loads version "
            + std::to_string(platform::pickerPluginABIVersion) + ")";
    }
    if (auto why = incompatibility(*declared))
        return std::move(*why);

    const auto entry = reinterpret_cast<platform::PickerClassEntry>(symbol);
    // Only the address of `services` is handed over, so the object must stay valid for as long as
    // the module uses it.
    const platform::PickerClass* pickerClass = entry(className->c_str(), &services);
    // A class without `create` could make no picker, so it is refused like a missing one. Users of
    // a PickerModule can rely on both pointers being set.
    if (!pickerClass || !pickerClass->create)
        return "the module has no class " + *className;
    return PickerModule{root, *className, pickerClass};
}

namespace {

/// The folders *.colorPicker directly in `directory`, in name order; or
/// why the folder cannot be listed.
base::Result<std::vector<std::filesystem::path>, std::string> bundlesIn(const std::filesystem::path& directory)
{
    std::error_code error;
    std::vector<std::filesystem::path> bundles;
    // An error from opening the folder or stepping through it ends the loop. One from is_directory
    // is overwritten by the next increment, so an entry that cannot be examined is left out
    // without failing the whole listing.
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".colorPicker" && it->is_directory(error))
            bundles.push_back(it->path());
    if (error)
        return directory.string() + ": " + error.message();
    std::sort(bundles.begin(), bundles.end());
    return bundles;
}

void loadInto(PickerModules& loaded, const std::filesystem::path& bundle, const std::string& shownAs,
    const platform::HostServices& services)
{
    auto module = loadPickerBundle(bundle, services);
    if (module)
        loaded.modules.push_back(std::move(module).value());
    else
        loaded.problems.push_back(shownAs + ": " + module.error());
}

} // namespace

PickerModules loadPickerBundles(const std::filesystem::path& directory, const platform::HostServices& services)
{
    PickerModules loaded;
    const auto bundles = bundlesIn(directory);
    // Here a folder that cannot be listed is a problem even when it does not exist; the search
    // through several folders passes over a missing one.
    if (!bundles) {
        loaded.problems.push_back(bundles.error());
        return loaded;
    }
    for (const std::filesystem::path& bundle : bundles.value())
        loadInto(loaded, bundle, bundle.filename().string(), services);
    return loaded;
}

bool holdsBundle(const std::filesystem::path& bundle)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(bundle / "Contents" / "Info.plist", ignored);
}

PickerModules loadPickerBundles(const std::vector<std::filesystem::path>& folders, const platform::HostServices& services)
{
    PickerModules loaded;
    // Bundle names are the file system's: a sorted set, whose cost no name can raise.
    std::set<std::filesystem::path> found;
    for (const std::filesystem::path& folder : folders) {
        std::error_code ignored;
        if (!std::filesystem::is_directory(folder, ignored))
            continue;
        const auto bundles = bundlesIn(folder);
        if (!bundles) {
            loaded.problems.push_back(bundles.error());
            continue;
        }
        for (const std::filesystem::path& bundle : bundles.value()) {
            // Names are compared without their folder: with /a searched before /b, an
            // /a/X.colorPicker that has its Info.plist hides /b/X.colorPicker, which is then
            // neither tried nor reported.
            if (found.contains(bundle.filename()))
                continue;
            // The name is taken before loading and whatever the outcome: a bundle that has its
            // Info.plist but fails to load still hides those of its name in later folders.
            if (holdsBundle(bundle))
                found.insert(bundle.filename());
            loadInto(loaded, bundle, bundle.string(), services);
        }
    }
    return loaded;
}

} // namespace tintaro::panel
