/*
 * Takes a panel through its run as a sheet, keeping the pointers between sheet and window in step.
 * beginAsSheet links the two, endAsSheet only changes the state and tells the delegate, and
 * orderOut or destruction removes the link. A sheet that has ended therefore still occupies its
 * window until it is ordered out.
 */
#include "platform/headless/HeadlessPanel.h"

#include "platform/Application.h"

namespace tintaro::platform::headless {

HeadlessPanel::~HeadlessPanel()
{
    detachFromParent();
}

void HeadlessPanel::orderOut()
{
    HeadlessWindow::orderOut();
    detachFromParent();
    state_ = SheetState::None;
    delegate_ = nullptr;
    contextInfo_ = nullptr;
}

bool HeadlessPanel::beginAsSheet(HeadlessWindow* window, SheetDelegate& delegate, void* contextInfo)
{
    if (state_ != SheetState::None || window == this)
        return false;
    if (window && window->sheet_)
        return false;
    state_ = SheetState::Running;
    delegate_ = &delegate;
    contextInfo_ = contextInfo;
    parent_ = window;
    if (window)
        window->sheet_ = this;
    orderFront();
    return true;
}

bool HeadlessPanel::endAsSheet(int32_t returnCode)
{
    if (state_ != SheetState::Running)
        return false;
    // Set before the call, so a second endAsSheet from inside the delegate is refused.
    state_ = SheetState::Ended;
    // The delegate usually orders the sheet out, so nothing of it is read afterwards.
    delegate_->sheetDidEnd(*this, returnCode, contextInfo_);
    return true;
}

void HeadlessPanel::detachFromParent()
{
    if (parent_ && parent_->sheet_ == this)
        parent_->sheet_ = nullptr;
    parent_ = nullptr;
}

} // namespace tintaro::platform::headless
