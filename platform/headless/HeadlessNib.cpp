#include "platform/headless/HeadlessNib.h"

#include "platform/headless/HeadlessView.h"

namespace tintaro::platform::headless {

HeadlessNib::~HeadlessNib()
{
    // Children before their page and sheet, the reverse of the layout's order.
    while (!entries_.empty())
        entries_.pop_back();
}

HeadlessControl& HeadlessNib::add(Entry entry)
{
    HeadlessControl& control = *entry.control;
    if (!root_)
        root_ = dynamic_cast<HeadlessView*>(&control);
    entries_.push_back(std::move(entry));
    return control;
}

} // namespace tintaro::platform::headless
