#pragma once

#include "platform/Nib.h"
#include "base/Result.h"
#include "platform/headless/HeadlessNib.h"
#include "platform/layout/LayoutDescription.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tintaro::platform::headless {

/// loadNibNamed:owner: for the bundle's resource NAME of type "ui", read
/// and checked by platform/layout (UiLayoutReader.h for the reading and its
/// bounds, LayoutBinder.h for the binding) and made into headless controls
/// (HeadlessControlBuilder.h). All or nothing: a failed load says why and
/// leaves the owner as it was.
///
/// The loader remembers the layouts it made without owning them; the
/// lookups below answer null once a layout has been destroyed.
class HeadlessNibLoader final : public NibLoader {
public:
    using Loaded = base::Result<std::unique_ptr<HeadlessNib>, NibLoadError>;

    NibLoadResult loadNibNamed(std::string_view name, const Bundle& bundle, NibOwner& owner) override;
    /// The same for a layout file given by its path.
    Loaded loadNibAtPath(const std::filesystem::path& path, NibOwner& owner);
    /// The same for the content of a layout file, already in memory.
    Loaded loadNibFromData(std::string_view xml, NibOwner& owner);

    /// The layout most recently loaded, while it exists.
    HeadlessNib* lastLoadedNib() const;
    /// The layout most recently loaded for `owner`, while it exists.
    HeadlessNib* nibLoadedFor(const NibOwner& owner) const;

private:
    struct Remembered {
        const NibOwner* owner;
        HeadlessNib* nib;
        std::weak_ptr<const void> alive;
    };

    void forgetDestroyed();
    Loaded bind(base::Result<layout::LayoutDescription, NibLoadError> read, NibOwner& owner);

    std::optional<Remembered> last_;
    std::vector<Remembered> loaded_;
};

} // namespace tintaro::platform::headless
