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
    if (!bar_)
        return;
    // QProgressBar ignores a value outside its range instead of clamping it,
    // and skips the repaint of a change it deems too small to see, which
    // then stays unseen until something else repaints the bar.
    const int shown = std::clamp(value, bar_->minimum(), bar_->maximum());
    if (shown != bar_->value()) {
        bar_->setValue(shown);
        bar_->update();
    }
}

} // namespace tintaro::platform::qt
