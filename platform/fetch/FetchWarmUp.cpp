/*
 * Calls curlLibrary() on a new thread and drops its result, even null.
 */
#include "platform/fetch/FetchWarmUp.h"

#include "platform/fetch/CurlLibrary.h"

namespace tintaro::platform {

FetchWarmUp::FetchWarmUp()
    : thread_([] { curlLibrary(); })
{
}

} // namespace tintaro::platform
