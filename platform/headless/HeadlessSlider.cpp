/*
 * Puts the range in order and clamps a user's move into it before the action is sent: moving to
 * 120 in a range of 0 to 99 stores 99.
 */
#include "platform/headless/HeadlessSlider.h"

#include <algorithm>

namespace tintaro::platform::headless {

void HeadlessSlider::setRange(int32_t minimum, int32_t maximum)
{
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
}

bool HeadlessSlider::userMove(int32_t value)
{
    if (!acceptsInput())
        return false;
    value_ = std::clamp(value, minimum_, maximum_);
    sendAction();
    return true;
}

} // namespace tintaro::platform::headless
