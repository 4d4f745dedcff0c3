#include "picker/about/UpdateInformation.h"

#include "platform/fetch/UrlFetch.h"

namespace tintaro::about {

std::optional<platform::PlistValue> fetchUpdateInformation(const std::string& url)
{
    const auto body = platform::fetchURL(url, platform::FetchLimits{});
    if (!body)
        return std::nullopt;
    return readUpdateInformation(body.value());
}

std::optional<platform::PlistValue> readUpdateInformation(std::string_view body)
{
    // It comes from the network: XML only, small, shallow.
    platform::PlistLimits plistLimits;
    plistLimits.maxBytes = platform::FetchLimits{}.maxBytes;
    plistLimits.maxDepth = 16;
    plistLimits.encodings = platform::PlistEncodings::XMLOnly;
    auto information = platform::readPropertyList(body, plistLimits);
    if (!information || !information->isDictionary())
        return std::nullopt;
    return std::move(information).value();
}

std::optional<std::string> remoteVersion(const platform::PlistValue& information)
{
    const platform::PlistValue* version = information.objectForKey("CFBundleVersion");
    if (!version || !version->isString())
        return std::nullopt;
    return version->stringValue();
}

} // namespace tintaro::about
