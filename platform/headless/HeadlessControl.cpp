#include "platform/headless/HeadlessControl.h"

#include "platform/Nib.h"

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

bool HeadlessControl::sendAction()
{
    if (!target_ || action_.empty())
        return false;
    target_->performAction(action_, *this);
    return true;
}

} // namespace tintaro::platform::headless
