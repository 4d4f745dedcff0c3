/*
 * Fetches a property list from a URL, checks that its root is a dictionary, and reads a version
 * text from it that is fit to show. Each step that fails before there is a dictionary gives an
 * UpdateCheckFailure, which can be turned into a sentence for the user. The version is read
 * separately by remoteVersion, which gives nothing for one it rejects, so the caller works out
 * that reason itself.
 */
#include "picker/about/UpdateInformation.h"

#include "base/TextEscape.h"
#include "base/Utf8.h"
#include "platform/fetch/UrlFetch.h"

namespace tintaro::about {

namespace {

using Kind = UpdateCheckFailure::Kind;

// It comes from the network: XML only, small, shallow.
platform::PlistLimits updateInformationLimits()
{
    platform::PlistLimits limits;
    // The same limit the fetch runs with, so the reader's byte limit is no tighter than the
    // fetch's.
    limits.maxBytes = platform::FetchLimits{}.maxBytes;
    limits.maxDepth = 16;
    limits.encodings = platform::PlistEncodings::XMLOnly;
    return limits;
}

std::string describeFetchFailure(const platform::FetchFailure& failure)
{
    using platform::FetchError;
    switch (failure.error) {
    case FetchError::BadURL: return "the address is not an http or https URL";
    case FetchError::HostNotFound: return "the server's name could not be resolved (DNS)";
    case FetchError::Unreachable: return "no network: the server could not be reached";
    case FetchError::TimedOut: return "timed out";
    case FetchError::HTTPStatus:
        // A status of 0 means there is none to show; a 404 gives "HTTP status 404".
        return failure.httpStatus != 0 ? "HTTP status " + std::to_string(failure.httpStatus)
                                       : std::string("no HTTP answer");
    case FetchError::TooLarge: return "the answer is too large";
    case FetchError::Refused: return "refused: a redirect to a protocol other than http and https";
    case FetchError::TooManyRedirects: return "refused: too many redirects";
    case FetchError::NotHTTP: return "the answer is not HTTP (no HTTP/1.0 or later status line)";
    case FetchError::Untrusted: return "the server's certificate is not trusted";
    case FetchError::Failed: break;
    }
    return "the fetch failed";
}

} // namespace

// The fetch part of the failure is read for Kind::Fetch only. The switch has no default, so a
// compiler can warn of a kind without a case; the last return serves a value outside the
// enumeration.
std::string describeUpdateCheckFailure(const UpdateCheckFailure& failure)
{
    switch (failure.kind) {
    case Kind::NoAddress: return "this build checks for no update";
    case Kind::Fetch: return describeFetchFailure(failure.fetch);
    case Kind::NotAPropertyList: return "the answer is not a property list";
    case Kind::NotADictionary: return "the answer's root is not a dictionary";
    case Kind::NoVersion: return "the answer has no CFBundleVersion";
    case Kind::VersionNotText: return "the answer's CFBundleVersion is not a text";
    case Kind::UnshowableVersion: return "the answer's CFBundleVersion is too long or holds control or invisible characters";
    case Kind::NoLocalVersion: return "the picker's bundle has no CFBundleVersion";
    }
    return "the check failed";
}

base::Result<platform::PlistValue, UpdateCheckFailure> fetchUpdateInformationOrFailure(const std::string& url)
{
    // A build without the version check has no URL: nothing is fetched.
    if (url.empty())
        return UpdateCheckFailure{Kind::NoAddress};
    auto body = platform::fetchURL(url, platform::FetchLimits{});
    if (!body)
        return UpdateCheckFailure{Kind::Fetch, body.error()};
    std::optional<platform::PlistValue> information = readUpdateInformation(body.value());
    // Read again under the same limits, on this failure path only, because readUpdateInformation
    // gives nothing in both cases. A list with an array as its root succeeds here and becomes
    // NotADictionary.
    if (!information) {
        // Tell a property list with another root from no property list.
        const bool propertyList = platform::readPropertyList(body.value(), updateInformationLimits()).ok();
        return UpdateCheckFailure{propertyList ? Kind::NotADictionary : Kind::NotAPropertyList};
    }
    return std::move(*information);
}

std::optional<platform::PlistValue> fetchUpdateInformation(const std::string& url)
{
    // Same fetch and checks, for callers that don't need the reason for a failure.
    auto information = fetchUpdateInformationOrFailure(url);
    if (!information)
        return std::nullopt;
    return std::move(information).value();
}

std::optional<platform::PlistValue> readUpdateInformation(std::string_view body)
{
    auto information = platform::readPropertyList(body, updateInformationLimits());
    if (!information || !information->isDictionary())
        return std::nullopt;
    return std::move(information).value();
}

bool isShowableVersion(std::string_view version)
{
    std::size_t characters = 0;
    // The index moves by bytes while the count goes by code points, so "1.2é" is 5 bytes but 4
    // characters. An empty text never enters the loop and passes.
    for (std::size_t at = 0; at < version.size(); ++characters) {
        const std::optional<base::Utf8Sequence> sequence = base::decodeUtf8(version, at);
        // Tested before the character is counted: a text of exactly maxRemoteVersionLength
        // characters passes, and one more fails. Bytes that don't decode as UTF-8 fail too.
        if (!sequence || characters == maxRemoteVersionLength)
            return false;
        const char32_t c = sequence->codePoint;
        // Controls, bidirectional controls and zero-width characters, and the
        // Unicode line breaks: they would end or reorder the title's line,
        // hide part of it, or reach a terminal as commands.
        if (base::isTerminalUnsafe(c) || c == 0x2028 || c == 0x2029)
            return false;
        at += sequence->length;
    }
    return true;
}

std::optional<std::string> remoteVersion(const platform::PlistValue& information)
{
    const platform::PlistValue* version = information.objectForKey("CFBundleVersion");
    // The order matters: the value must exist before its type is asked, and be a string before its
    // text is read. Tintaro::checkUpdate looks the key up again to tell these three cases apart.
    if (!version || !version->isString() || !isShowableVersion(version->stringValue()))
        return std::nullopt;
    return version->stringValue();
}

} // namespace tintaro::about
