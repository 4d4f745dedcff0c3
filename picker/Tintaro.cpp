#include "picker/Tintaro.h"

#include "base/TextEscape.h"
#include "naming/table/ColourTable.h"
#include "naming/text/ColourText.h"
#include "naming/search/NearestName.h"
#include "tables/ColourTableFile.h"
#include "platform/AssertionHandler.h"
#include "platform/Backend.h"
#include "platform/Bundle.h"
#include "platform/image/Image.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tintaro {

using platform::Colour;
using platform::Control;

namespace {

// Anything defined in this file: its address tells which shared object holds
// the class, and so which bundle is the class's own.
const char codeMarker = 0;

/// Reports a failed check of a provision to the current assertion handler,
/// which ends the provision. (The builtins stand in for std::source_location,
/// which clang 14, the fuzz build's compiler, cannot compile with libstdc++ 12.)
[[noreturn]] void failProvision(const Tintaro* picker, const char* description,
    const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    const platform::AssertionFailureReport report{"provideNewView:", picker, file, line, description};
    platform::AssertionHandler::currentHandler().handleFailureInMethod(report);
    // A handler that returns has not ended the operation; end it here.
    throw platform::AssertionFailure(report);
}

/// The text of an action's sender; a sender that is not a text control has none.
std::string senderText(Control& sender)
{
    auto* text = dynamic_cast<platform::TextControl*>(&sender);
    return text ? text->stringValue() : std::string();
}

/// Sets a flag for the length of a scope, and clears it however the scope ends.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

struct ActionEntry {
    std::string_view selector;
    void (Tintaro::*perform)(Control&);
};

constexpr ActionEntry actionTable[] = {
    {"colorChangedFromTextField:", &Tintaro::colorChangedFromTextField},
    {"colorChangedFromSlider:", &Tintaro::colorChangedFromSlider},
    {"selectNamedColor:", &Tintaro::selectNamedColor},
    {"setColorFromName:", &Tintaro::setColorFromName},
    {"setColorFromHexField:", &Tintaro::setColorFromHexField},
    {"getUpdate:", &Tintaro::getUpdate},
    {"showAboutPanel:", &Tintaro::showAboutPanel},
    {"closeAboutPanel:", &Tintaro::closeAboutPanel},
};

const ActionEntry* findAction(std::string_view selector)
{
    const auto found = std::find_if(std::begin(actionTable), std::end(actionTable),
        [selector](const ActionEntry& entry) { return entry.selector == selector; });
    return found == std::end(actionTable) ? nullptr : found;
}

} // namespace

// Class ------------------------------------------------------------------

std::shared_ptr<const platform::Bundle> Tintaro::bundleForClass()
{
    return platform::Bundle::forClass("Tintaro", &codeMarker);
}

naming::ColourTable Tintaro::initialize()
{
    // A missing or unreadable table gives an empty one, which every table
    // operation handles. Why the page names nothing goes to the host's log,
    // once: a page that names nothing unexplained looks broken.
    const std::shared_ptr<const platform::Bundle> bundle = bundleForClass();
    const auto path = bundle->pathForResource("colors", "plist");
    if (!path) {
        // Only regular files are read: a pipe or a device could block or
        // never end.
        if (!bundle->bundlePath().empty()) {
            const std::filesystem::path expected = bundle->bundlePath() / "Contents" / "Resources" / "colors.plist";
            std::error_code error;
            const bool exists = std::filesystem::exists(std::filesystem::symlink_status(expected, error));
            std::fprintf(stderr, "tintaro: the colour table %s holds no colours (%s); no colour is named\n",
                base::escapedText(expected.string()).c_str(),
                exists ? "it is not a regular file" : "there is no such file");
        }
        return naming::ColourTable();
    }
    const ColourTableLimits limits;
    LoadedColourTable loaded = loadColourTableFile(*path, limits);
    const std::string shown = base::escapedText(path->string());
    if (loaded.overByteLimit) {
        // A user's file refused on purpose.
        std::fprintf(stderr, "tintaro: %s is larger than %zu bytes, the most a colour table may be; no colour is named\n",
            shown.c_str(), limits.maxBytes);
    } else if (loaded.table.count() == 0) {
        std::fprintf(stderr, "tintaro: the colour table %s holds no colours; no colour is named\n", shown.c_str());
    }
    return std::move(loaded.table);
}

const naming::ColourTable& Tintaro::dictionaryColors()
{
    // Loaded once, before the first use, and kept while the code is loaded.
    static const naming::ColourTable table = initialize();
    return table;
}

