#pragma once

#include "platform/Nib.h"
#include "platform/headless/HeadlessControl.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::platform::headless {

class HeadlessView;

/// The controls of a loaded layout, in the layout's order, each with the
/// connections the layout asks for. Destroying it destroys every control.
class HeadlessNib final : public LoadedNib {
public:
    /// One control and what the layout connects it to.
    struct Entry {
        std::unique_ptr<HeadlessControl> control;
        std::string action;           // empty: sends nothing
        std::string delegate;         // empty: no delegate; "owner": the owner's
    };

    HeadlessNib() = default;
    ~HeadlessNib() override;
    HeadlessNib(const HeadlessNib&) = delete;
    HeadlessNib& operator=(const HeadlessNib&) = delete;

    /// The first control named `name`, if it is a T.
    template <class T>
    T* find(std::string_view name) const
    {
        for (const Entry& entry : entries_)
            if (entry.control->name() == name)
                return dynamic_cast<T*>(entry.control.get());
        return nullptr;
    }

    /// The layout's top widget, the page.
    HeadlessView* rootView() const { return root_; }
    std::span<const Entry> entries() const { return entries_; }

    /// Adds a control; the first view added becomes the root.
    HeadlessControl& add(Entry entry);

    /// Expires when the nib is destroyed, so that a registry of nibs can
    /// tell a live one from a gone one.
    std::weak_ptr<const void> liveness() const { return alive_; }

private:
    std::vector<Entry> entries_;
    HeadlessView* root_ = nullptr;
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

} // namespace tintaro::platform::headless
