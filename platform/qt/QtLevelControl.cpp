#include "platform/qt/QtLevelControl.h"

#include <algorithm>

namespace tintaro::platform::qt {

QtLevelControl::QtLevelControl(QProgressBar* bar)
    : QtControl(bar), bar_(bar), value_(std::max(bar->value(), bar->minimum()))
{
}

void QtLevelControl::setIntValue(int32_t value)
{
    value_ = value;
    // QProgressBar ignores a value outside its range instead of clamping it.
    if (bar_)
        bar_->setValue(std::clamp(value, bar_->minimum(), bar_->maximum()));
}

} // namespace tintaro::platform::qt
