/*
 * Ties a page to its window: destroying the page empties the window, and input follows the window
 * when there is one.
 */
#include "platform/headless/HeadlessView.h"

#include "platform/headless/HeadlessWindow.h"

namespace tintaro::platform::headless {

HeadlessView::~HeadlessView()
{
    if (window_)
        window_->setContentView(nullptr);
}

Window* HeadlessView::window() const
{
    return window_;
}

bool HeadlessView::acceptsInput() const
{
    return window_ ? window_->acceptsInput() : true;
}

} // namespace tintaro::platform::headless
