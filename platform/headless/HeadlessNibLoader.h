#pragma once

#include "platform/Nib.h"
#include "base/Result.h"
#include "platform/headless/HeadlessNib.h"
#include "platform/headless/NibLoadFailure.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tintaro::platform::headless {

/// loadNibNamed:owner: for the bundle's resource NAME of type "ui" (see
/// UiLayoutReader.h for the classes it knows). All or nothing: every
/// outlet, action and delegate is checked before the first one is bound,
/// so a failed load returns null and leaves the owner as it was. It logs
/// nothing; lastFailure() tells why.
///
/// Binding: every slot of the owner's outletSlots() gets the control of
/// its name, or is emptied when the layout has none; a control with an
/// action sends it to the owner; a text control with delegate "owner" gets
/// the owner's textFieldDelegate(). Sheets (QDialog) start hidden.
///
/// The loader remembers the layouts it made without owning them; the
/// lookups below answer null once a layout has been destroyed.
class HeadlessNibLoader final : public NibLoader {
public:
    std::unique_ptr<LoadedNib> loadNibNamed(std::string_view name, const Bundle& bundle, NibOwner& owner) override;
    /// The same for a layout file given by its path.
    std::unique_ptr<HeadlessNib> loadNibAtPath(const std::filesystem::path& path, NibOwner& owner);
    /// The same for the content of a layout file, already in memory.
    std::unique_ptr<HeadlessNib> loadNibFromData(std::string_view xml, NibOwner& owner);

    /// Why the last load failed; empty after a load that succeeded.
    std::optional<NibLoadFailure> lastFailure() const { return lastFailure_; }

    /// The layout most recently loaded, while it exists.
    HeadlessNib* lastLoadedNib() const;
    /// The layout most recently loaded for `owner`, while it exists.
    HeadlessNib* nibLoadedFor(const NibOwner& owner) const;

private:
    struct Loaded {
        const NibOwner* owner;
        HeadlessNib* nib;
        std::weak_ptr<const void> alive;
    };

    void forgetDestroyed();
    std::unique_ptr<HeadlessNib> bindRead(Result<std::unique_ptr<HeadlessNib>, NibLoadFailure> read, NibOwner& owner);

    std::optional<NibLoadFailure> lastFailure_;
    std::optional<Loaded> last_;
    std::vector<Loaded> loaded_;
};

} // namespace tintaro::platform::headless
