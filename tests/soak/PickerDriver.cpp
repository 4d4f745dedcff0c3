/*
 * Drives a picker through random user and host actions on the headless controls, then checks that
 * what it shows still fits the panel's colour. A step draws its kind and its inputs from one
 * stream of choices and acts on whichever layout is loaded for the picker at that moment. Two
 * pieces of state carry over between steps: the text a user left in the hex field without a colour
 * coming of it, and the first fault seen in offered completions. The invariant check reads both,
 * so it belongs after a step, and it reports a failure until a layout has been loaded.
 */
#include "PickerDriver.h"

#include "naming/table/ColourTable.h"
#include "naming/text/ColourText.h"
#include "naming/search/NearestName.h"
#include "platform/text/Text.h"
#include "platform/headless/HeadlessButton.h"
#include "platform/headless/HeadlessColourWell.h"
#include "platform/headless/HeadlessFieldEditor.h"
#include "platform/headless/HeadlessLevelControl.h"
#include "platform/headless/HeadlessNib.h"
#include "platform/headless/HeadlessPanel.h"
#include "platform/headless/HeadlessSlider.h"
#include "tests/picker/TintaroTestPeer.h"
#include "platform/headless/HeadlessTextControl.h"

#include <cstring>
#include <iterator>
#include <limits>

