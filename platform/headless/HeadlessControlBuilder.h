#pragma once

#include "platform/headless/HeadlessNib.h"
#include "platform/layout/LayoutBinder.h"

#include <memory>
#include <vector>

namespace tintaro::platform::headless {

/// Makes headless controls from a checked layout:
///   the page -> HeadlessView; QLineEdit -> HeadlessTextControl, editable
///   unless readOnly or disabled; QLabel -> HeadlessTextControl, not
///   editable; QSlider -> HeadlessSlider and QProgressBar ->
///   HeadlessLevelControl (minimum, maximum, value); ColorWell ->
///   HeadlessColourWell; QPushButton, QToolButton -> HeadlessButton (text as
///   title, enabled); QTextBrowser, QTextEdit -> HeadlessTextView
///   (plainText); QDialog -> HeadlessPanel, hidden. Structure makes nothing.
/// Each control sits on the nearest page or sheet it lies in.
class HeadlessControlBuilder final : public layout::ControlBuilder {
public:
    std::optional<NibLoadError> build(const layout::LayoutDescription& layout) override;
    Control* control(std::size_t index) const override;
    void connectAction(std::size_t index, ActionTarget& target, const std::string& selector) override;
    void connectDelegate(std::size_t index, TextFieldDelegate* delegate) override;

    /// What it made; the builder is empty afterwards.
    std::unique_ptr<HeadlessNib> take() { return std::move(nib_); }

private:
    std::unique_ptr<HeadlessNib> nib_;
    std::vector<HeadlessControl*> controls_; // by widget index; null for structure
};

} // namespace tintaro::platform::headless
