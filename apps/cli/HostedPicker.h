#pragma once

#include "base/Result.h"
#include "host/HeadlessPickerHost.h"
#include "picker/about/UpdateSettings.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tintaro::cli {

/// The picker of `bundle` on the headless host, its page shown as a colour
/// panel first shows it: the view provided with the initial-request flag
/// (which loads the layout from the bundle and runs the version check with
/// `updateSettings`), then the panel's colour handed over. The error says
/// why the view could not be provided.
base::Result<std::unique_ptr<host::HeadlessPickerHost>, std::string> hostPicker(
    const std::filesystem::path& bundle, about::UpdateSettings updateSettings);

} // namespace tintaro::cli
