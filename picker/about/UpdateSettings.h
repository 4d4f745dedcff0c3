#pragma once

#include <string>

namespace tintaro::about {

/// Where the version check looks and where the update button leads: fixed
/// settings of the build, which a host may point elsewhere (the
/// command-line tool's check-update --url).
struct UpdateSettings {
    std::string homePageURL;
    std::string updateInformationURL;
};

/// The settings in force; the build's until a host changes them.
UpdateSettings& updateSettings();

} // namespace tintaro::about
