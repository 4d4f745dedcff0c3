#pragma once

#include "platform/Application.h"

#include <string>
#include <vector>

namespace tintaro::platform::headless {

/// A workspace that opens nothing: it records each URL it is asked to open.
class HeadlessWorkspace final : public Workspace {
public:
    /// Records the URL; an empty one is refused.
    bool openURL(const std::string& url) override;
    const std::vector<std::string>& openedURLs() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

} // namespace tintaro::platform::headless
