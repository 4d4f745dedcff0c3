#pragma once

#include "platform/headless/HeadlessWindow.h"

#include <cstdint>

namespace tintaro::platform {
class SheetDelegate;
}

namespace tintaro::platform::headless {

/// A panel that can be shown as a sheet, as the about sheet is.
///   hidden --beginAsSheet--> running (visible, its window modal)
///   running --endAsSheet--> ended (still visible and modal; delegate told)
///   running or ended --orderOut--> hidden (the window takes input again)
/// A new panel is hidden and attached to nothing.
class HeadlessPanel final : public HeadlessWindow {
public:
    enum class SheetState { None, Running, Ended };

    explicit HeadlessPanel(std::string name = {}) : HeadlessWindow(std::move(name)) {}
    ~HeadlessPanel() override;

    /// Hides the panel and, for a sheet, detaches it from its window.
    void orderOut() override;

    SheetState sheetState() const { return state_; }
    /// The window the sheet is attached to; null for a sheet shown on its
    /// own and for a panel that is no sheet.
    HeadlessWindow* sheetParent() const { return parent_; }

    /// Shows the panel as a sheet on `window` (or on its own when null).
    /// Refused (false, nothing changes) when the panel is already a sheet,
    /// when `window` already has one, or when `window` is the panel itself.
    /// The delegate must outlive the sheet's run.
    bool beginAsSheet(HeadlessWindow* window, SheetDelegate& delegate, void* contextInfo);

    /// Ends a running sheet: it stays on the screen, and the delegate's
    /// sheetDidEnd is called with return code 0 and the context. False (and
    /// no call) for a panel that is no running sheet.
    bool endAsSheet(int32_t returnCode = 0);

private:
    void detachFromParent();

    SheetState state_ = SheetState::None;
    HeadlessWindow* parent_ = nullptr;
    SheetDelegate* delegate_ = nullptr;
    void* contextInfo_ = nullptr;
};

} // namespace tintaro::platform::headless
