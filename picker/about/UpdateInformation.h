#pragma once

#include "base/Result.h"
#include "platform/fetch/UrlFetch.h"
#include "platform/plist/PropertyList.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tintaro::about {

/// Why a version check could not answer.
struct UpdateCheckFailure {
    enum class Kind {
        NoAddress,         // the build checks nowhere
        Fetch,             // the fetch gave no body: see `fetch`
        NotAPropertyList,  // the body is not an XML property list
        NotADictionary,    // its root is not a dictionary
        NoVersion,         // no CFBundleVersion in it
        VersionNotText,    // a CFBundleVersion that is a number or anything else but a text
        UnshowableVersion, // a CFBundleVersion too long or with control or invisible characters
        NoLocalVersion,    // the bundle has no CFBundleVersion to compare with
    };
    Kind kind;
    platform::FetchFailure fetch{};
};

/// The reason for people: "no network", "HTTP status 404", ...
std::string describeUpdateCheckFailure(const UpdateCheckFailure& failure);

/// fetchUpdateInformation, saying why there is no dictionary.
base::Result<platform::PlistValue, UpdateCheckFailure> fetchUpdateInformationOrFailure(const std::string& url);

/// The update information file at `url`, read as a property-list dictionary
/// (initWithContentsOfURL: of a dictionary). Nothing when the fetch fails or
/// the content is not an XML property list with a dictionary at its root.
/// The fetch is synchronous and bounded in time and size.
std::optional<platform::PlistValue> fetchUpdateInformation(const std::string& url);

/// The reading half of fetchUpdateInformation: a fetched body as an update
/// information dictionary, with the bounds of a file from the network.
std::optional<platform::PlistValue> readUpdateInformation(std::string_view body);

/// The longest remote version text, in characters, that the check accepts.
inline constexpr std::size_t maxRemoteVersionLength = 64;

/// Whether a version text from the network may be shown as it is: at most
/// maxRemoteVersionLength characters of well-formed UTF-8, none of them a
/// control character, a bidirectional control, a zero-width character or a
/// line break. Whoever is on the path to the update
/// server writes this text, and it goes into the update button's title.
bool isShowableVersion(std::string_view version);

/// The newest published version in an update information dictionary: its
/// CFBundleVersion when that is a showable text. A value of another kind, or
/// a text that is not showable, counts as absent.
std::optional<std::string> remoteVersion(const platform::PlistValue& information);

} // namespace tintaro::about
