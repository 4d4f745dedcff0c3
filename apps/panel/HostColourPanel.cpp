#include "apps/panel/HostColourPanel.h"

#include "platform/qt/ActionBinding.h"

namespace tintaro::panel {

void HostColourPanel::setColor(const platform::Colour& colour)
{
    colour_ = colour;
    if (observer_)
        observer_(colour);
    // Calls come from Qt signals, which no exception may leave.
    for (platform::ColorPicker* picker : pickers_)
        platform::qt::callGuarded("setColor:", [&] { picker->setColor(colour); });
}

} // namespace tintaro::panel
