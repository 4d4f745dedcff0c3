// The version check of the Tintaro picker and its update button.

#include "picker/about/UpdateInformation.h"
#include "picker/about/UpdateSettings.h"
#include "picker/Tintaro.h"
#include "platform/Backend.h"
#include "platform/Bundle.h"
#include "platform/text/Text.h"

namespace tintaro {

void Tintaro::checkUpdate()
{
    const std::optional<std::string> localVersion
        = bundleForClass()->objectForInfoDictionaryKey("CFBundleVersion");
    const auto information = about::fetchUpdateInformationOrFailure(about::updateSettings().updateInformationURL);
    const std::optional<std::string> remote = information ? about::remoteVersion(*information) : std::nullopt;

    // Why the check could not answer, for a host that tells its user.
    lastUpdateCheckFailure_.reset();
    if (!information) {
        lastUpdateCheckFailure_ = information.error();
    } else if (!remote) {
        using Kind = about::UpdateCheckFailure::Kind;
        const platform::PlistValue* version = information->objectForKey("CFBundleVersion");
        lastUpdateCheckFailure_ = about::UpdateCheckFailure{!version ? Kind::NoVersion
                : version->isString()                                 ? Kind::UnshowableVersion
                                                                      : Kind::VersionNotText};
    } else if (!localVersion) {
        lastUpdateCheckFailure_ = about::UpdateCheckFailure{about::UpdateCheckFailure::Kind::NoLocalVersion};
    }

    if (!information) {
        updateButton->setEnabled(false);
        updateButton->setTransparent(true);
    } else if (!remote || !localVersion) {
        updateButton->setEnabled(false);
        updateButton->setTransparent(true);
    } else if (platform::readFloatValue(*remote) > platform::readFloatValue(*localVersion)) {
        // NaN on either side compares unordered: never greater.
        updateButton->setEnabled(true);
        updateButton->setTransparent(false);
        updateButton->setTitle("Get v" + *remote);
    } else {
        updateButton->setEnabled(false);
        updateButton->setTransparent(false);
        updateButton->setTitle("(up to date)");
    }

    // Without a local version there is no version to show: the field is emptied.
    currentVersionField->setStringValue(localVersion ? "v" + *localVersion : std::string());
}

void Tintaro::getUpdate(platform::Control&)
{
    platform::backend().workspace().openURL(about::updateSettings().homePageURL);
}

} // namespace tintaro
