#pragma once

// The headless host of one Tintaro picker, its update information URL
// routed to a loopback server of the test's own.

#include "tests/support/LoopbackServer.h"
#include "TestBundle.h"
#include "host/HeadlessPickerHost.h"
#include "picker/Tintaro.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessButton.h"
#include "platform/headless/HeadlessColourPanel.h"
#include "platform/headless/HeadlessColourWell.h"
#include "platform/headless/HeadlessFieldEditor.h"
#include "platform/headless/HeadlessLevelControl.h"
#include "platform/headless/HeadlessNib.h"
#include "platform/headless/HeadlessPanel.h"
#include "platform/headless/HeadlessSlider.h"
#include "platform/headless/HeadlessTextControl.h"
#include "platform/headless/HeadlessTextView.h"
#include "platform/headless/HeadlessView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace tintaro::testing {

namespace headless = platform::headless;

/// "HOST:PORT" of the update information URL in force.
using host::updateHostAndPort;

/// An update information file whose CFBundleVersion is `version`.
std::string updateInformation(const std::string& version);

/// The host's picker, reached as a pointer is: picker->setColor(...).
class HostedPicker {
public:
    explicit HostedPicker(host::HeadlessPickerHost& host) : host_(host) {}
    Tintaro* operator->() const { return &host_.picker(); }
    Tintaro& operator*() const { return host_.picker(); }
    Tintaro* get() const { return &host_.picker(); }

private:
    host::HeadlessPickerHost& host_;
};

class PickerFixture : public ::testing::Test {
protected:
    PickerFixture();

    /// Provides the view and shows it in the panel's window.
    platform::View& provide(bool initialRequest = true);
    /// The layout loaded for the picker (after a provision).
    headless::HeadlessNib& nib();

    template <class T>
    T& control(std::string_view name)
    {
        T* found = nib().find<T>(name);
        if (!found)
            throw std::runtime_error("no control " + std::string(name));
        return *found;
    }
    headless::HeadlessTextControl& text(std::string_view name) { return control<headless::HeadlessTextControl>(name); }
    headless::HeadlessSlider& slider(std::string_view name) { return control<headless::HeadlessSlider>(name); }
    headless::HeadlessButton& button(std::string_view name) { return control<headless::HeadlessButton>(name); }

    /// The colour the panel was last given.
    platform::Colour lastReceived() const;
    /// Expects the sliders, the component fields and the colour text field
    /// to show these components.
    void expectComponentsShown(int32_t red, int32_t green, int32_t blue);

    testsupport::LoopbackServer server;
    tintaro::host::HeadlessPickerHost host;
    headless::HeadlessBackend& backend = host.backend();
    headless::HeadlessColourPanel& panel = host.panel();
    HostedPicker picker{host};
};

} // namespace tintaro::testing
