/*
 * Passes layout loads on to the wrapped backend and keeps the error of a failed one until
 * `takeLayoutFailure` hands it out.
 */
#include "apps/panel/WatchedBackend.h"

#include <utility>

namespace tintaro::panel {

std::string WatchedBackend::takeLayoutFailure()
{
    std::optional<platform::NibLoadError> failure = std::exchange(failure_, std::nullopt);
    return failure ? std::move(failure->message) : std::string();
}

platform::NibLoadResult WatchedBackend::loadNibNamed(
    std::string_view name, const platform::Bundle& bundle, platform::NibOwner& owner)
{
    platform::NibLoadResult loaded = backend_.nibLoader().loadNibNamed(name, bundle, owner);
    // A later load that succeeds leaves the kept error in place.
    if (!loaded)
        failure_ = loaded.error();
    return loaded;
}

} // namespace tintaro::panel
