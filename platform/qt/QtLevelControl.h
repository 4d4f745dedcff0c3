#pragma once

#include "platform/qt/QtControl.h"

#include <QProgressBar>

namespace tintaro::platform::qt {

/// LevelControl over a QProgressBar: keeps whatever value it is given,
/// negative ones included, and shows it clamped to the bar's range.
class QtLevelControl final : public QtControl, public LevelControl {
public:
    explicit QtLevelControl(QProgressBar* bar);

    void setIntValue(int32_t value) override;
    int32_t intValue() const override { return value_; }

private:
    QPointer<QProgressBar> bar_;
    int32_t value_;
};

} // namespace tintaro::platform::qt
