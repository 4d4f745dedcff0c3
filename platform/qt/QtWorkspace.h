#pragma once

#include "platform/Application.h"

#include <QUrl>

#include <functional>

namespace tintaro::platform::qt {

/// openURL through QDesktopServices, for http and https URLs only: a page
/// to read in the user's browser, never a file or a program. When no
/// browser can be started, a message over the active window says so and
/// shows the address, selectable, to open by hand.
class QtWorkspace final : public Workspace {
public:
    /// How a page is handed to the desktop; true when something took it.
    using Opener = std::function<bool(const QUrl&)>;

    QtWorkspace();
    /// With another way of handing pages over (the tests').
    explicit QtWorkspace(Opener opener);

    bool openURL(const std::string& url) override;

private:
    Opener opener_;
};

} // namespace tintaro::platform::qt
