/*
 * Starts and ends sheets by handing the work to the HeadlessPanel behind the Window reference, and
 * counts how the requests went.
 */
#include "platform/headless/HeadlessApplication.h"

#include "platform/headless/HeadlessPanel.h"

namespace tintaro::platform::headless {

void HeadlessApplication::beginSheet(Window& sheet, Window* window, SheetDelegate& delegate, void* contextInfo)
{
    auto* panel = dynamic_cast<HeadlessPanel*>(&sheet);
    auto* parent = dynamic_cast<HeadlessWindow*>(window);
    // A sheet that is no panel counts as refused, just like a panel that turns the request down.
    if (panel && panel->beginAsSheet(parent, delegate, contextInfo))
        ++begun_;
    else
        ++refused_;
}

void HeadlessApplication::endSheet(Window& sheet)
{
    auto* panel = dynamic_cast<HeadlessPanel*>(&sheet);
    // A sheet that is not running leaves the count alone and its delegate uncalled.
    if (!panel || panel->sheetState() != HeadlessPanel::SheetState::Running)
        return;
    // Counted first: the delegate's callback may destroy the sheet.
    ++ended_;
    panel->endAsSheet(0);
}

HeadlessPanel* HeadlessApplication::sheetAttachedTo(const Window& window)
{
    auto* headless = dynamic_cast<const HeadlessWindow*>(&window);
    return headless ? headless->attachedSheet() : nullptr;
}

} // namespace tintaro::platform::headless
