#pragma once

#include "platform/headless/HeadlessControl.h"

namespace tintaro::platform::headless {

class HeadlessPanel;
class HeadlessView;

/// A window: the host panel's window, or (as HeadlessPanel) a sheet.
/// It holds at most one content view and at most one sheet; while a sheet
/// is attached the window takes no input. Links to the view and the sheet
/// are cut from whichever side goes first, so none can dangle.
class HeadlessWindow : public Window, public HeadlessControl {
public:
    explicit HeadlessWindow(std::string name = {}) : HeadlessControl(std::move(name)) {}
    ~HeadlessWindow() override;

    void orderOut() override { visible_ = false; }
    bool isVisible() const override { return visible_; }
    /// makeKeyAndOrderFront: puts the window on the screen.
    void orderFront() { visible_ = true; }

    /// Makes `view` the window's content, taking it from any window it was
    /// in; null leaves the window empty.
    void setContentView(HeadlessView* view);
    HeadlessView* contentView() const { return contentView_; }

    /// The sheet attached to the window, from beginSheet until it is ordered out.
    HeadlessPanel* attachedSheet() const { return sheet_; }

    /// False while a sheet is modal for the window.
    bool acceptsInput() const override;

private:
    friend class HeadlessPanel;
    friend class HeadlessView;

    bool visible_ = false;
    HeadlessView* contentView_ = nullptr;
    HeadlessPanel* sheet_ = nullptr;
};

} // namespace tintaro::platform::headless
