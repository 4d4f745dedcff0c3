#pragma once

#include "platform/Application.h"

#include <cstddef>

namespace tintaro::platform::headless {

class HeadlessPanel;
class HeadlessWindow;

/// Sheets over headless windows (see HeadlessPanel for their states).
/// Only a HeadlessPanel can be a sheet. beginSheet is refused (ignored,
/// and counted) for any other sheet, for a panel that is already a sheet,
/// and for a window that already has a sheet, ended or not, until that one
/// is ordered out. A window that is not a HeadlessWindow, like a null one,
/// gets the sheet shown on its own.
class HeadlessApplication final : public Application {
public:
    void beginSheet(Window& sheet, Window* window, SheetDelegate& delegate, void* contextInfo) override;
    /// Ends a running sheet and calls its delegate; anything else is ignored.
    void endSheet(Window& sheet) override;

    /// The sheet attached to `window`, if any.
    static HeadlessPanel* sheetAttachedTo(const Window& window);

    std::size_t sheetsBegun() const { return begun_; }
    std::size_t sheetsRefused() const { return refused_; }
    std::size_t sheetsEnded() const { return ended_; }

private:
    std::size_t begun_ = 0;
    std::size_t refused_ = 0;
    std::size_t ended_ = 0;
};

} // namespace tintaro::platform::headless
