/*
 * Sets up a backend, a panel and a picker in that order, shows the picker's view, and undoes it
 * all in reverse when destroyed.
 */
#include "apps/cli/HeadlessPicker.h"

#include "platform/AssertionHandler.h"
#include "platform/Backend.h"

namespace tintaro::cli {

HeadlessPicker::HeadlessPicker()
{
    platform::setBackend(&backend_);
    picker_ = std::make_unique<Tintaro>(0, panel_);
    panel_.addPicker(*picker_);
}

HeadlessPicker::~HeadlessPicker()
{
    // The backend stays set while the picker's destructor runs. Afterwards it becomes null, not an
    // earlier backend, so two of these objects must not overlap.
    panel_.removePicker(*picker_);
    picker_.reset();
    platform::setBackend(nullptr);
}

platform::Result<std::unique_ptr<HeadlessPicker>, std::string> HeadlessPicker::provide()
{
    std::unique_ptr<HeadlessPicker> host(new HeadlessPicker());
    try {
        platform::View& view = host->picker_->provideNewView(true);
        host->panel_.showView(view);
        // The panel hands its colour over once the page is up.
        host->panel_.setColor(host->panel_.color());
    } catch (const platform::AssertionFailure& failure) {
        return "the picker's view could not be provided: " + failure.report().description;
    }
    return host;
}

} // namespace tintaro::cli
