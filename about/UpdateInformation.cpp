/*
 * Downloads a property list and reads a version out of it. The two steps are separate: the caller
 * passes the dictionary from the first to the second. Either step answers nothing on failure and
 * gives no reason.
 */
#include "about/UpdateInformation.h"

#include "platform/UrlFetch.h"

namespace tintaro::about {

std::optional<platform::PlistValue> fetchUpdateInformation(const std::string& url)
{
    const platform::FetchLimits fetchLimits;
    auto body = platform::fetchURL(url, fetchLimits);
    if (!body)
        return std::nullopt;

    // It comes from the network: XML only, small, shallow.
    platform::PlistLimits plistLimits;
    // One byte limit serves both steps.
    plistLimits.maxBytes = fetchLimits.maxBytes;
    plistLimits.maxDepth = 16;
    plistLimits.encodings = platform::PlistEncodings::XMLOnly;
    auto information = platform::readPropertyList(body.value(), plistLimits);
    // A well-formed list with another root, such as an array, is refused here, so later key
    // look-ups have a dictionary.
    if (!information || !information->isDictionary())
        return std::nullopt;
    return std::move(information).value();
}

std::optional<std::string> remoteVersion(const platform::PlistValue& information)
{
    const platform::PlistValue* version = information.objectForKey("CFBundleVersion");
    // A number under this key counts as no version.
    if (!version || !version->isString())
        return std::nullopt;
    return version->stringValue();
}

} // namespace tintaro::about
