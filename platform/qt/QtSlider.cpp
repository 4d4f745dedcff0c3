#include "platform/qt/QtSlider.h"

#include <QSignalBlocker>

#include <algorithm>

namespace tintaro::platform::qt {

QtSlider::QtSlider(QSlider* slider) : QtControl(slider), slider_(slider), value_(slider->value())
{
    connect(slider, &QAbstractSlider::actionTriggered, this, [this] {
        // Inside this signal the new value is the slider position; value() is still the old one.
        if (slider_)
            value_ = slider_->sliderPosition();
        sendAction();
    });
}

void QtSlider::setIntValue(int32_t value)
{
    value_ = value;
    if (!slider_)
        return;
    const QSignalBlocker blocker(slider_);
    slider_->setValue(std::clamp(value, slider_->minimum(), slider_->maximum()));
}

} // namespace tintaro::platform::qt
