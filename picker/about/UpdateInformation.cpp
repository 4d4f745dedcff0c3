#include "picker/about/UpdateInformation.h"

#include "base/Utf8.h"
#include "platform/fetch/UrlFetch.h"

namespace tintaro::about {

std::optional<platform::PlistValue> fetchUpdateInformation(const std::string& url)
{
    // A build without the version check has no URL: nothing is fetched.
    if (url.empty())
        return std::nullopt;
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

bool isShowableVersion(std::string_view version)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < version.size(); ++characters) {
        const std::optional<platform::Utf8Sequence> sequence = platform::decodeUtf8(version, at);
        if (!sequence || characters == maxRemoteVersionLength)
            return false;
        const char32_t c = sequence->codePoint;
        // C0 and C1 controls, DEL and the Unicode line breaks: they would end
        // the title's line, or reach a terminal as commands.
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029)
            return false;
        at += sequence->length;
    }
    return true;
}

std::optional<std::string> remoteVersion(const platform::PlistValue& information)
{
    const platform::PlistValue* version = information.objectForKey("CFBundleVersion");
    if (!version || !version->isString() || !isShowableVersion(version->stringValue()))
        return std::nullopt;
    return version->stringValue();
}

} // namespace tintaro::about
