#pragma once

#include "platform/headless/HeadlessControl.h"
#include "platform/headless/HeadlessTextStorage.h"

namespace tintaro::platform::headless {

/// A multi-line view of styled text, read-only to the user.
class HeadlessTextView final : public TextView, public HeadlessControl {
public:
    explicit HeadlessTextView(std::string name = {}) : HeadlessControl(std::move(name)) {}

    HeadlessTextStorage& textStorage() override { return storage_; }
    std::string string() const override { return storage_.content().text; }

private:
    HeadlessTextStorage storage_;
};

} // namespace tintaro::platform::headless
