#include "platform/headless/HeadlessNibLoader.h"

#include "platform/Bundle.h"
#include "platform/headless/HeadlessPanel.h"
#include "platform/headless/HeadlessTextControl.h"
#include "platform/headless/UiLayoutReader.h"

#include <algorithm>

namespace tintaro::platform::headless {

namespace {

/// Checks the layout against the owner without changing either; the
/// control for each outlet slot, in slot order, when everything fits.
Result<std::vector<Control*>, NibLoadFailure> matchOutlets(const HeadlessNib& nib, NibOwner& owner,
    std::span<const OutletSlot> slots)
{
    for (const HeadlessNib::Entry& entry : nib.entries())
        if (!entry.action.empty() && !owner.respondsToAction(entry.action))
            return NibLoadFailure::UnknownAction;

    std::vector<Control*> matches;
    matches.reserve(slots.size());
    for (const OutletSlot& slot : slots) {
        Control* match = nullptr;
        for (const HeadlessNib::Entry& entry : nib.entries()) {
            if (entry.control->name() != slot.name)
                continue;
            if (match)
                return NibLoadFailure::DuplicateOutlet;
            match = entry.control.get();
        }
        if (!slot.outlet.fits(match))
            return NibLoadFailure::WrongKind;
        matches.push_back(match);
    }
    return matches;
}

} // namespace

std::unique_ptr<LoadedNib> HeadlessNibLoader::loadNibNamed(std::string_view name, const Bundle& bundle, NibOwner& owner)
{
    const auto path = bundle.pathForResource(name, "ui");
    if (!path) {
        lastFailure_ = NibLoadFailure::MissingFile;
        return nullptr;
    }
    return loadNibAtPath(*path, owner);
}

std::unique_ptr<HeadlessNib> HeadlessNibLoader::loadNibAtPath(const std::filesystem::path& path, NibOwner& owner)
{
    return bindRead(readUiLayoutFile(path), owner);
}

std::unique_ptr<HeadlessNib> HeadlessNibLoader::loadNibFromData(std::string_view xml, NibOwner& owner)
{
    return bindRead(readUiLayout(xml), owner);
}

std::unique_ptr<HeadlessNib> HeadlessNibLoader::bindRead(Result<std::unique_ptr<HeadlessNib>, NibLoadFailure> read,
    NibOwner& owner)
{
    forgetDestroyed();
    if (!read) {
        lastFailure_ = read.error();
        return nullptr;
    }
    std::unique_ptr<HeadlessNib> nib = std::move(read).value();

    const std::span<const OutletSlot> slots = owner.outletSlots();
    auto matches = matchOutlets(*nib, owner, slots);
    if (!matches) {
        lastFailure_ = matches.error();
        return nullptr;
    }

    // Everything fits: only now is the owner touched.
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i].outlet.bind(owner, matches.value()[i]);
    for (const HeadlessNib::Entry& entry : nib->entries()) {
        if (!entry.action.empty())
            entry.control->setTarget(&owner, entry.action);
        if (!entry.delegate.empty())
            dynamic_cast<HeadlessTextControl&>(*entry.control).setDelegate(owner.textFieldDelegate());
        if (auto* panel = dynamic_cast<HeadlessPanel*>(entry.control.get()))
            panel->orderOut();
    }

    lastFailure_.reset();
    last_ = Loaded{&owner, nib.get(), nib->liveness()};
    loaded_.push_back(*last_);
    return nib;
}

HeadlessNib* HeadlessNibLoader::lastLoadedNib() const
{
    return last_ && !last_->alive.expired() ? last_->nib : nullptr;
}

HeadlessNib* HeadlessNibLoader::nibLoadedFor(const NibOwner& owner) const
{
    for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it)
        if (it->owner == &owner)
            return it->alive.expired() ? nullptr : it->nib;
    return nullptr;
}

void HeadlessNibLoader::forgetDestroyed()
{
    std::erase_if(loaded_, [](const Loaded& entry) { return entry.alive.expired(); });
}

} // namespace tintaro::platform::headless