namespace tintaro::testing {

namespace headless = platform::headless;
using platform::Colour;

namespace {

// Paired by index with componentSliders: the invariant check reads entry i of both against
// component i in the order red, green, blue, so the two arrays must keep the same order and
// length.
constexpr const char* componentFields[] = {"redField", "greenField", "blueField"};
constexpr const char* componentSliders[] = {"redSlider", "greenSlider", "blueSlider"};
constexpr const char* buttons[] = {"selectButton", "updateButton", "aboutButton", "closeAboutButton"};
constexpr const char* keyCommands[] = {"deleteBackward:", "deleteForward:", "moveLeft:", "moveRight:",
    "moveToBeginningOfLine:", "moveToEndOfLine:", "selectAll:", "insertNewline:", "cancelOperation:", "complete:",
    "insertTab:", "noSuchCommand:", ""};
// The text with an embedded NUL needs its explicit length of 3; built from a plain literal, the
// view would end after "a".
constexpr std::string_view awkwardTexts[] = {"", " ", "#ff8000", "#FF8000", "#ff800", "ff8000", "#ff8000zz",
    "#gg0000", "#-10000", "#\xff\xff\xff\xff\xff\xff", "-1", "256", "2147483648", "-2147483649", "  42abc", "nan",
    "1e9", "\xc3\xa9", "\xf0\x9d\x84\x9e", "\xed\xa0\x80", std::string_view("a\0b", 3), "dark bl", "Blue", "blue",
    "BLUE", "\t"};
// Several values sit next to an edge once multiplied by 255: 0.0039215 gives just under 1,
// 8421504.0 gives 2147483520, which still fits int32_t, and 2147483648.0 / 255.0 gives about
// 2147483648, one more than int32_t can hold.
constexpr double specialComponents[] = {std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(), std::numeric_limits<double>::denorm_min(), 0.0, -0.0, 1.0, 0.5,
    0.999999999, 0.0039215, 1e300, -1e300, 8421504.0, -8421504.0, 2147483648.0 / 255.0};

// Takes exactly one choice from the stream. The reference points into the array passed in, which
// here is one of the constant tables above and so outlives the call.
template <class T, std::size_t N>
const T& pick(Choices& choices, const T (&values)[N])
{
    return values[choices.below(N)];
}

} // namespace

PickerDriver::PickerDriver(headless::HeadlessBackend& backend, headless::HeadlessColourPanel& panel, Tintaro& picker,
    Choices& choices, bool withProvisions)
    : backend_(backend), panel_(panel), picker_(picker), choices_(choices), withProvisions_(withProvisions)
{
}

// Asks the loader again on each call instead of keeping the pointer, so that after a new view is
// provided the steps and checks reach the layout then loaded. Null means no layout is loaded.
headless::HeadlessNib* PickerDriver::nib() const
{
    return backend_.nibLoader().nibLoadedFor(picker_);
}

// Null either when no layout is loaded or when find yields nothing for the name. The steps treat
// both as nothing to do, while brokenInvariant reports them.
template <class T>
T* PickerDriver::control(std::string_view name) const
{
    headless::HeadlessNib* loaded = nib();
    return loaded ? loaded->find<T>(name) : nullptr;
}

headless::HeadlessTextControl* PickerDriver::text(std::string_view name) const
{
    return control<headless::HeadlessTextControl>(name);
}

// Mixes four sources, since evenly drawn fractions alone would hardly ever hit NaN, infinities or
// values outside 0 to 1.
double PickerDriver::anyComponent()
{
    switch (choices_.below(4)) {
    case 0:
        return pick(choices_, specialComponents);
    // The 64 drawn bits become the double's own representation, so NaNs, denormals and huge
    // magnitudes can all turn up. The copy through memcpy avoids reading an integer through a
    // pointer of another type.
    case 1: {
        const uint64_t raw = choices_.bits();
        double any;
        std::memcpy(&any, &raw, sizeof any);
        return any;
    }
    // Whole 255ths from -300 to 600, so on both sides of the valid range: a draw of 300 gives 0.0,
    // 555 gives 1.0 and 900 gives about 2.35.
    case 2:
        return (static_cast<double>(choices_.below(901)) - 300.0) / 255.0;
    // Keeps the top 53 bits, as many as a double holds exactly, so the result is at least 0 and
    // stays below 1 without rounding up to it.
    default:
        return static_cast<double>(choices_.bits() >> 11) / static_cast<double>(uint64_t{1} << 53);
    }
}

std::string PickerDriver::anyText()
{
    const auto entries = Tintaro::dictionaryColors().entries();
    switch (choices_.below(6)) {
    case 0:
        return choices_.bytes(40);
    case 1:
        return std::string(pick(choices_, awkwardTexts));
    case 2:
        // The empty test comes first because an empty table has no valid index to draw.
        return entries.empty() ? std::string() : std::string(entries[choices_.below(entries.size())].name());
    case 3: {
        if (entries.empty())
            return {};
        std::string name(entries[choices_.below(entries.size())].name());
        // Cuts the name to a prefix of any length from nothing to the whole, which is why the
        // bound is size plus one.
        name.resize(choices_.below(name.size() + 1));
        // Flipping bit 0x20 swaps the case of ASCII letters, so "Blue" cut to two characters
        // becomes "bL". Other characters change too: a space becomes a NUL byte.
        if (choices_.below(2))
            for (char& c : name)
                c = static_cast<char>(c ^ 0x20);
        return name;
    }
    // Red may be any 32-bit value while green and blue stay within 0 to 255, so the writer also
    // meets a component out of range.
    case 4: {
        // One choice after another, so that a seed replays alike with any compiler.
        const auto red = static_cast<int32_t>(choices_.bits());
        const auto green = static_cast<int32_t>(choices_.below(256));
        const auto blue = static_cast<int32_t>(choices_.below(256));
        return naming::writeColourText(red, green, blue);
    }
    default:
        return platform::formatIntValue(static_cast<int32_t>(choices_.bits()));
    }
}

PickerDriver::Step PickerDriver::step()
{
    // Without provisions the bound is one lower, which leaves out the step kind with the highest
    // value.
    const Step chosen = static_cast<Step>(choices_.below(withProvisions_ ? stepKinds : stepKinds - 1));
    perform(chosen);
    return chosen;
}

void PickerDriver::perform(Step step)
{
    // Cleared before the action so that the colours found afterwards come from this step alone;
    // both the hex field case and the reset at the end rely on that.
    panel_.clearReceivedColours();
    headless::HeadlessTextControl* nameEntry = text("nameEntry");

    switch (step) {
    case Step::HostColour: {
        // Drawn in separate statements because C++ leaves the evaluation order of function
        // arguments open. Alpha can be drawn inside the call, as it is the only draw there.
        const double red = anyComponent();
        const double green = anyComponent();
        const double blue = anyComponent();
        panel_.setColor(Colour::withCalibratedRed(red, green, blue, anyComponent()));
        break;
    }
    case Step::HostColourWithoutCalibratedForm:
        panel_.setColor(Colour::withoutCalibratedForm());
        break;
    case Step::FieldEdit:
        if (auto* field = text(pick(choices_, componentFields)))
            field->userEdit(anyText());
        break;
    case Step::SliderMove:
        if (auto* slider = control<headless::HeadlessSlider>(pick(choices_, componentSliders)))
            slider->userMove(static_cast<int32_t>(choices_.bits()));
        break;
    case Step::HexEdit:
        // The typed text is remembered only if the edit was accepted by the control and sent no
        // colour to the panel. Otherwise the field is expected to hold the text written from the
        // panel's colour.
        if (auto* hexField = text("hexField")) {
            const std::string typed = anyText();
            if (hexField->userEdit(typed) && panel_.receivedColours().empty())
                hexUserText_ = typed;  // refused with a beep: the field keeps what was typed
        }
        break;
    case Step::NameEdit:
        if (nameEntry)
            nameEntry->userEdit(anyText());
        break;
    case Step::TypeInName:
        if (headless::HeadlessFieldEditor* editor = nameEntry ? nameEntry->beginEditing() : nullptr) {
            editor->type(anyText());
            // Must run right after typing, while the editor still holds the completions offered
            // for this text.
            checkCompletions(*editor);
        }
        break;
    case Step::KeyCommand:
        if (headless::HeadlessFieldEditor* editor = nameEntry ? nameEntry->beginEditing() : nullptr)
            editor->doCommand(choices_.below(2) ? std::string(pick(choices_, keyCommands)) : choices_.bytes(24));
        break;
    case Step::SelectInName:
        // Uses the present field editor without starting an edit, so the step does nothing when
        // there is none. The location is below 64 but the length can be any 64-bit value, so
        // ranges far past the end occur. The braces fix the order of the two draws, left to right.
        if (headless::HeadlessFieldEditor* editor = nameEntry ? nameEntry->fieldEditor() : nullptr)
            editor->setSelectedRange({choices_.below(64), choices_.bits()});
        break;
    case Step::EndNameEdit:
        if (nameEntry) {
            switch (choices_.below(4)) {
            case 0:
                nameEntry->leaveField();
                break;
            case 1:
                nameEntry->commit();
                break;
            case 2:
                nameEntry->abortEditing();
                break;
            default:
                nameEntry->endEditing();
                break;
            }
        }
        break;
    case Step::Press:
        if (auto* button = control<headless::HeadlessButton>(pick(choices_, buttons)))
            button->press();
        break;
    case Step::EndSheet:
        // Ends the sheet by either route, through the panel with an arbitrary result code or
        // through the application, whether or not a sheet is running.
        if (auto* sheet = control<headless::HeadlessPanel>("aboutPanel")) {
            if (choices_.below(2))
                sheet->endAsSheet(static_cast<int32_t>(choices_.bits()));
            else
                backend_.application().endSheet(*sheet);
        }
        break;
    case Step::Provide:
        provide(choices_.below(2) != 0);
        break;
    }

    // A colour that came round from the panel rewrote every colour control.
    if (!panel_.receivedColours().empty())
        hexUserText_.reset();
}

// Only an initial request drops the remembered hex text and sends the panel its own colour again.
// For any other request the remembered text stays expected in the hex field.
void PickerDriver::provide(bool initialRequest)
{
    platform::View& view = picker_.provideNewView(initialRequest);
    panel_.showView(view);
    if (initialRequest) {
        // A new page shows the layout's defaults until it is handed the
        // panel's colour, as a host does when it shows a page.
        hexUserText_.reset();
        panel_.setColor(panel_.color());
    }
}

// Records the first fault only and then stays silent, because completions are seen during a step
// while the result is asked for later. Comparing with >= 0 also rejects a name offered twice in a
// row, since equal texts compare as 0.
void PickerDriver::checkCompletions(const headless::HeadlessFieldEditor& editor)
{
    if (brokenCompletions_)
        return;
    const std::vector<std::string>& offered = editor.lastCompletions();
    for (std::size_t i = 0; i < offered.size(); ++i) {
        if (!Tintaro::dictionaryColors().objectForKey(offered[i]))
            brokenCompletions_ = "the completion \"" + offered[i] + "\" is not a name of the table";
        else if (i > 0 && platform::compareTexts(offered[i - 1], offered[i]) >= 0)
            brokenCompletions_ = "the completions \"" + offered[i - 1] + "\", \"" + offered[i] + "\" are out of order";
        if (brokenCompletions_)
            return;
    }
}

// Returns the first rule found broken, or nothing when all hold. Missing controls are checked
// before any is read, so a layout lacking one gives a message instead of a null access.
std::optional<std::string> PickerDriver::brokenInvariant()
{
    if (brokenCompletions_)
        return brokenCompletions_;
    if (TintaroTestPeer(picker_).isCompletePosting())
        return "completePosting is left set";
    if (TintaroTestPeer(picker_).isCommandHandling())
        return "commandHandling is left set";
    if (!nib())
        return "no layout is loaded for the picker";

    // The page shows the panel's colour, as setColor turns it into integers.
    const std::optional<Colour> rgb = panel_.color().usingCalibratedRGB();
    // A panel colour with no calibrated form counts as 0.0 in each component, so the page is then
    // expected to show black.
    const naming::Components shown{naming::componentFromFraction(rgb ? rgb->redComponent() : 0.0),
        naming::componentFromFraction(rgb ? rgb->greenComponent() : 0.0),
        naming::componentFromFraction(rgb ? rgb->blueComponent() : 0.0)};
    const int32_t expected[] = {shown.red, shown.green, shown.blue};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto* slider = control<headless::HeadlessSlider>(componentSliders[i]);
        const auto* field = text(componentFields[i]);
        if (!slider || !field)
            return std::string("the layout lacks ") + componentSliders[i] + " or " + componentFields[i];
        if (slider->intValue() != expected[i] || field->intValue() != expected[i])
            return std::string(componentSliders[i]) + " shows " + std::to_string(slider->intValue()) + " and "
                + componentFields[i] + " " + std::to_string(field->intValue()) + " for the panel's "
                + std::to_string(expected[i]);
    }

