/*
 * Loads a layout by resource name, path or content, and remembers which nib was made for which
 * owner. Each way in ends in bind, which makes and binds the controls and records the nib only on
 * success. A record pairs a plain pointer with a weak one, and the lookups hand out the plain
 * pointer only while the weak one has not expired.
 */
#include "platform/headless/HeadlessNibLoader.h"

#include "platform/Bundle.h"
#include "platform/headless/HeadlessControlBuilder.h"
#include "platform/layout/LayoutBinder.h"
#include "platform/layout/UiLayoutReader.h"

#include <algorithm>

namespace tintaro::platform::headless {

NibLoadResult HeadlessNibLoader::loadNibNamed(std::string_view name, const Bundle& bundle, NibOwner& owner)
{
    const auto path = bundle.pathForResource(name, "ui");
    Loaded loaded = path ? loadNibAtPath(*path, owner)
                         : Loaded(NibLoadError{NibLoadFailure::MissingFile, {},
                               "no layout " + std::string(name) + ".ui in " + bundle.bundlePath().string()});
    if (!loaded)
        return loaded.error();
    return std::unique_ptr<LoadedNib>(std::move(loaded).value());
}

HeadlessNibLoader::Loaded HeadlessNibLoader::loadNibAtPath(const std::filesystem::path& path, NibOwner& owner)
{
    return bind(layout::readUiLayoutFile(path), owner);
}

HeadlessNibLoader::Loaded HeadlessNibLoader::loadNibFromData(std::string_view xml, NibOwner& owner)
{
    return bind(layout::readUiLayout(xml), owner);
}

HeadlessNibLoader::Loaded HeadlessNibLoader::bind(base::Result<layout::LayoutDescription, NibLoadError> read,
    NibOwner& owner)
{
    // Runs on failed loads too, so records of destroyed nibs do not pile up.
    forgetDestroyed();
    if (!read)
        return read.error();
    HeadlessControlBuilder builder;
    // On failure the builder still owns what it made and destroys it on return; last_ keeps the
    // previous load.
    if (auto failure = layout::bindLayout(read.value(), owner, builder))
        return *failure;
    std::unique_ptr<HeadlessNib> nib = builder.take();
    last_ = Remembered{&owner, nib.get(), nib->liveness()};
    loaded_.push_back(*last_);
    return nib;
}

HeadlessNib* HeadlessNibLoader::lastLoadedNib() const
{
    return last_ && !last_->alive.expired() ? last_->nib : nullptr;
}

HeadlessNib* HeadlessNibLoader::nibLoadedFor(const NibOwner& owner) const
{
    // Newest first: if the owner's latest nib is gone the answer is null, even when an older one
    // still lives.
    for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it)
        if (it->owner == &owner)
            return it->alive.expired() ? nullptr : it->nib;
    return nullptr;
}

void HeadlessNibLoader::forgetDestroyed()
{
    std::erase_if(loaded_, [](const Remembered& entry) { return entry.alive.expired(); });
}

} // namespace tintaro::platform::headless
