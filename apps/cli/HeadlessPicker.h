#pragma once

#include "picker/Tintaro.h"
#include "base/Result.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessColorPanel.h"
#include "platform/headless/HeadlessNib.h"

#include <memory>
#include <string>
#include <string_view>

namespace tintaro::cli {

/// The picker hosted as a colour panel hosts it, without a display: the
/// headless backend chosen for the object's life, a headless colour panel,
/// and a Tintaro whose page has been provided and shown.
class HeadlessPicker {
public:
    /// Makes the picker and provides its view with the initial-request
    /// flag, as a panel does when it first shows the page: that loads the
    /// layout from the bundle and runs the version check. The error says
    /// why the view could not be provided.
    static platform::Result<std::unique_ptr<HeadlessPicker>, std::string> provide();

    /// Tears the picker down, then gives the backend up.
    ~HeadlessPicker();
    HeadlessPicker(const HeadlessPicker&) = delete;
    HeadlessPicker& operator=(const HeadlessPicker&) = delete;

    Tintaro& picker() { return *picker_; }

    /// The control of the loaded layout named `name`, if it is a T.
    template <class T>
    T* find(std::string_view name)
    {
        platform::headless::HeadlessNib* nib = backend_.nibLoader().nibLoadedFor(*picker_);
        return nib ? nib->template find<T>(name) : nullptr;
    }

private:
    HeadlessPicker();

    platform::headless::HeadlessBackend backend_;
    platform::headless::HeadlessColorPanel panel_;
    std::unique_ptr<Tintaro> picker_;
};

} // namespace tintaro::cli