    const auto* hexField = text("hexField");
    const auto* colorName = text("colorName");
    const auto* colorHexNamed = text("colorHexNamed");
    const auto* closenessField = text("closenessField");
    const auto* closenessIndicator = control<headless::HeadlessLevelControl>("closenessIndicator");
    const auto* selectButton = control<headless::HeadlessButton>("selectButton");
    const auto* colorWellNamed = control<headless::HeadlessColourWell>("colorWellNamed");
    const auto* aboutPanel = control<headless::HeadlessPanel>("aboutPanel");
    if (!hexField || !colorName || !colorHexNamed || !closenessField || !closenessIndicator || !selectButton
        || !colorWellNamed || !aboutPanel)
        return "the layout lacks a control of the naming result or the about sheet";

    // Text the user left in the field takes precedence; otherwise the field must match the panel's
    // components exactly as writeColourText writes them.
    const std::string expectedHex
        = hexUserText_ ? *hexUserText_ : naming::writeColourText(shown.red, shown.green, shown.blue);
    if (hexField->stringValue() != expectedHex)
        return "hexField holds \"" + hexField->stringValue() + "\", not \"" + expectedHex + "\"";

    // The expected result comes from calling the naming code directly with the same components.
    // The checks below therefore show that the controls carry its result, not that the result
    // itself is the nearest name.
    const naming::NamingResult named = naming::nameColour(Tintaro::dictionaryColors(), shown);
    if (!named.entry)
        return "the table names nothing";
    if (colorName->stringValue() != named.entry->name())
        return "colorName holds \"" + colorName->stringValue() + "\", not the nearest \"" + std::string(named.entry->name()) + "\"";
    if (colorHexNamed->stringValue() != named.entry->colourText())
        return "colorHexNamed holds \"" + colorHexNamed->stringValue() + "\", not \"" + std::string(named.entry->colourText()) + "\"";
    if (closenessField->intValue() != named.closeness || closenessIndicator->intValue() != named.closeness)
        return "the closeness controls show " + std::to_string(closenessField->intValue()) + " and "
            + std::to_string(closenessIndicator->intValue()) + ", not " + std::to_string(named.closeness);
    if (selectButton->isEnabled() != named.selectEnabled)
        return "selectButton's enabled state does not follow the squared distance";
    // The well is compared with a colour rebuilt from the entry's integer components at full
    // alpha, so it must show the table's colour, not the panel's.
    const naming::Components& components = named.entry->components();
    const Colour namedColour = Colour::withCalibratedRed(naming::fractionFromComponent(components.red),
        naming::fractionFromComponent(components.green), naming::fractionFromComponent(components.blue), 1.0);
    if (!(colorWellNamed->color() == namedColour))
        return "colorWellNamed does not show the named colour";

    using SheetState = headless::HeadlessPanel::SheetState;
    if (aboutPanel->sheetState() == SheetState::Ended)
        return "the about sheet ended but is still up";
    // Visible and running must agree in both directions: a sheet on screen that is not running
    // fails, and so does a running one that is hidden.
    if (aboutPanel->isVisible() != (aboutPanel->sheetState() == SheetState::Running))
        return "the about sheet is shown without running, or runs hidden";
    return std::nullopt;
}

} // namespace tintaro::testing
