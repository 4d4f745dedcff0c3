/*
 * Keeps the two-way link between a window and its page in step, and refuses input while a sheet is
 * attached.
 */
#include "platform/headless/HeadlessWindow.h"

#include "platform/headless/HeadlessPanel.h"
#include "platform/headless/HeadlessView.h"

namespace tintaro::platform::headless {

HeadlessWindow::~HeadlessWindow()
{
    setContentView(nullptr);
    // A sheet outliving its window is left hidden on its own.
    if (sheet_)
        sheet_->orderOut();
}

void HeadlessWindow::setContentView(HeadlessView* view)
{
    if (view == contentView_)
        return;
    if (contentView_)
        contentView_->window_ = nullptr;
    contentView_ = view;
    if (!view)
        return;
    // The view's former window lets go of it too, so that two windows never name one view.
    if (view->window_)
        view->window_->contentView_ = nullptr;
    view->window_ = this;
}

bool HeadlessWindow::acceptsInput() const
{
    return sheet_ == nullptr && HeadlessControl::acceptsInput();
}

} // namespace tintaro::platform::headless
