#pragma once

#include "picker/Tintaro.h"
#include "picker/about/UpdateSettings.h"
#include "platform/Host.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessColourPanel.h"
#include "platform/headless/HeadlessNib.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::host {

/// What a headless host puts in force for its life.
struct HeadlessHostOptions {
    /// The bundle the Tintaro class finds. The picker is linked into the
    /// host, so it cannot find its bundle from its code's location.
    std::filesystem::path bundle = {};
    /// CURLOPT_CONNECT_TO entries for the version check's fetch.
    std::vector<std::string> connectTo = {};
    /// Null: the default handler, which throws AssertionFailure.
    platform::AssertionHandler* assertionHandler = nullptr;
    about::UpdateSettings updateSettings = about::buildUpdateSettings();
};

/// A Tintaro picker hosted as a colour panel hosts it, without a display:
/// the one host of the command-line tool, the tests and the fuzzers.
///
/// It owns, set up in this order and torn down in the reverse:
///   1. the update settings in force (where the version check looks);
///   2. the headless backend;
///   3. the process's platform::Host, which puts in force the bundle
///      registered for the Tintaro class, the fetch routing, the assertion
///      handler and the backend;
///   4. a headless colour panel;
///   5. a Tintaro picker, added to the panel (made with the host, and
///      remade at will).
/// So the picker goes before the panel it calls, and both before the state
/// they read. One host at a time: a second while one is alive is a
/// programming error, reported on standard error before the process aborts.
class HeadlessPickerHost {
public:
    explicit HeadlessPickerHost(HeadlessHostOptions options);
    ~HeadlessPickerHost();
    HeadlessPickerHost(const HeadlessPickerHost&) = delete;
    HeadlessPickerHost& operator=(const HeadlessPickerHost&) = delete;

    platform::headless::HeadlessBackend& backend() { return backend_; }
    platform::headless::HeadlessColourPanel& panel() { return panel_; }
    /// What the host keeps in force, for changes during its life (another
    /// bundle for the class, other routing, another handler).
    platform::Host& platformHost() { return platformHost_; }
    /// Puts other update settings in force for the rest of the host's life.
    void useUpdateSettings(about::UpdateSettings settings) { updateSettings_.replace(std::move(settings)); }

    /// The picker; calling it while there is none is a programming error.
    Tintaro& picker();
    bool hasPicker() const { return picker_ != nullptr; }
    /// Removes the picker from the panel and destroys it.
    void destroyPicker();
    /// Makes a new picker in place of the one destroyed, and adds it to the
    /// panel.
    Tintaro& makePicker();

    /// Provides the picker's view and shows it in the panel's window, as a
    /// panel does when it shows the page. A failed check of the picker's
    /// throws, as the assertion handler does.
    platform::View& provide(bool initialRequest = true);

    /// The control of the picker's loaded layout named `name`, if it is a T.
    template <class T>
    T* find(std::string_view name)
    {
        platform::headless::HeadlessNib* nib = picker_ ? backend_.nibLoader().nibLoadedFor(*picker_) : nullptr;
        return nib ? nib->template find<T>(name) : nullptr;
    }

private:
    about::UpdateSettingsInForce updateSettings_;
    platform::headless::HeadlessBackend backend_;
    platform::Host platformHost_;
    platform::headless::HeadlessColourPanel panel_;
    std::unique_ptr<Tintaro> picker_;
};

/// "HOST:PORT" of the update information URL of `settings`, as a
/// CURLOPT_CONNECT_TO entry names it; empty when the URL has no host.
std::string updateHostAndPort(const about::UpdateSettings& settings = about::updateSettings());

} // namespace tintaro::host
