/*
 * Turns a click into the button's action, and reports it taken even when sendAction() finds
 * nothing to send.
 */
#include "platform/headless/HeadlessButton.h"

namespace tintaro::platform::headless {

bool HeadlessButton::press()
{
    if (!enabled_ || !acceptsInput())
        return false;
    sendAction();
    return true;
}

} // namespace tintaro::platform::headless
