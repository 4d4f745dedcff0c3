/*
 * Creates a headless picker host, shows its page and returns the host, or a message when an
 * assertion fails on the way.
 */
#include "apps/cli/HostedPicker.h"

#include "platform/AssertionHandler.h"

#include <utility>

namespace tintaro::cli {

base::Result<std::unique_ptr<host::HeadlessPickerHost>, std::string> hostPicker(
    const std::filesystem::path& bundle, about::UpdateSettings updateSettings)
{
    host::HeadlessHostOptions options;
    options.bundle = bundle;
    options.updateSettings = std::move(updateSettings);
    auto hosted = std::make_unique<host::HeadlessPickerHost>(std::move(options));
    // Only assertion failures become an error text; other exceptions pass through, and the
    // unique_ptr destroys the host either way.
    try {
        hosted->provide(true);
        // The panel hands its colour over once the page is up.
        hosted->panel().setColor(hosted->panel().color());
    } catch (const platform::AssertionFailure& failure) {
        return "the picker's view could not be provided: " + failure.report().description;
    }
    return hosted;
}

} // namespace tintaro::cli