const naming::SharedRgbSearch& Tintaro::sharedNearestSearch()
{
    static const naming::SharedRgbSearch search(dictionaryColors());
    return search;
}

Tintaro::Tintaro(uint64_t pickerMask, platform::ColorPanel& colorPanel)
    : platform::ColorPicker(pickerMask, colorPanel), nearestSearch_(sharedNearestSearch())
{
}

Tintaro::~Tintaro()
{
    _builtInKeywords = KeywordList();
    form_.reset();
}

// Host protocol ----------------------------------------------------------

platform::Image Tintaro::provideNewButtonImage()
{
    const auto path = bundleForClass()->pathForResource("icon", "tiff");
    platform::Image image = path ? platform::Image::withContentsOfFile(path->string()) : platform::Image();
    image.setScalesWhenResized(true);
    image.setSize(32.0, 32.0);
    return image;
}

std::string Tintaro::_buttonToolTip() const
{
    return "Tintaro";
}

std::string Tintaro::description() const
{
    return "Tintaro - provides the name of the color";
}

bool Tintaro::supportsMode(int32_t mode) const
{
    return mode == privateMode;
}

int32_t Tintaro::currentMode() const
{
    return privateMode;
}

platform::View& Tintaro::provideNewView(bool initialRequest)
{
    if (initialRequest) {
        platform::NibLoadResult nib
            = platform::backend().nibLoader().loadNibNamed("colorView", *bundleForClass(), *this);
        if (!nib)
            failProvision(this, "NIB did not load");
        // The outlets already refer to the new form; the old one can go.
        form_ = std::move(nib).value();
    }
    if (!colorPickerView)
        failProvision(this, "colorPickerView is nil!");

    checkUpdate();

    _builtInKeywords = KeywordList(dictionaryColors());

    return *colorPickerView;
}

// Showing the panel's colour ---------------------------------------------

void Tintaro::setColor(const Colour& colour)
{
    // A colour without a calibrated RGB form reads as 0.0 in every component.
    const std::optional<Colour> rgb = colour.usingCalibratedRGB();
    const double redComponent = rgb ? rgb->redComponent() : 0.0;
    const double greenComponent = rgb ? rgb->greenComponent() : 0.0;
    const double blueComponent = rgb ? rgb->blueComponent() : 0.0;

    const int32_t red = naming::componentFromFraction(redComponent);
    const int32_t green = naming::componentFromFraction(greenComponent);
    const int32_t blue = naming::componentFromFraction(blueComponent);

    // Formatted now, written last: its bytes, stored one at a time, have
    // reached the cache by the time the control copies them in wider moves.
    naming::ColourTextBuffer hexText;
    const std::string_view colourText = naming::writeColourText(red, green, blue, hexText);

    redSlider->setIntValue(red);
    greenSlider->setIntValue(green);
    blueSlider->setIntValue(blue);
    redField->setIntValue(red);
    greenField->setIntValue(green);
    blueField->setIntValue(blue);

    _giveNameToColorWithRed(red, green, blue);

    hexField->setStringValue(colourText);
}

void Tintaro::_giveNameToColorWithRed(int32_t red, int32_t green, int32_t blue)
{
    const naming::NamingResult result = nearestSearch_.get().nearest({red, green, blue});

    selectButton->setEnabled(result.selectEnabled);
    closenessIndicator->setIntValue(result.closeness);
    closenessField->setIntValue(result.closeness);
    if (result.entry) {
        const naming::Components& named = result.entry->components();
        colorWellNamed->setColor(Colour::withCalibratedRed(naming::fractionFromComponent(named.red),
            naming::fractionFromComponent(named.green), naming::fractionFromComponent(named.blue), 1.0));
        colorName->setStringValue(result.entry->name());
        colorHexNamed->setStringValue(result.entry->colourText());
    } else {
        // An empty table names nothing: no name, no colour text, and the
        // well keeps whatever it showed.
        colorName->setStringValue("");
        colorHexNamed->setStringValue("");
    }
}

// Colour editing actions -------------------------------------------------

void Tintaro::handColourToPanel(double red, double green, double blue)
{
    colorPanel().setColor(Colour::withCalibratedRed(red, green, blue, 1.0));
}

void Tintaro::colorChangedFromTextField(Control&)
{
    const double blue = naming::fractionFromComponent(blueField->intValue());
    const double green = naming::fractionFromComponent(greenField->intValue());
    const double red = naming::fractionFromComponent(redField->intValue());
    handColourToPanel(red, green, blue);
}

