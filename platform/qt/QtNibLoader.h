#pragma once

#include "platform/Application.h"
#include "platform/Nib.h"

#include <filesystem>
#include <memory>

namespace tintaro::platform::qt {

class QtLoadedNib;

/// loadNibNamed:owner: for the bundle's resource NAME of type "ui", read
/// and checked by platform/layout (UiLayoutReader.h for the reading and its
/// bounds, LayoutBinder.h for the binding) and made into Qt widgets
/// (QtControlBuilder.h). All or nothing: a failed load says why, leaves
/// the owner as it was and deletes every widget it made.
class QtNibLoader final : public NibLoader {
public:
    using Loaded = base::Result<std::unique_ptr<QtLoadedNib>, NibLoadError>;

    explicit QtNibLoader(Workspace& workspace) : workspace_(workspace) {}

    NibLoadResult loadNibNamed(std::string_view name, const Bundle& bundle, NibOwner& owner) override;
    /// The same for a layout file given by its path.
    Loaded loadNibAtPath(const std::filesystem::path& path, NibOwner& owner);
    /// The same for the content of a layout file, already in memory.
    Loaded loadNibFromData(std::string_view xml, NibOwner& owner);

private:
    Workspace& workspace_;
};

} // namespace tintaro::platform::qt
