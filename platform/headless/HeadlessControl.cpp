/*
 * Sends a control's action to its target and records which control is sending while the call
 * lasts. Whether input is accepted is asked of the container; a control without one accepts it.
 */
#include "platform/headless/HeadlessControl.h"

#include "platform/Nib.h"

#include <utility>

namespace tintaro::platform::headless {

void HeadlessControl::setTarget(ActionTarget* target, std::string action)
{
    target_ = target;
    action_ = std::move(action);
}

bool HeadlessControl::acceptsInput() const
{
    return container_ ? container_->acceptsInput() : true;
}

thread_local const HeadlessControl* HeadlessControl::sending_ = nullptr;

bool HeadlessControl::sendAction()
{
    if (!target_ || action_.empty())
        return false;
    // The destructor puts the outer sender back even if the action throws. When A's action makes B
    // send, sending_ goes A, B, A, null.
    struct Sending {
        explicit Sending(const HeadlessControl* control) : outer(std::exchange(sending_, control)) {}
        ~Sending() { sending_ = outer; }
        const HeadlessControl* outer;
    } sending(this);
    target_->performAction(action_, *this);
    return true;
}

} // namespace tintaro::platform::headless
