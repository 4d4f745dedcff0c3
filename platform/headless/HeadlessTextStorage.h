#pragma once

#include "platform/Controls.h"

namespace tintaro::platform::headless {

/// The styled content of a headless text view: a copy of what it was given.
class HeadlessTextStorage final : public TextStorage {
public:
    /// An absent text empties the storage.
    void setAttributedString(const StyledText* text) override { text_ = text ? *text : StyledText{}; }
    StyledText attributedString() const override { return text_; }
    const StyledText& content() const { return text_; }

private:
    StyledText text_;
};

} // namespace tintaro::platform::headless
