/*
 * Turns a layout's XML into a nib of headless controls. The file variant loads the bytes and hands
 * them to readUiLayout, which parses them and starts a Reader at the top widget. The Reader walks
 * widgets and layouts depth first, adds each control to the nib before reading its children, and
 * passes down the page or sheet that contains them. The first failure ends the walk and comes back
 * through every level, so a caller gets a complete nib or a reason, never a partial nib.
 */
#include "platform/headless/UiLayoutReader.h"

#include "platform/headless/HeadlessButton.h"
#include "platform/headless/HeadlessColourWell.h"
#include "platform/headless/HeadlessLevelControl.h"
#include "platform/headless/HeadlessPanel.h"
#include "platform/headless/HeadlessSlider.h"
#include "platform/headless/HeadlessTextControl.h"
#include "platform/headless/HeadlessTextView.h"
#include "platform/headless/HeadlessView.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <optional>
#include <system_error>

namespace tintaro::platform::headless {

namespace {

using Failure = NibLoadFailure;

// The first property of that name wins. Without one the result is a null node, on which pugixml
// lets the callers go on asking for children and text, so they need no check of their own.
pugi::xml_node property(pugi::xml_node widget, std::string_view name)
{
    for (pugi::xml_node node : widget.children("property"))
        if (name == node.attribute("name").value())
            return node;
    return {};
}

// An empty string element gives an empty string, while a missing property, or one holding another
// type of value, gives nothing.
std::optional<std::string> stringProperty(pugi::xml_node widget, std::string_view name)
{
    const pugi::xml_node value = property(widget, name).child("string");
    if (!value)
        return std::nullopt;
    return std::string(value.text().get());
}

// The whole text must be one decimal number that fits 32 bits: "-5" gives -5, but "12px" stops
// before the end, "+5" and " 5" do not start a number, and 3000000000 is out of range. All of
// these count as absent.
std::optional<int32_t> numberProperty(pugi::xml_node widget, std::string_view name)
{
    const std::string_view text = property(widget, name).child("number").text().get();
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<bool> boolProperty(pugi::xml_node widget, std::string_view name)
{
    const pugi::xml_node value = property(widget, name).child("bool");
    if (!value)
        return std::nullopt;
    // Only the exact text "true" is true; "True" or "1" reads as false, not as absent.
    return std::string_view(value.text().get()) == "true";
}

template <class Control>
void readRange(Control& control, pugi::xml_node widget)
{
    // A bound the widget leaves out keeps the control's present one. The range goes first, so that
    // the value is set against the widget's bounds and not the control's initial ones.
    control.setRange(numberProperty(widget, "minimum").value_or(control.minimum()),
        numberProperty(widget, "maximum").value_or(control.maximum()));
    if (auto value = numberProperty(widget, "value"))
        control.setIntValue(*value);
}

StyledText plainStyledText(std::string text)
{
    StyledText styled;
    // The run is made before the text is moved away, while its size is still known: "abc" gets one
    // run from 0 of length 3. Empty text gets no run at all.
    if (!text.empty())
        styled.runs.push_back({0, text.size(), {}});
    styled.text = std::move(text);
    return styled;
}

/// The control for a widget of class `className`, or null for structure.
std::unique_ptr<HeadlessControl> makeControl(std::string_view className, std::string name, pugi::xml_node widget)
{
    if (className == "QLineEdit" || className == "QLabel") {
        // Absent properties count as not read-only and enabled, so a plain QLineEdit is editable;
        // a QLabel is never editable, whatever its properties say.
        const bool editable = className == "QLineEdit" && !boolProperty(widget, "readOnly").value_or(false)
            && boolProperty(widget, "enabled").value_or(true);
        auto control = std::make_unique<HeadlessTextControl>(std::move(name), editable);
        control->setStringValue(stringProperty(widget, "text").value_or(""));
        return control;
    }
    if (className == "QSlider") {
        auto control = std::make_unique<HeadlessSlider>(std::move(name));
        readRange(*control, widget);
        return control;
    }
    if (className == "QProgressBar") {
        auto control = std::make_unique<HeadlessLevelControl>(std::move(name));
        readRange(*control, widget);
        return control;
    }
    if (className == "ColorWell")
        return std::make_unique<HeadlessColourWell>(std::move(name));
    if (className == "QPushButton" || className == "QToolButton") {
        auto control = std::make_unique<HeadlessButton>(std::move(name));
        control->setTitle(stringProperty(widget, "text").value_or(""));
        control->setEnabled(boolProperty(widget, "enabled").value_or(true));
        return control;
    }
    if (className == "QTextBrowser" || className == "QTextEdit") {
        auto control = std::make_unique<HeadlessTextView>(std::move(name));
        if (auto text = stringProperty(widget, "plainText")) {
            const StyledText styled = plainStyledText(std::move(*text));
            // The storage copies the text, so the local may go at the end of this block.
            control->textStorage().setAttributedString(&styled);
        }
        return control;
    }
    if (className == "QDialog")
        return std::make_unique<HeadlessPanel>(std::move(name));
    // Null is no error: readWidget then adds no entry and reads the children into the surrounding
    // container.
    return nullptr;
}

// Holds references only, so the limits and the nib must outlive it. The nib also carries the
// walk's state: its root view tells whether the page exists, and its entries are what the control
// limit counts.
class Reader {
public:
    Reader(const UiLayoutLimits& limits, HeadlessNib& nib) : limits_(limits), nib_(nib) {}

    std::optional<Failure> readWidget(pugi::xml_node widget, HeadlessControl* container, int depth)
    {
        // The top widget is at depth 0, and a widget in its layout is at 2, since the layout
        // counts as a level but its item does not. With a limit of 64, depth 64 is read and 65
        // refused, which bounds the recursion.
        if (depth > limits_.maxDepth)
            return Failure::TooDeep;
        const std::string_view className = widget.attribute("class").value();
        // Even the top widget needs a class, although it becomes the page whichever class that is.
        if (className.empty())
            return Failure::Malformed;
        std::string name = widget.attribute("name").value();
        const bool top = nib_.rootView() == nullptr;
        std::unique_ptr<HeadlessControl> control =
            top ? std::make_unique<HeadlessView>(std::move(name)) : makeControl(className, std::move(name), widget);

        HeadlessControl* childContainer = container;
        if (control) {
            // Tested before adding, so a nib may hold exactly maxControls entries, the page
            // included. Structure widgets are not counted.
            if (nib_.entries().size() >= limits_.maxControls)
                return Failure::TooManyControls;
            HeadlessNib::Entry entry{std::move(control), stringProperty(widget, "action").value_or(""),
                stringProperty(widget, "delegate").value_or("")};
            // Labels pass this test as well as fields, since both are HeadlessTextControl.
            if (!entry.delegate.empty()
                && (entry.delegate != "owner" || !dynamic_cast<HeadlessTextControl*>(entry.control.get())))
                return Failure::BadDelegate;
            // Pages and sheets hold their controls; a sheet answers for its own input.
            const bool holdsControls = top || dynamic_cast<HeadlessPanel*>(entry.control.get());
            if (!holdsControls)
                entry.control->setContainer(container);
            // The entry is moved from here, so children must reach their container through the
            // reference that add returns.
            HeadlessControl& added = nib_.add(std::move(entry));
            if (holdsControls)
                childContainer = &added;
        }
        return readChildren(widget, childContainer, depth);
    }

private:
    // Elements other than widgets and layouts, such as properties, are passed over. Siblings are
    // read in document order, so entries follow that order too.
    std::optional<Failure> readChildren(pugi::xml_node parent, HeadlessControl* container, int depth)
    {
        for (pugi::xml_node child : parent.children()) {
            std::optional<Failure> failure;
            if (std::string_view(child.name()) == "widget")
                failure = readWidget(child, container, depth + 1);
            else if (std::string_view(child.name()) == "layout")
                failure = readLayout(child, container, depth + 1);
            if (failure)
                return failure;
        }
        return std::nullopt;
    }

    std::optional<Failure> readLayout(pugi::xml_node layout, HeadlessControl* container, int depth)
    {
        if (depth > limits_.maxDepth)
            return Failure::TooDeep;
        // An item is only a wrapper: its contents are read at the layout's own depth and into the
        // same container.
        for (pugi::xml_node item : layout.children("item"))
            if (auto failure = readChildren(item, container, depth))
                return failure;
        return std::nullopt;
    }

    const UiLayoutLimits& limits_;
    HeadlessNib& nib_;
};

} // namespace

Result<std::unique_ptr<HeadlessNib>, NibLoadFailure> readUiLayout(std::string_view xml, const UiLayoutLimits& limits)
{
    if (xml.size() > limits.maxBytes)
        return Failure::TooLarge;
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size()))
        return Failure::Malformed;
    const pugi::xml_node top = document.child("ui").child("widget");
    if (!top)
        return Failure::NoRootWidget;
    auto nib = std::make_unique<HeadlessNib>();
    // On failure the unique_ptr frees the nib with the controls added so far.
    if (auto failure = Reader(limits, *nib).readWidget(top, nullptr, 0))
        return *failure;
    return nib;
}

Result<std::unique_ptr<HeadlessNib>, NibLoadFailure> readUiLayoutFile(const std::filesystem::path& path,
    const UiLayoutLimits& limits)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return Failure::MissingFile;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return Failure::MissingFile;
    if (size > limits.maxBytes)
        return Failure::TooLarge;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Failure::MissingFile;
    // Read one byte past the limit, in case the file grew since its size was taken.
    std::string xml(static_cast<std::size_t>(std::min<std::uintmax_t>(size, limits.maxBytes)) + 1, '\0');
    // The buffer is longer than the expected file, so the read normally stops at the end and sets
    // the fail bit. Hence only bad() counts as an error, and gcount gives the true length: a
    // 100-byte file fills 100 of 101 bytes.
    file.read(xml.data(), static_cast<std::streamsize>(xml.size()));
    xml.resize(static_cast<std::size_t>(file.gcount()));
    if (file.bad())
        return Failure::MissingFile;
    // A file of maxBytes that has since grown arrives one byte too long, and is refused there as
    // TooLarge.
    return readUiLayout(xml, limits);
}

} // namespace tintaro::platform::headless
