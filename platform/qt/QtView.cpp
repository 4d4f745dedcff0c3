#include "platform/qt/QtView.h"

namespace tintaro::platform::qt {

Window* QtView::window() const
{
    QWidget* page = widget();
    if (!page || (!page->parentWidget() && !page->isVisible()))
        return nullptr;
    QWidget* topLevel = page->window();
    // The adapter follows the page when the host moves it to another window.
    if (!window_ || window_->widget() != topLevel)
        window_ = std::make_unique<QtWindow>(topLevel);
    return window_.get();
}

} // namespace tintaro::platform::qt
