#pragma once

// The headless backend: every platform service in memory, for tests, the
// command-line tool and hosts without a display.
//
// Implemented:
//   - layout loading from the bundle's .ui resource (HeadlessNibLoader)
//   - controls: text fields and labels with a field editor and completion,
//     sliders, level controls, colour wells, buttons, text views, panels,
//     the page (Headless*.h); user acts (userEdit, userMove, press, the field
//     editor's type and doCommand) send actions, writes never do
//   - sheets attached to windows, modal for them (HeadlessApplication)
//   - a workspace that records URLs (HeadlessWorkspace)
//   - a beep that is counted, and its visible flash recorded: the text
//     field whose action beeped (the field a user is in), or none
//   - a host colour panel that calls its pickers back (HeadlessColourPanel)
// One field is edited at a time on a page or sheet; leaving an edited field
// sends its action.
// Not implemented: drawing, a focus order between controls, timers.

#include "platform/Backend.h"
#include "platform/headless/HeadlessApplication.h"
#include "platform/headless/HeadlessNibLoader.h"
#include "platform/headless/HeadlessWorkspace.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tintaro::platform::headless {

/// The services of the headless backend, owned together.
class HeadlessBackend final : public Backend {
public:
    HeadlessNibLoader& nibLoader() override { return nibLoader_; }
    HeadlessApplication& application() override { return application_; }
    HeadlessWorkspace& workspace() override { return workspace_; }
    void beep() override;

    std::size_t beepCount() const { return beeps_; }
    /// For every beep, the field its flash outlined: the name of the text
    /// field whose action beeped; empty when the beep came from elsewhere.
    const std::vector<std::string>& flashedFields() const { return flashedFields_; }

private:
    HeadlessNibLoader nibLoader_;
    HeadlessApplication application_;
    HeadlessWorkspace workspace_;
    std::size_t beeps_ = 0;
    std::vector<std::string> flashedFields_;
};

} // namespace tintaro::platform::headless
