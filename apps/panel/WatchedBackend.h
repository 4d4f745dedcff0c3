#pragma once

#include "platform/Backend.h"

#include <optional>
#include <string>
#include <string_view>

namespace tintaro::panel {

/// The backend the panel hands its pickers: another backend, whose layout
/// loads it passes on and watches. A picker reports only that its layout did
/// not load; the page it leaves unavailable asks here why.
class WatchedBackend final : public platform::Backend, private platform::NibLoader {
public:
    explicit WatchedBackend(platform::Backend& backend) : backend_(backend) {}

    platform::NibLoader& nibLoader() override { return *this; }
    platform::Application& application() override { return backend_.application(); }
    platform::Workspace& workspace() override { return backend_.workspace(); }
    void beep() override { backend_.beep(); }

    /// Why a load through this backend failed since the last call: the
    /// error's message, then empty until another load fails.
    std::string takeLayoutFailure();

private:
    platform::NibLoadResult loadNibNamed(
        std::string_view name, const platform::Bundle& bundle, platform::NibOwner& owner) override;

    platform::Backend& backend_;
    std::optional<platform::NibLoadError> failure_;
};

} // namespace tintaro::panel
