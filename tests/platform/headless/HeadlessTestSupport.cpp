/*
 * Provides the fixtures shared by the headless tests: a temporary bundle on disk, an owner that a
 * nib can bind its outlets to, and a delegate that logs what a text control tells it. The owner's
 * outlets are described once, in a compile-time table from which both the slots given to the
 * loader and the report of current bindings are drawn. Owner and delegate record calls in order
 * and answer with values the test has set. The bundle's folder exists as long as its LayoutBundle
 * object.
 */
#include "HeadlessTestSupport.h"

#include "platform/headless/HeadlessButton.h"
#include "platform/headless/HeadlessColourWell.h"
#include "platform/headless/HeadlessLevelControl.h"
#include "platform/headless/HeadlessPanel.h"
#include "platform/headless/HeadlessSlider.h"
#include "platform/headless/HeadlessTextControl.h"
#include "platform/headless/HeadlessTextView.h"
#include "platform/headless/HeadlessView.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <unistd.h>

namespace tintaro::platform::headless::testing {

namespace fs = std::filesystem;

std::string shippedLayout()
{
    // Opened as binary so that the layout comes back byte for byte, without newline translation.
    std::ifstream in(fs::path(TINTARO_SOURCE_DIR) / "resources" / "colorView.ui", std::ios::binary);
    if (!in)
        throw std::runtime_error("the shipped layout cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

LayoutBundle::LayoutBundle(const std::string* layout)
{
    // The process id keeps test processes that run at the same time apart, and the counter does so
    // for bundles within one process. It is atomic so that two threads cannot draw the same
    // number.
    static std::atomic<int> serial{0};
    root_ = fs::temp_directory_path()
        / ("tintaro-headless-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".colorPicker");
    // A folder of the same name may remain from an earlier process that had this id, and its files
    // must not leak into this bundle.
    fs::remove_all(root_);
    fs::create_directories(root_ / "Contents" / "Resources");
    std::ofstream(root_ / "Contents" / "Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleVersion</key>\n\t<string>1.0</string>\n</dict>\n</plist>\n";
    // With a null pointer the bundle has its folders and Info.plist but no layout file. An empty
    // string still creates the file, with nothing in it.
    if (layout)
        std::ofstream(layoutPath(), std::ios::binary) << *layout;
}

LayoutBundle::~LayoutBundle()
{
    // The overload that takes an error code reports a failed removal there instead of throwing,
    // which in a destructor would end the program.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path LayoutBundle::layoutPath() const
{
    return root_ / "Contents" / "Resources" / "colorView.ui";
}

RecordingOwner::RecordingOwner()
    : knownActions{"colorChangedFromTextField:", "colorChangedFromSlider:", "selectNamedColor:",
        "setColorFromHexField:", "setColorFromName:", "getUpdate:", "showAboutPanel:", "closeAboutPanel:"}
{
}

namespace {

// Each outlet of the recording owner: its slot, and how to read what it holds.
struct OwnerOutlet {
    OutletSlot slot;
    Control* (*boundTo)(const RecordingOwner&);
};

// The member is a template argument, so the lambda needs no capture and converts to a plain
// function pointer. That lets the whole table be constexpr.
template <auto Member>
constexpr OwnerOutlet ownerOutlet(std::string_view name)
{
    return {outletSlot<Member>(name), [](const RecordingOwner& owner) -> Control* { return (owner.*Member).get(); }};
}

// An outlet added to RecordingOwner needs a line here, or it will be neither offered for binding
// nor listed by bindings(). The order of the lines is the order of both.
constexpr OwnerOutlet ownerOutlets[] = {
    ownerOutlet<&RecordingOwner::colorPickerView>("colorPickerView"),
    ownerOutlet<&RecordingOwner::aboutPanel>("aboutPanel"),
    ownerOutlet<&RecordingOwner::colorName>("colorName"),
    ownerOutlet<&RecordingOwner::outputDebug>("outputDebug"),
    ownerOutlet<&RecordingOwner::hexField>("hexField"),
    ownerOutlet<&RecordingOwner::redField>("redField"),
    ownerOutlet<&RecordingOwner::greenField>("greenField"),
    ownerOutlet<&RecordingOwner::blueField>("blueField"),
    ownerOutlet<&RecordingOwner::closenessField>("closenessField"),
    ownerOutlet<&RecordingOwner::colorHexNamed>("colorHexNamed"),
    ownerOutlet<&RecordingOwner::versionField>("versionField"),
    ownerOutlet<&RecordingOwner::copyrightField>("copyrightField"),
    ownerOutlet<&RecordingOwner::currentVersionField>("currentVersionField"),
    ownerOutlet<&RecordingOwner::nameEntry>("nameEntry"),
    ownerOutlet<&RecordingOwner::redSlider>("redSlider"),
    ownerOutlet<&RecordingOwner::greenSlider>("greenSlider"),
    ownerOutlet<&RecordingOwner::blueSlider>("blueSlider"),
    ownerOutlet<&RecordingOwner::closenessIndicator>("closenessIndicator"),
    ownerOutlet<&RecordingOwner::colorWellNamed>("colorWellNamed"),
    ownerOutlet<&RecordingOwner::creditsField>("creditsField"),
    ownerOutlet<&RecordingOwner::updateButton>("updateButton"),
    ownerOutlet<&RecordingOwner::selectButton>("selectButton"),
    ownerOutlet<&RecordingOwner::aboutButton>("aboutButton"),
    ownerOutlet<&RecordingOwner::closeAboutButton>("closeAboutButton"),
    ownerOutlet<&RecordingOwner::notInLayout>("notInLayout"),
};

// Copies just the slot of each table entry into an array of its own. A span needs its slots side
// by side, while in ownerOutlets a function pointer follows each one.
template <std::size_t... I>
constexpr std::array<OutletSlot, sizeof...(I)> slotsOf(std::index_sequence<I...>)
{
    return {ownerOutlets[I].slot...};
}

// Has static storage, so the span returned by outletSlots() stays valid without depending on an
// owner.
constexpr auto ownerSlots = slotsOf(std::make_index_sequence<std::size(ownerOutlets)>());

} // namespace

std::span<const OutletSlot> RecordingOwner::outletSlots() const
{
    return ownerSlots;
}

bool RecordingOwner::respondsToAction(std::string_view selector) const
{
    return std::find(knownActions.begin(), knownActions.end(), selector) != knownActions.end();
}

void RecordingOwner::performAction(std::string_view selector, Control& sender)
{
    // The selector is copied, but the sender is kept as an address, so the control must still
    // exist when a test follows that pointer.
    sent.push_back({std::string(selector), &sender});
}

std::vector<std::pair<std::string, Control*>> RecordingOwner::bindings() const
{
    std::vector<std::pair<std::string, Control*>> result;
    for (const OwnerOutlet& outlet : ownerOutlets)
        result.emplace_back(std::string(outlet.slot.name), outlet.boundTo(*this));
    return result;
}

void RecordingOwner::bindToStandIns()
{
    standIns_.clear();
    standIns_.push_back(std::make_unique<HeadlessView>("standIn"));
    standIns_.push_back(std::make_unique<HeadlessPanel>("standIn"));
    standIns_.push_back(std::make_unique<HeadlessTextControl>("standIn"));
    standIns_.push_back(std::make_unique<HeadlessSlider>("standIn"));
    standIns_.push_back(std::make_unique<HeadlessLevelControl>("standIn"));
    standIns_.push_back(std::make_unique<HeadlessColourWell>("standIn"));
    standIns_.push_back(std::make_unique<HeadlessTextView>("standIn"));
    standIns_.push_back(std::make_unique<HeadlessButton>("standIn"));
    for (const OutletSlot& each : outletSlots()) {
        auto fitting = std::find_if(standIns_.begin(), standIns_.end(),
            [&](const std::unique_ptr<Control>& control) { return each.outlet.fits(control.get()); });
        if (fitting == standIns_.end())
            throw std::logic_error("no stand-in for an outlet");
        each.outlet.bind(*this, fitting->get());
    }
}

std::vector<std::string> RecordingDelegate::controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(
    Control&, FieldEditor& textView, const std::vector<std::string>&, TextRange range, int32_t* index)
{
    // Records the text as it is at the request, before the insertion: a test can still read "Bla"
    // here once the editor holds "Black".
    completionRequests.push_back({textView.string(), range});
    *index = selectIndex;
    return completions;
}

void RecordingDelegate::controlTextDidChange(const TextChangeNotification& notification)
{
    // Recorded before onTextChange runs, because that callback may complete the word and so post a
    // nested change. In this order the lists show the outer change first.
    notifications.push_back(notification);
    // Without a field editor an empty string is stored, which keeps this list in step with
    // notifications.
    changedTexts.push_back(notification.fieldEditor ? notification.fieldEditor->string() : std::string());
    if (onTextChange)
        onTextChange(notification);
}

bool RecordingDelegate::controlTextViewDoCommandBySelector(Control&, FieldEditor&, std::string_view command)
{
    commands.emplace_back(command);
    return handlesCommands;
}

} // namespace tintaro::platform::headless::testing
