#pragma once

#include "platform/plist/PropertyList.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tintaro::platform {

/// A plug-in bundle on disk:
///   NAME.colorPicker/Contents/Info.plist
///   NAME.colorPicker/Contents/Resources/...
///   NAME.colorPicker/Contents/Linux/NAME.so
/// A bundle that was not found answers every question with nothing.
class Bundle {
public:
    /// The bundle rooted at `root` (the .colorPicker directory). Its
    /// information dictionary is read once, here.
    static std::shared_ptr<const Bundle> atPath(const std::filesystem::path& root);

    /// bundleForClass: the bundle holding a class's code. A bundle the
    /// process's host registered for the class name comes first (for hosts
    /// that link a picker in directly); otherwise the bundle around the
    /// shared object that contains `codeAddress`; otherwise an empty bundle.
    static std::shared_ptr<const Bundle> forClass(std::string_view className, const void* codeAddress);

    const std::filesystem::path& bundlePath() const { return root_; }

    /// pathForResource:ofType: the file the process's host answers for this
    /// bundle's NAME.TYPE while it is a regular file (a panel answers the
    /// colour table with the name list its settings choose); otherwise
    /// Contents/Resources/NAME.TYPE (or NAME when the type is empty) when
    /// that file exists. Names that would leave the resources folder find
    /// nothing.
    std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view type) const;

    /// objectForInfoDictionaryKey: the text under `key`, or nothing.
    std::optional<std::string> objectForInfoDictionaryKey(std::string_view key) const;

    /// Why Contents/Info.plist gave no information dictionary: it cannot be
    /// read (or is not a regular file), is larger than
    /// maxInfoDictionaryBytes, or is no property list with a dictionary at
    /// its root (Malformed). Nothing when it was read.
    std::optional<PlistError> infoDictionaryError() const { return infoError_; }

    /// An information dictionary is a few hundred bytes; anything near this
    /// is no information dictionary, and is not read past it.
    static constexpr std::size_t maxInfoDictionaryBytes = std::size_t{1} << 20;

    explicit Bundle(std::filesystem::path root);

private:
    std::filesystem::path root_;
    std::optional<PlistValue> info_;
    std::optional<PlistError> infoError_;
};

} // namespace tintaro::platform
