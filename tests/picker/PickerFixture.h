#pragma once

// A headless host for one Tintaro picker: the headless backend, a colour
// panel that calls the picker back, and the update information URL routed
// to a loopback server of the test's own.

#include "tests/support/LoopbackServer.h"
#include "TestBundle.h"
#include "picker/Tintaro.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessButton.h"
#include "platform/headless/HeadlessColorPanel.h"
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
std::string updateHostAndPort();

/// An update information file whose CFBundleVersion is `version`.
std::string updateInformation(const std::string& version);

class PickerFixture : public ::testing::Test {
protected:
    PickerFixture();
    ~PickerFixture() override;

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
    headless::HeadlessBackend backend;
    headless::HeadlessColorPanel panel;
    std::unique_ptr<Tintaro> picker;
};

} // namespace tintaro::testing
