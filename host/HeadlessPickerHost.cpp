/*
 * Assembles the platform state, a panel and a picker, and controls when the picker exists. The
 * constructor puts the settings and platform setup in force before making the picker, whose
 * pointer then decides which calls are allowed: using an absent picker or making a second one
 * aborts. Providing a view goes through that same check and hands the result to the panel. A
 * separate helper derives a host and port from the update URL.
 */
#include "host/HeadlessPickerHost.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tintaro::host {

namespace {

// Moves the routing and bundle out of `options`, so those two fields are spent afterwards; the
// backend is only pointed to and must outlive the setup's user.
platform::HostSetup platformSetup(HeadlessHostOptions& options, platform::Backend& backend)
{
    platform::HostSetup setup;
    setup.backend = &backend;
    setup.assertionHandler = options.assertionHandler;
    setup.connectTo = std::move(options.connectTo);
    if (!options.bundle.empty())
        setup.bundleClasses.push_back({"Tintaro", std::move(options.bundle)});
    return setup;
}

[[noreturn]] void misuse(const char* what)
{
    std::fprintf(stderr, "tintaro: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

} // namespace

HeadlessPickerHost::HeadlessPickerHost(HeadlessHostOptions options)
    : updateSettings_(std::move(options.updateSettings)), platformHost_(platformSetup(options, backend_))
{
    makePicker();
}

HeadlessPickerHost::~HeadlessPickerHost()
{
    // Member destruction alone would free the picker without first removing it from the panel.
    if (picker_)
        destroyPicker();
}

Tintaro& HeadlessPickerHost::picker()
{
    if (!picker_)
        misuse("HeadlessPickerHost::picker() was called after the picker was destroyed");
    return *picker_;
}

void HeadlessPickerHost::destroyPicker()
{
    if (!picker_)
        return;
    // The panel needs a live reference, so removal comes before the reset.
    panel_.removePicker(*picker_);
    picker_.reset();
}

Tintaro& HeadlessPickerHost::makePicker()
{
    if (picker_)
        misuse("HeadlessPickerHost::makePicker() was called while the host has a picker");
    picker_ = std::make_unique<Tintaro>(0, panel_);
    panel_.addPicker(*picker_);
    return *picker_;
}

platform::View& HeadlessPickerHost::provide(bool initialRequest)
{
    // If this throws, the panel is not given a new view.
    platform::View& view = picker().provideNewView(initialRequest);
    panel_.showView(view);
    return view;
}

std::string updateHostAndPort(const about::UpdateSettings& settings)
{
    // "http://HOST[:PORT]/..." or "https://..."
    const std::string& url = settings.updateInformationURL;
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return {};
    const std::size_t start = scheme + 3;
    std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    if (authority.empty())
        return {};
    // A port follows the last colon, unless that colon is inside "[v6]".
    if (authority.rfind(':') == std::string::npos || authority.back() == ']')
        authority += url.starts_with("https://") ? ":443" : ":80";
    return authority;
}

} // namespace tintaro::host