void Tintaro::colorChangedFromSlider(Control&)
{
    const double blue = naming::fractionFromComponent(blueSlider->intValue());
    const double green = naming::fractionFromComponent(greenSlider->intValue());
    const double red = naming::fractionFromComponent(redSlider->intValue());
    handColourToPanel(red, green, blue);
}

void Tintaro::selectNamedColor(Control&)
{
    colorPanel().setColor(colorWellNamed->color());
}

void Tintaro::setColorFromName(Control& sender)
{
    const std::string name = senderText(sender);
    const std::optional<std::string_view> colourText = dictionaryColors().objectForKey(name);
    if (!colourText) {
        platform::backend().beep();
        return;
    }
    outputDebug->setStringValue(*colourText);
    // The table holds well-formed colour texts only.
    const naming::Fractions fractions = *naming::readColourTextFractions(*colourText);
    handColourToPanel(fractions.red, fractions.green, fractions.blue);
}

void Tintaro::setColorFromHexField(Control& sender)
{
    const std::optional<naming::Fractions> fractions = naming::readColourTextFractions(senderText(sender));
    if (!fractions) {
        // Too short, or a pair that is not two hexadecimal digits.
        platform::backend().beep();
        return;
    }
    handColourToPanel(fractions->red, fractions->green, fractions->blue);
}

// Name completion --------------------------------------------------------

std::vector<std::string> Tintaro::controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(Control&,
    platform::FieldEditor& textView, const std::vector<std::string>&, platform::TextRange forPartialWordRange,
    int32_t*)
{
    return _builtInKeywords.completionsFor(platform::substringWithRange(textView.string(), forPartialWordRange));
}

void Tintaro::controlTextDidChange(const platform::TextChangeNotification& notification)
{
    platform::FieldEditor* fieldEditor = notification.userInfoObjectForKey("NSFieldEditor");
    if (completePosting || commandHandling)
        return;
    FlagScope posting(completePosting);
    if (fieldEditor)
        fieldEditor->complete();
}

bool Tintaro::controlTextViewDoCommandBySelector(Control&, platform::FieldEditor& textView,
    std::string_view doCommandBySelector)
{
    if (textView.respondsToSelector(doCommandBySelector)) {
        FlagScope handling(commandHandling);
        textView.performSelector(doCommandBySelector);
    }
    return true;
}

// Layout owner -----------------------------------------------------------

bool Tintaro::respondsToAction(std::string_view selector) const
{
    return findAction(selector) != nullptr;
}

void Tintaro::performAction(std::string_view selector, Control& sender)
{
    if (const ActionEntry* action = findAction(selector))
        (this->*(action->perform))(sender);
}

std::span<const platform::OutletSlot> Tintaro::outletSlots() const
{
    // One table for the class, like the actions: each outlet by the name the
    // layout gives its control.
    static constexpr platform::OutletSlot slots[] = {
        platform::outletSlot<&Tintaro::colorPickerView>("colorPickerView"),
        platform::outletSlot<&Tintaro::aboutPanel>("aboutPanel"),
        platform::outletSlot<&Tintaro::colorName>("colorName"),
        platform::outletSlot<&Tintaro::outputDebug>("outputDebug"),
        platform::outletSlot<&Tintaro::hexField>("hexField"),
        platform::outletSlot<&Tintaro::blueField>("blueField"),
        platform::outletSlot<&Tintaro::blueSlider>("blueSlider"),
        platform::outletSlot<&Tintaro::greenField>("greenField"),
        platform::outletSlot<&Tintaro::greenSlider>("greenSlider"),
        platform::outletSlot<&Tintaro::closenessField>("closenessField"),
        platform::outletSlot<&Tintaro::redField>("redField"),
        platform::outletSlot<&Tintaro::redSlider>("redSlider"),
        platform::outletSlot<&Tintaro::closenessIndicator>("closenessIndicator"),
        platform::outletSlot<&Tintaro::colorWellNamed>("colorWellNamed"),
        platform::outletSlot<&Tintaro::colorHexNamed>("colorHexNamed"),
        platform::outletSlot<&Tintaro::versionField>("versionField"),
        platform::outletSlot<&Tintaro::copyrightField>("copyrightField"),
        platform::outletSlot<&Tintaro::currentVersionField>("currentVersionField"),
        platform::outletSlot<&Tintaro::creditsField>("creditsField"),
        platform::outletSlot<&Tintaro::updateButton>("updateButton"),
        platform::outletSlot<&Tintaro::selectButton>("selectButton"),
    };
    return slots;
}

} // namespace tintaro
