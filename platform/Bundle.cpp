/*
 * Finds plug-in bundles on disk and answers for their resources and information dictionary. A
 * class name or code address leads to a root folder, and atPath turns that root into one shared
 * Bundle per normalised path, kept in a locked registry. The constructor reads Info.plist once, so
 * later key lookups use memory, while resource lookups go to the disk on each call. Lookups that
 * fail give an empty bundle or no value.
 */
#include "platform/Bundle.h"

#include "platform/Host.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>
#include <system_error>

namespace tintaro::platform {

namespace {

namespace fs = std::filesystem;

PlistLimits infoLimits()
{
    PlistLimits limits;
    limits.maxBytes = Bundle::maxInfoDictionaryBytes;
    limits.maxDepth = 16;
    return limits;
}

/// Bundles once read live as long as the process. The host calls on its
/// main thread, but tests and tools may not, so access is locked.
struct Registry {
    std::mutex mutex;
    std::map<fs::path, std::shared_ptr<const Bundle>> bundlesByPath;
};

// Built on first use, which the language makes safe between threads.
Registry& registry()
{
    static Registry instance;
    return instance;
}

// Its root is empty, so the constructor returns early: it has neither a dictionary nor an
// infoDictionaryError.
std::shared_ptr<const Bundle> emptyBundle()
{
    static const auto empty = std::make_shared<const Bundle>(fs::path());
    return empty;
}

/// A name that stays inside the folder it is looked up in.
bool isPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

/// NAME.colorPicker for .../NAME.colorPicker/Contents/Linux/CODE.so; empty
/// for any other location.
fs::path bundleAroundCode(const fs::path& code)
{
    // For /p/A.colorPicker/Contents/Linux/B.so the three parents are Linux, Contents and
    // /p/A.colorPicker, the last being the result. The names A and B need not match.
    const fs::path codeFolder = code.parent_path();
    const fs::path contents = codeFolder.parent_path();
    const fs::path root = contents.parent_path();
    if (code.extension() != ".so" || codeFolder.filename() != "Linux" || contents.filename() != "Contents"
        || root.extension() != ".colorPicker" || root.stem().empty())
        return {};
    return root;
}

} // namespace

// A failed read does not throw: the bundle still exists and can find resources, with the reason
// kept in infoError_.
Bundle::Bundle(fs::path root) : root_(std::move(root))
{
    if (root_.empty())
        return;
    auto info = readPropertyListFile(root_ / "Contents" / "Info.plist", infoLimits());
    if (!info)
        infoError_ = info.error();
    else if (!info->isDictionary())
        infoError_ = PlistError::Malformed;
    else
        info_ = std::move(info).value();
}

std::shared_ptr<const Bundle> Bundle::atPath(const fs::path& root)
{
    if (root.empty())
        return emptyBundle();
    // A relative root is resolved against the current directory, so different spellings of one
    // path share a key. If that fails, the path is only normalised as given.
    std::error_code error;
    fs::path key = fs::absolute(root, error).lexically_normal();
    if (error)
        key = root.lexically_normal();
    // "X.colorPicker/" and "X.colorPicker" are one bundle.
    if (!key.has_filename() && key.has_parent_path())
        key = key.parent_path();

    Registry& shared = registry();
    // Held while the constructor reads Info.plist, so two threads asking for one path read it
    // once. The mutex is not recursive: constructing a Bundle must not lead back into atPath.
    const std::lock_guard lock(shared.mutex);
    // A new key starts with a null pointer, which the next line fills. A bundle whose Info.plist
    // failed is kept too, so a later call does not retry the read.
    auto& bundle = shared.bundlesByPath[key];
    if (!bundle)
        bundle = std::make_shared<const Bundle>(key);
    return bundle;
}

std::shared_ptr<const Bundle> Bundle::forClass(std::string_view className, const void* codeAddress)
{
    if (const auto registered = Host::registeredBundle(className))
        return atPath(*registered);

    // dladdr returns 0 when no loaded object contains the address.
    Dl_info where{};
    if (codeAddress == nullptr || dladdr(codeAddress, &where) == 0 || where.dli_fname == nullptr)
        return emptyBundle();
    // The name is what dlopen was given; hosts give an absolute path.
    std::error_code error;
    const fs::path code = fs::absolute(fs::path(where.dli_fname), error);
    if (error)
        return emptyBundle();
    const fs::path root = bundleAroundCode(code.lexically_normal());
    return root.empty() ? emptyBundle() : atPath(root);
}

std::optional<fs::path> Bundle::pathForResource(std::string_view name, std::string_view type) const
{
    if (root_.empty() || !isPlainName(name) || (!type.empty() && !isPlainName(type)))
        return std::nullopt;
    // Passing `error` keeps the file checks from throwing; a check that fails counts as no file.
    // An answer whose file is gone falls through to the bundle's own resource.
    std::error_code error;
    // The host's answer first, while its file is there.
    if (std::optional<fs::path> answered = Host::answeredResource(root_, name, type))
        if (fs::is_regular_file(*answered, error))
            return answered;
    // "Table" with "plist" becomes "Table.plist"; an empty type adds no trailing dot.
    std::string fileName(name);
    if (!type.empty()) {
        fileName += '.';
        fileName += type;
    }
    fs::path path = root_ / "Contents" / "Resources" / fileName;
    if (!fs::is_regular_file(path, error))
        return std::nullopt;
    return path;
}

std::optional<std::string> Bundle::objectForInfoDictionaryKey(std::string_view key) const
{
    if (!info_)
        return std::nullopt;
    // A number, or another value that is not a string, counts as absent and is not converted.
    const PlistValue* value = info_->objectForKey(key);
    if (value == nullptr || !value->isString())
        return std::nullopt;
    return value->stringValue();
}

} // namespace tintaro::platform
