#include "platform/headless/HeadlessBackend.h"

#include "platform/headless/HeadlessTextControl.h"

namespace tintaro::platform::headless {

void HeadlessBackend::beep()
{
    ++beeps_;
    // As the Qt backend outlines the focused field, this one notes the
    // field the user was in: the text field whose action beeped.
    const auto* field = dynamic_cast<const HeadlessTextControl*>(HeadlessControl::sendingAction());
    flashedFields_.push_back(field ? field->name() : std::string());
}

} // namespace tintaro::platform::headless
