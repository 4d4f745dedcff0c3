/*
 * Answers which home page and update location apply at the moment. A live UpdateSettingsInForce
 * puts a pointer to its own settings into one process-wide variable, and updateSettings falls back
 * to the build's static settings while that pointer is null.
 */
#include "picker/about/UpdateSettings.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tintaro::about {

namespace {

const UpdateSettings* inForce = nullptr;

} // namespace

const UpdateSettings& buildUpdateSettings()
{
    static const UpdateSettings settings{TINTARO_HOME_PAGE_URL, TINTARO_UPDATE_URL};
    return settings;
}

const UpdateSettings& updateSettings()
{
    return inForce ? *inForce : buildUpdateSettings();
}

UpdateSettingsInForce::UpdateSettingsInForce(UpdateSettings settings) : settings_(std::move(settings))
{
    // Two would each restore the build's settings under the other.
    if (inForce) {
        std::fprintf(stderr, "tintaro: update settings were put in force while others are; "
                             "a process has one host at a time\n");
        std::fflush(stderr);
        std::abort();
    }
    // Points at the member itself, so replace() shows through without registering again.
    inForce = &settings_;
}

UpdateSettingsInForce::~UpdateSettingsInForce()
{
    inForce = nullptr;
}

} // namespace tintaro::about
