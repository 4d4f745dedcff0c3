/*
 * Relays each colour to the added pickers, which are held as bare pointers and matched by address,
 * and shows a page in the window.
 */
#include "platform/headless/HeadlessColourPanel.h"

#include "platform/headless/HeadlessView.h"

#include <algorithm>

namespace tintaro::platform::headless {

void HeadlessColourPanel::setColor(const Colour& colour)
{
    colour_ = colour;
    received_.push_back(colour);
    // One colour enters per call, so dropping one holds the limit.
    if (received_.size() > receivedColoursKept)
        received_.pop_front();
    // A picker may add or remove pickers while it is called.
    const std::vector<ColorPicker*> pickers = pickers_;
    // A picker removed by an earlier one's call is skipped; one added meanwhile first hears the
    // next colour.
    for (ColorPicker* picker : pickers)
        if (std::find(pickers_.begin(), pickers_.end(), picker) != pickers_.end())
            picker->setColor(colour);
}

void HeadlessColourPanel::addPicker(ColorPicker& picker)
{
    if (std::find(pickers_.begin(), pickers_.end(), &picker) == pickers_.end())
        pickers_.push_back(&picker);
}

void HeadlessColourPanel::removePicker(ColorPicker& picker)
{
    std::erase(pickers_, &picker);
}

bool HeadlessColourPanel::showView(View& view)
{
    // Null for another backend's page, which leaves the window untouched.
    auto* page = dynamic_cast<HeadlessView*>(&view);
    if (!page)
        return false;
    window_.setContentView(page);
    window_.orderFront();
    return true;
}

} // namespace tintaro::platform::headless
