#pragma once

#include "platform/qt/QtControl.h"

#include <QSlider>

namespace tintaro::platform::qt {

/// Slider over a QSlider. The value is kept as given, even outside the
/// slider's range, which only limits where the handle is drawn. Only the
/// user's moves (drag, keys, wheel: actionTriggered) send the action.
class QtSlider final : public QtControl, public Slider {
public:
    explicit QtSlider(QSlider* slider);

    void setIntValue(int32_t value) override;
    int32_t intValue() const override { return value_; }
    bool sendsActions() const override { return true; }
    bool changesInSteps() const override { return true; }

private:
    QPointer<QSlider> slider_;
    int32_t value_;
};

} // namespace tintaro::platform::qt
