#include "platform/qt/QtNibLoader.h"

#include "platform/Bundle.h"
#include "platform/layout/LayoutBinder.h"
#include "platform/layout/UiLayoutReader.h"
#include "platform/qt/QtControlBuilder.h"
#include "platform/qt/QtLoadedNib.h"

#include <optional>

namespace tintaro::platform::qt {

namespace {

QtNibLoader::Loaded build(base::Result<layout::LayoutDescription, NibLoadError> read, NibOwner& owner,
    Workspace& workspace)
{
    if (!read)
        return read.error();
    QtControlBuilder builder(workspace);
    if (auto failure = layout::bindLayout(read.value(), owner, builder))
        return *failure;
    return builder.take();
}

} // namespace

NibLoadResult QtNibLoader::loadNibNamed(std::string_view name, const Bundle& bundle, NibOwner& owner)
{
    const std::optional<std::filesystem::path> path = bundle.pathForResource(name, "ui");
    Loaded loaded = path ? loadNibAtPath(*path, owner)
                         : Loaded(NibLoadError{NibLoadFailure::MissingFile, {},
                               "no layout " + std::string(name) + ".ui in " + bundle.bundlePath().string()});
    if (!loaded)
        return loaded.error();
    return std::unique_ptr<LoadedNib>(std::move(loaded).value());
}

QtNibLoader::Loaded QtNibLoader::loadNibAtPath(const std::filesystem::path& path, NibOwner& owner)
{
    return build(layout::readUiLayoutFile(path), owner, workspace_);
}

QtNibLoader::Loaded QtNibLoader::loadNibFromData(std::string_view xml, NibOwner& owner)
{
    return build(layout::readUiLayout(xml), owner, workspace_);
}

} // namespace tintaro::platform::qt
