#pragma once

#include "platform/headless/HeadlessControl.h"

namespace tintaro::platform::headless {

/// A level indicator: keeps whatever value it is given, negative ones too.
/// The range is only what a drawing would scale to.
class HeadlessLevelControl final : public LevelControl, public HeadlessControl {
public:
    explicit HeadlessLevelControl(std::string name = {}) : HeadlessControl(std::move(name)) {}

    void setIntValue(int32_t value) override { value_ = value; }
    int32_t intValue() const override { return value_; }

    void setRange(int32_t minimum, int32_t maximum)
    {
        minimum_ = minimum;
        maximum_ = maximum;
    }
    int32_t minimum() const { return minimum_; }
    int32_t maximum() const { return maximum_; }

private:
    int32_t value_ = 0;
    int32_t minimum_ = 0;
    int32_t maximum_ = 100;
};

} // namespace tintaro::platform::headless
