/*
 * Appends each non-empty URL to a list in call order, repeats included, and launches nothing.
 */
#include "platform/headless/HeadlessWorkspace.h"

namespace tintaro::platform::headless {

bool HeadlessWorkspace::openURL(const std::string& url)
{
    if (url.empty())
        return false;
    opened_.push_back(url);
    return true;
}

} // namespace tintaro::platform::headless
