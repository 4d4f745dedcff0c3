#pragma once

#include "platform/Application.h"
#include "platform/Nib.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tintaro::platform::qt {

class QtLoadedNib;

/// loadNibNamed:owner: for the bundle's resource NAME of type "ui", a Qt
/// Designer layout, made into widgets by QUiLoader.
///
/// Classes give the control kinds (QLineEdit and QLabel: text; QSlider;
/// QProgressBar: level; ColorWell; QPushButton and QToolButton: button;
/// QTextBrowser and QTextEdit: text view; QDialog: window, hidden; the
/// root: the view; anything else is structure). Object names fill the
/// owner's outlets, the dynamic property "action" names the selector a
/// control sends, and "delegate" = "owner" gives a line edit the owner's
/// text field delegate and a field editor.
///
/// All or nothing: everything is checked before the owner's first outlet is
/// bound, so a failed load returns null, leaves the owner as it was and
/// deletes every widget it made; lastError() says why.
class QtNibLoader final : public NibLoader {
public:
    explicit QtNibLoader(Workspace& workspace) : workspace_(workspace) {}

    std::unique_ptr<LoadedNib> loadNibNamed(std::string_view name, const Bundle& bundle, NibOwner& owner) override;
    /// The same for a layout file given by its path.
    std::unique_ptr<QtLoadedNib> loadNibAtPath(const std::filesystem::path& path, NibOwner& owner);

    /// Why the last load failed; empty after a load that succeeded.
    const std::string& lastError() const { return lastError_; }

private:
    std::unique_ptr<QtLoadedNib> fail(std::string reason);

    Workspace& workspace_;
    std::string lastError_;
};

} // namespace tintaro::platform::qt
