#pragma once

#include "platform/headless/HeadlessControl.h"

namespace tintaro::platform::headless {

/// A slider. Writes keep any value; the user can only move it within its range.
class HeadlessSlider final : public Slider, public HeadlessControl {
public:
    explicit HeadlessSlider(std::string name = {}) : HeadlessControl(std::move(name)) {}

    void setIntValue(int32_t value) override { value_ = value; }
    int32_t intValue() const override { return value_; }

    /// The range the user can reach; a reversed range is put in order.
    void setRange(int32_t minimum, int32_t maximum);
    int32_t minimum() const { return minimum_; }
    int32_t maximum() const { return maximum_; }

    /// The user moves the knob to `value` (held to the range) and lets go:
    /// the slider takes it and sends its action. False when the user cannot
    /// reach the slider.
    bool userMove(int32_t value);

private:
    int32_t value_ = 0;
    // A new slider's range, as in the toolkit the layout comes from.
    int32_t minimum_ = 0;
    int32_t maximum_ = 99;
};

} // namespace tintaro::platform::headless
