#pragma once

#include <string>
#include <utility>

namespace tintaro::about {

/// Where the version check looks and where the update button leads: fixed
/// settings of the build, which a host may point elsewhere for its life
/// (the command-line tool's check-update --url).
struct UpdateSettings {
    std::string homePageURL;
    std::string updateInformationURL;
};

/// The build's own settings.
const UpdateSettings& buildUpdateSettings();

/// The settings in force: those of the UpdateSettingsInForce alive, else
/// the build's.
const UpdateSettings& updateSettings();

/// Puts settings in force for the object's life; the build's are in force
/// again once it goes. Held by the process's host, so one at a time: a
/// second while one is alive is a programming error, reported on standard
/// error before the process aborts.
class UpdateSettingsInForce {
public:
    explicit UpdateSettingsInForce(UpdateSettings settings);
    ~UpdateSettingsInForce();
    UpdateSettingsInForce(const UpdateSettingsInForce&) = delete;
    UpdateSettingsInForce& operator=(const UpdateSettingsInForce&) = delete;

    /// Puts these in force instead, for the rest of the object's life.
    void replace(UpdateSettings settings) { settings_ = std::move(settings); }

private:
    UpdateSettings settings_;
};

} // namespace tintaro::about
