#pragma once

#include "platform/Application.h"

namespace tintaro::platform::qt {

/// openURL through QDesktopServices, for http and https URLs only: a page
/// to read in the user's browser, never a file or a program.
class QtWorkspace final : public Workspace {
public:
    bool openURL(const std::string& url) override;
};

} // namespace tintaro::platform::qt
