// The about sheet of the Tintaro picker.

#include "picker/Tintaro.h"
#include "platform/Backend.h"
#include "platform/Bundle.h"
#include "platform/StyledText.h"

namespace tintaro {

void Tintaro::showAboutPanel(platform::Control&)
{
    displayCredits();
    displayVersionInfo();
    // Without a sheet in the layout this hands the backends the nil window,
    // which they refuse as a sheet.
    platform::backend().application().beginSheet(*aboutPanel, colorPickerView->window(), *this, nullptr);
}

void Tintaro::closeAboutPanel(platform::Control&)
{
    platform::backend().application().endSheet(*aboutPanel);
}

void Tintaro::sheetDidEnd(platform::Window& sheet, int32_t, void*)
{
    sheet.orderOut();
}

void Tintaro::displayCredits()
{
    const auto path = bundleForClass()->pathForResource("Credits", "rtf");
    const std::optional<platform::StyledText> credits
        = path ? platform::StyledText::fromRTFFile(path->string()) : std::nullopt;
    // A missing or unreadable document empties the credits view.
    creditsField->textStorage().setAttributedString(credits ? &*credits : nullptr);
}

void Tintaro::displayVersionInfo()
{
    const auto bundle = bundleForClass();
    if (const auto copyright = bundle->objectForInfoDictionaryKey("NSHumanReadableCopyright"))
        copyrightField->setStringValue(*copyright);
    if (const auto version = bundle->objectForInfoDictionaryKey("CFBundleVersion"))
        versionField->setStringValue("Version " + *version);
}

} // namespace tintaro
