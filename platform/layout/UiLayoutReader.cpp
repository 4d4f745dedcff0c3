/*
 * Turns the bytes of a .ui layout into a LayoutDescription, or into the first NibLoadError met, in
 * stages that each rely on the one before. Size and characters are checked on the raw bytes,
 * pugixml parses them, checkBounds walks the tree without recursion, and then Reader descends
 * recursively from <ui> through widgets, boxes and items. Reader appends the widgets to one flat
 * vector in document order and links them by index, because growing the vector can move them. A
 * Checked is empty on success; a failure is handed up at once, so a half-filled description is not
 * returned.
 */
#include "platform/layout/UiLayoutReader.h"

#include "base/Utf8.h"
#include "platform/layout/LayoutVocabulary.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <system_error>

namespace tintaro::platform::layout {

namespace {

using Failure = NibLoadFailure;
using Type = PropertyValue::Type;
using Checked = std::optional<NibLoadError>;

// Compares the text, not the pointer. A null pugixml node has the name "", so asking a missing
// node for "ui" gives false and needs no null test first.
bool named(pugi::xml_node node, std::string_view name)
{
    return name == node.name();
}

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

/// The bounds every element must keep, checked over the whole document
/// before anything reads it: each element visited once, each attribute
/// looked at once, and no recursion.
Checked checkBounds(const pugi::xml_document& document, const LayoutLimits& limits)
{
    // Counts the elements open at `node`; other nodes leave it alone. For <ui><widget/></ui>, ui
    // makes it 1 and widget 2, the childless widget drops it back to 1, climbing to ui makes it 0,
    // and the document node above is no element, so the walk ends.
    int depth = 0;
    std::size_t widgets = 0;
    pugi::xml_node node = document.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            ++depth;
            if (depth > limits.maxDepth)
                return NibLoadError{Failure::TooDeep, {},
                    "elements nested deeper than " + std::to_string(limits.maxDepth)};
            // The count goes by element name wherever the element stands, before Reader applies
            // its own rules. The && makes the increment run for widgets alone: with a maximum of
            // 3, the fourth widget fails.
            if (named(node, "widget") && ++widgets > limits.maxWidgets)
                return NibLoadError{Failure::TooManyControls, {},
                    "more than " + std::to_string(limits.maxWidgets) + " widgets"};
            // The count is tested before the name is compared with the earlier ones, which bounds
            // the comparing: 10 attributes make at most 45 pairs. Repeated names must be refused
            // here because pugixml keeps both, and its lookup by name would quietly return the
            // first.
            std::size_t attributes = 0;
            for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
                 attribute = attribute.next_attribute()) {
                if (++attributes > limits.maxAttributesPerElement)
                    return NibLoadError{Failure::TooManyAttributes, node.attribute("name").value(),
                        "an element <" + std::string(node.name()) + "> with more than "
                            + std::to_string(limits.maxAttributesPerElement) + " attributes"};
                // Few attributes each, so the pairs are few too.
                for (pugi::xml_attribute earlier = node.first_attribute(); earlier != attribute;
                     earlier = earlier.next_attribute())
                    if (std::strcmp(earlier.name(), attribute.name()) == 0)
                        return NibLoadError{Failure::Malformed, {},
                            "malformed XML: attribute " + std::string(attribute.name()) + " twice on <"
                                + node.name() + ">"};
            }
            // An element with children stays counted in `depth` while its subtree is walked; the
            // climb below takes it off again when the walk comes back up to it.
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            // An element without children closes at once. Without this step, its following
            // siblings would count as nested inside it.
            --depth;
        }
        // Next: the sibling, or the sibling of the nearest parent that has one.
        while (node && !node.next_sibling()) {
            // Moving up to an element closes it, since its last child is done. The parent of a
            // top-level node is the document, which is no element; the null node set then ends
            // both loops.
            node = node.parent();
            if (node.type() == pugi::node_element)
                --depth;
            else
                node = {};
        }
        if (node)
            node = node.next_sibling();
    }
    return std::nullopt;
}

/// Whether `c` may stand in an XML 1.0 document: Qt's reader refuses the
/// rest, so the check refuses it too and both backends read the same.
bool isXmlCharacter(char32_t c)
{
    // Below 0x20 just tab, line feed and carriage return pass, so 0x0B fails, while 0x7F passes.
    // 0xFFFE and 0xFFFF are refused though they can be encoded in UTF-8.
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

/// The byte at which `text` stops being UTF-8 of XML characters, if it does.
std::optional<std::size_t> firstBadCharacter(std::string_view text)
{
    // Used twice over: on the raw file, and again on names and texts after parsing. The second use
    // is needed because a reference such as &#1; is plain ASCII in the file and becomes the
    // forbidden character only when pugixml expands it.
    std::size_t at = 0;
    while (at < text.size()) {
        // ASCII first: nearly every byte of a layout.
        const auto byte = static_cast<unsigned char>(text[at]);
        // Tab and line breaks lie below 0x20, so they take the slower path through the decoder and
        // isXmlCharacter. For "a" followed by byte 0x01, `at` goes to 1, the decoded code point 1
        // is refused, and 1 is returned.
        if (byte >= 0x20 && byte < 0x80) {
            ++at;
            continue;
        }
        const std::optional<base::Utf8Sequence> sequence = base::decodeUtf8(text, at);
        if (!sequence || !isXmlCharacter(sequence->codePoint))
            return at;
        at += sequence->length;
    }
    return std::nullopt;
}

std::string trimmed(std::string_view text)
{
    // Exactly the four white space characters of XML. The standard isspace would depend on the
    // locale and also take vertical tab and form feed.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// Accepts one whole decimal int32_t with white space around it. "-5" gives -5; an empty text,
// "+5", "12px" and 2147483648 give nothing, the last because from_chars reports a value out of
// range.
std::optional<int32_t> readNumber(pugi::xml_node node)
{
    const std::string text = trimmed(node.text().get());
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so the end must be compared
    // as well: for "12px" it reports no error and leaves 12 in `value`.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Recursive descent over a document that checkBounds has already passed; that check is what bounds
// the recursion here and makes each attribute name unique on its element. One Reader serves one
// document: readUi takes a widget already in the output as the first top widget.
class Reader {
public:
    Reader(const LayoutLimits& limits, LayoutDescription& out) : limits_(limits), out_(out) {}

    Checked readUi(pugi::xml_node ui)
    {
        // These attributes are accepted and then not looked at again; nothing of them reaches the
        // description.
        if (auto failure = onlyAttributes(ui, {"version", "language", "displayname", "stdsetdef", "stdSetDef",
                "idbasedtr", "connectslotsbyname"}, {}))
            return failure;
        for (pugi::xml_node child : ui.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string_view name = child.name();
            if (name == "widget") {
                // The vector doubles as the flag for "top widget seen", which works because
                // readWidget appends the widget before it reads anything inside it.
                if (!out_.widgets.empty())
                    return notAllowed({}, "a second top widget");
                if (auto failure = readWidget(child, noParent))
                    return failure;
            } else if (name == "tabstops") {
                // Tab stops are kept as trimmed names in file order. Text is checked after it is
                // stored, which does no harm, since a failure drops the whole description.
                for (pugi::xml_node stop : child.children())
                    if (stop.type() == pugi::node_element) {
                        if (!named(stop, "tabstop"))
                            return notAllowed({}, "element <" + std::string(stop.name()) + "> in <tabstops>");
                        out_.tabStops.push_back(trimmed(stop.text().get()));
                        if (firstBadCharacter(out_.tabStops.back()))
                            return malformed({}, "a tab stop with a character XML does not allow");
                    }
            } else if (name == "resources" || name == "connections") {
                // Resource files and signal connections would reach past the page.
                if (child.first_child())
                    return notAllowed({}, "a layout's " + std::string(name) + " must be empty");
            } else if (!oneOf(name, {"class", "author", "comment", "exportmacro", "layoutdefault", "customwidgets"})) {
                // Custom widget declarations and layout defaults are not
                // needed: the backends know their one custom class.
                return notAllowed({}, "element <" + std::string(name) + ">");
            }
        }
        // Tested after the loop because the elements of <ui> may come in any order: tab stops
        // before the top widget are accepted, and only the end shows that no widget came.
        if (out_.widgets.empty())
            return NibLoadError{Failure::NoRootWidget, {}, "the layout makes no widget: no <ui> with a top <widget>"};
        return std::nullopt;
    }

private:
    // For things outside the allow-list. `what` must be a noun phrase, because the sentence is
    // finished here: "a second top widget" becomes "a second top widget is not allowed in a page
    // layout".
    static NibLoadError notAllowed(std::string control, std::string what)
    {
        return NibLoadError{Failure::NotAllowed, std::move(control), what + " is not allowed in a page layout"};
    }

    // For input that contradicts itself or cannot be read as its type, as opposed to well-formed
    // input that a page may not use. `control` is the widget concerned, or empty when none can be
    // named.
    static NibLoadError malformed(std::string control, std::string what)
    {
        return NibLoadError{Failure::Malformed, std::move(control), "malformed layout: " + what};
    }

    /// Refuses any attribute outside `allowed`; the control concerned is `control`.
    static Checked onlyAttributes(pugi::xml_node node, std::initializer_list<std::string_view> allowed,
        const std::string& control)
    {
        // Refuses on the first unknown name, so an empty list means that no attribute at all may
        // stand on the element. Missing attributes are no failure here; callers that need one test
        // its value themselves.
        for (pugi::xml_attribute attribute : node.attributes())
            if (!oneOf(attribute.name(), allowed))
                return notAllowed(control, "attribute " + std::string(attribute.name()) + " on <" + node.name() + ">");
        return std::nullopt;
    }

    // Appends the widget, then everything inside it, so a parent has a lower index than its
    // descendants. `parent` is an index into the same vector, or noParent for the top widget.
    Checked readWidget(pugi::xml_node element, std::size_t parent)
    {
        Widget widget;
        widget.className = element.attribute("class").value();
        widget.name = element.attribute("name").value();
        widget.parent = parent;
        // The name is tested before the other rules because their errors carry it. This failure
        // therefore leaves the control empty instead of passing on the bad name.
        if (firstBadCharacter(widget.name))
            return malformed({}, "a widget name with a character XML does not allow");
        // pugixml gives "" for an absent attribute, so a missing class and an empty one end here
        // alike. A missing name is accepted and stays empty.
        if (widget.className.empty())
            return malformed(widget.name, "a widget without a class");
        if (auto failure = onlyAttributes(element, {"class", "name", "native"}, widget.name))
            return failure;
        const std::optional<ControlKind> kind = kindOfClass(widget.className);
        if (!kind)
            return notAllowed(widget.name, "class " + widget.className);
        widget.kind = parent == noParent ? ControlKind::Page : *kind;

        // Keep the index, not a reference: reading the children appends to the vector, and a
        // reallocation would leave a reference dangling. That is why the loop below goes through
        // out_.widgets[index] each time.
        const std::size_t index = out_.widgets.size();
        out_.widgets.push_back(std::move(widget));

        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string_view name = child.name();
            Checked failure;
            // Tested ahead of the branches that would read the child, so a control that holds no
            // children is refused before anything inside it is added. The class decides, not the
            // kind, so the top widget has to meet this rule too.
            if ((name == "widget" || name == "layout") && !holdsChildren(out_.widgets[index].className))
                failure = notAllowed(out_.widgets[index].name,
                    "a <" + std::string(name) + "> inside a " + out_.widgets[index].className + ", which holds none");
            else if (name == "property")
                failure = readWidgetProperty(child, index);
            else if (name == "widget") {
                // The child's index is noted before the child exists: readWidget will append it at
                // exactly the present size. With 3 widgets read so far, 3 is noted and the child
                // lands at 3, its own descendants from 4 on. Swapping the two lines would note an
                // index past the child.
                out_.widgets[index].children.push_back(out_.widgets.size());
                failure = readWidget(child, index);
            }
            else if (name == "layout")
                failure = readWidgetBox(child, index);
            else if (name != "zorder")
                failure = notAllowed(out_.widgets[index].name, "element <" + std::string(name) + "> in a widget");
            if (failure)
                return failure;
        }
        return std::nullopt;
    }

    Checked readWidgetBox(pugi::xml_node element, std::size_t owner)
    {
        // `box` is set only when a layout has been read to its end, so it is set here just when an
        // earlier sibling <layout> was read. Layouts nested in items go from readItem straight to
        // readBox and do not meet this test.
        if (out_.widgets[owner].box)
            return malformed(out_.widgets[owner].name, "a widget with two layouts");
        // Built apart from the widget, because readBox may append widgets and move the owner while
        // it runs. The owner is looked up again by index once that is done.
        auto box = std::make_unique<Box>();
        if (auto failure = readBox(element, owner, *box))
            return failure;
        out_.widgets[owner].box = std::move(box);
        return std::nullopt;
    }

    // Sorts a property into one of two places: action and delegate become the widget's
    // connections, and the rest must pass the allow-list before joining its property list.
    Checked readWidgetProperty(pugi::xml_node element, std::size_t index)
    {
        const std::string control = out_.widgets[index].name;
        auto read = readProperty(element, control, out_.widgets[index].className, describeWidget(out_.widgets[index]));
        if (!read)
            return read.error();
        Property property = std::move(read).value();
        // A reference is fine from here on, since nothing below adds a widget.
        Widget& widget = out_.widgets[index];
        if (property.name == "action" || property.name == "delegate") {
            // The connections the binder makes, not properties of a widget.
            if (property.value.type != Type::String)
                return malformed(control, "the " + property.name + " of " + describeWidget(widget) + " is no <string>");
            std::optional<std::string>& connection = property.name == "action" ? widget.action : widget.delegate;
            // Tests whether the optional is set, not whether its text is empty, so an empty first
            // action still makes a second one a duplicate.
            if (connection)
                return malformed(control, "property " + property.name + " twice");
            connection = std::move(property.value.text);
            return std::nullopt;
        }
        // readProperty has already put the name to the allow-list; this second question covers the
        // value, its type and its bounds.
        if (auto refusal = refusalOfProperty(widget.className, property, limits_))
            return NibLoadError{refusal->kind, control, describeWidget(widget) + ": " + refusal->reason};
        return addProperty(widget.properties, std::move(property), control);
    }

    static Checked addProperty(std::vector<Property>& properties, Property property, const std::string& control)
    {
        // Qt would take the last of two, the headless backend the first: neither is right.
        for (const Property& earlier : properties)
            if (earlier.name == property.name)
                return malformed(control, "property " + property.name + " twice");
        properties.push_back(std::move(property));
        return std::nullopt;
    }

    // `owner` is the widget the whole nest of layouts belongs to. It is passed down unchanged, so
    // for a page at index 0 holding a layout that holds another layout with a button, the button's
    // parent is 0: layouts do not count as parents.
    Checked readBox(pugi::xml_node element, std::size_t owner, Box& box)
    {
        // A copy: reading the items adds widgets, which may move the others.
        const std::string control = out_.widgets[owner].name;
        box.className = element.attribute("class").value();
        box.name = element.attribute("name").value();
        if (firstBadCharacter(box.name))
            return malformed(control, "a layout name with a character XML does not allow");
        if (auto failure = onlyAttributes(element, {"class", "name"}, control))
            return failure;
        if (!isAllowedBoxClass(box.className))
            return notAllowed(control, "layout class " + (box.className.empty() ? "(none)" : box.className));
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (named(child, "property")) {
                auto read = readProperty(child, control, box.className, "layout '" + box.name + "'");
                if (!read)
                    return read.error();
                // The value must be looked at before the next step moves it out of `read`.
                if (auto refusal = refusalOfProperty(box.className, read.value(), limits_))
                    return NibLoadError{refusal->kind, control, "layout '" + box.name + "': " + refusal->reason};
                if (auto failure = addProperty(box.properties, std::move(read).value(), control))
                    return failure;
            } else if (named(child, "item")) {
                if (auto failure = readItem(child, owner, box))
                    return failure;
            } else {
                return notAllowed(control, "element <" + std::string(child.name()) + "> in a layout");
            }
        }
        return std::nullopt;
    }

    // Reads the cell and alignment first, then the single thing the item holds, and appends the
    // item to the box only when all of it has passed. Items thus keep their file order.
    Checked readItem(pugi::xml_node element, std::size_t owner, Box& box)
    {
        const std::string control = out_.widgets[owner].name;
        if (auto failure = onlyAttributes(element, {"row", "column", "rowspan", "colspan", "alignment"}, control))
            return failure;
        Item item;
        struct Cell {
            const char* attribute;
            int32_t* value;
            int32_t lowest;
        };
        // The table holds pointers into the local `item`, so one loop can fill all four fields. A
        // row or column starts at 0, while a span covers at least one cell and so starts at 1.
        const Cell cells[] = {{"row", &item.row, 0}, {"column", &item.column, 0}, {"rowspan", &item.rowSpan, 1},
            {"colspan", &item.columnSpan, 1}};
        for (const Cell& cell : cells) {
            // An absent attribute leaves the field at the default that Item gives it; a present
            // but empty one is refused as no number.
            const pugi::xml_attribute attribute = element.attribute(cell.attribute);
            if (!attribute)
                continue;
            const std::string text = trimmed(attribute.value());
            int32_t value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || error != std::errc() || end != text.data() + text.size())
                return malformed(control, "item " + std::string(cell.attribute) + " '" + text + "' is no number");
            // A grid keeps a row and a column for every index up to the highest.
            if (value < cell.lowest || value >= limits_.maxGridCells)
                return NibLoadError{Failure::OutOfBounds, control, "item " + std::string(cell.attribute) + " "
                        + std::to_string(value) + " is past the bound of " + std::to_string(limits_.maxGridCells)};
            *cell.value = value;
        }
        item.alignment = element.attribute("alignment").value();
        // Checks the characters alone, not whether the names exist: "Qt::AlignLeft|Qt::AlignTop"
        // passes, and a space or a comma does not. The cast matters because isalnum is undefined
        // for the negative values a plain char can have.
        if (!item.alignment.empty()
            && !std::all_of(item.alignment.begin(), item.alignment.end(), [](char c) {
                   return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':' || c == '|';
               }))
            return malformed(control, "item alignment '" + item.alignment + "'");

        bool filled = false;
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (filled)
                return malformed(control, "an item that holds two things");
            filled = true;
            const std::string_view name = child.name();
            if (name == "widget") {
                // The reference is taken before the read, as for a directly nested widget. The
                // widget gets `owner` as parent but is not entered in the owner's `children`; it
                // is reached through this item instead.
                item.content = WidgetRef{out_.widgets.size()};
                if (auto failure = readWidget(child, owner))
                    return failure;
            } else if (name == "layout") {
                // Box and item nest in each other, so the inner box is held by pointer. It is
                // moved into the item only after readBox has filled it without failure.
                auto inner = std::make_unique<Box>();
                if (auto failure = readBox(child, owner, *inner))
                    return failure;
                item.content = std::move(inner);
            } else if (name == "spacer") {
                Spacer spacer;
                if (auto failure = readSpacer(child, control, spacer))
                    return failure;
                item.content = std::move(spacer);
            } else {
                return notAllowed(control, "element <" + std::string(name) + "> in a layout item");
            }
        }
        // White space and other text do not set `filled`, so an item with nothing but blanks
        // inside is refused as empty.
        if (!filled)
            return malformed(control, "an empty layout item");
        box.items.push_back(std::move(item));
        return std::nullopt;
    }

    Checked readSpacer(pugi::xml_node element, const std::string& control, Spacer& spacer)
    {
        spacer.name = element.attribute("name").value();
        if (firstBadCharacter(spacer.name))
            return malformed(control, "a spacer name with a character XML does not allow");
        if (auto failure = onlyAttributes(element, {"name"}, control))
            return failure;
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (!named(child, "property"))
                return notAllowed(control, "element <" + std::string(child.name()) + "> in a spacer");
            // The fixed word "spacer" stands in for a class name, since a spacer has no class
            // attribute and the allow-list knows it by that word.
            auto read = readProperty(child, control, "spacer", "spacer '" + spacer.name + "'");
            if (!read)
                return read.error();
            if (auto refusal = refusalOfProperty("spacer", read.value(), limits_))
                return NibLoadError{refusal->kind, control, "spacer '" + spacer.name + "': " + refusal->reason};
            if (auto failure = addProperty(spacer.properties, std::move(read).value(), control))
                return failure;
        }
        return std::nullopt;
    }

    /// A <property> with its one value, read by type; not yet checked
    /// against the allow-list.
    /// `holder` names the widget, layout or spacer in messages; `className`
    /// is what the allow-list knows it by.
    base::Result<Property, NibLoadError> readProperty(pugi::xml_node element, const std::string& control,
        std::string_view className, const std::string& holder) const
    {
        if (auto failure = onlyAttributes(element, {"name", "stdset"}, control))
            return *failure;
        Property property;
        property.name = element.attribute("name").value();
        if (property.name.empty())
            return malformed(control, "a property without a name");
        // Refused by name first: a value the format has no type for may be
        // exactly what made the property dangerous (a source <url>).
        if (property.name != "action" && property.name != "delegate")
            if (auto refusal = refusalOfPropertyName(className, property.name))
                return NibLoadError{refusal->kind, control, holder + ": " + refusal->reason};
        pugi::xml_node valueNode;
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element)
                continue;
            // The null node stands for "no value seen yet", so it serves both this test for a
            // second value and the test for none after the loop.
            if (valueNode)
                return malformed(control, "property " + property.name + " with two values");
            valueNode = child;
        }
        if (!valueNode)
            return malformed(control, "property " + property.name + " without a value");
        auto value = readValue(valueNode, property.name, control);
        if (!value)
            return value.error();
        property.value = std::move(value).value();
        return property;
    }

    /// The numbers inside a <size> or <rect>, each named once.
    static Checked readParts(pugi::xml_node element, const std::string& what, const std::string& control,
        std::initializer_list<std::pair<std::string_view, int32_t*>> parts)
    {
        std::size_t seen = 0;
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element)
                continue;
            // The caller's list pairs each allowed name with the field to fill, so <size> and
            // <rect> share this code. An unknown name and an unreadable number give the same
            // error, which quotes at most 32 bytes of the text to keep the message short.
            const auto part = std::find_if(parts.begin(), parts.end(),
                [&](const auto& candidate) { return candidate.first == child.name(); });
            const std::optional<int32_t> number = readNumber(child);
            if (part == parts.end() || !number)
                return malformed(control, what + " holds <" + std::string(child.name()) + "> '"
                        + trimmed(child.text().get()).substr(0, 32) + "'");
            *part->second = *number;
            ++seen;
        }
        if (seen != parts.size())
            return malformed(control, what + " needs each of its numbers once");
        return std::nullopt;
    }

    // The element's name alone decides the type, and just the matching fields of PropertyValue are
    // filled; whether the property may have that type is left to refusalOfProperty.
    static base::Result<PropertyValue, NibLoadError> readValue(pugi::xml_node node, const std::string& property,
        const std::string& control)
    {
        PropertyValue value;
        const std::string_view type = node.name();
        const std::string what = "property " + property;
        // Strings and fonts are left out because their branches call onlyAttributes themselves.
        // For the other types any attribute is refused, so looking at the first one is enough.
        if (type != "string" && type != "font" && node.first_attribute())
            return notAllowed(control, "attribute " + std::string(node.first_attribute().name()) + " on <"
                    + std::string(type) + ">");
        if (type == "string" || type == "cstring" || type == "enum" || type == "set") {
            value.type = type == "string" ? Type::String
                : type == "cstring"      ? Type::CString
                : type == "enum"         ? Type::Enum
                                         : Type::Set;
            if (type == "string")
                if (auto failure = onlyAttributes(node, {"notr", "comment", "extracomment", "id"}, control))
                    return *failure;
            // text() sees just the text directly inside the element, so markup such as
            // <string>a<b>c</b></string> would lose a part unnoticed if it were not refused here.
            for (pugi::xml_node inner : node.children())
                if (inner.type() == pugi::node_element)
                    return malformed(control, what + " holds elements inside its <" + std::string(type) + ">");
            // White space in a <string> may belong to what the user sees, so it is kept; around an
            // enum, a set or a cstring it is only file formatting and is cut off.
            value.text = type == "string" ? std::string(node.text().get()) : trimmed(node.text().get());
            if (firstBadCharacter(value.text))
                return malformed(control, what + " holds a character XML does not allow");
        } else if (type == "number") {
            value.type = Type::Number;
            const std::optional<int32_t> number = readNumber(node);
            if (!number)
                return malformed(control, what + " is no 32-bit number");
            value.number = *number;
        } else if (type == "bool") {
            value.type = Type::Bool;
            // Only the lower-case words count: "True" and "1" are refused instead of being read as
            // false.
            const std::string text = trimmed(node.text().get());
            if (text != "true" && text != "false")
                return malformed(control, what + " is neither true nor false");
            value.flag = text == "true";
        } else if (type == "size") {
            value.type = Type::Size;
            if (auto failure = readParts(node, what, control, {{"width", &value.width}, {"height", &value.height}}))
                return *failure;
        } else if (type == "rect") {
            value.type = Type::Rect;
            if (auto failure = readParts(node, what, control,
                    {{"x", &value.x}, {"y", &value.y}, {"width", &value.width}, {"height", &value.height}}))
                return *failure;
        } else if (type == "font") {
            value.type = Type::Font;
            if (auto failure = onlyAttributes(node, {}, control))
                return *failure;
            if (auto failure = readFont(node, what, control, value.font))
                return *failure;
        } else {
            return notAllowed(control, "a value of type <" + std::string(type) + "> (" + what + ")");
        }
        return value;
    }

    // Parts may come in any order and may be left out; an absent part keeps the default of
    // FontValue, so an empty <font> is accepted.
    static Checked readFont(pugi::xml_node node, const std::string& what, const std::string& control, FontValue& font)
    {
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string_view part = child.name();
            if (part == "family") {
                font.family = trimmed(child.text().get());
                if (firstBadCharacter(font.family))
                    return malformed(control, what + " has a family with a character XML does not allow");
            } else if (part == "pointsize") {
                // The optional serves as the result of the read and as the stored value. Any
                // 32-bit number gets through this step, since only its form is tested here.
                font.pointSize = readNumber(child);
                if (!font.pointSize)
                    return malformed(control, what + " has a point size that is no number");
            } else if (part == "bold" || part == "italic" || part == "underline") {
                const std::string text = trimmed(child.text().get());
                if (text != "true" && text != "false")
                    return malformed(control, what + " " + std::string(part) + " is neither true nor false");
                (part == "bold" ? font.bold : part == "italic" ? font.italic : font.underline) = text == "true";
            } else {
                return notAllowed(control, "font part <" + std::string(part) + ">");
            }
        }
        return std::nullopt;
    }

    // Both are references, so the limits and the description must outlive the Reader. readUiLayout
    // meets this by using a temporary Reader within a single statement.
    const LayoutLimits& limits_;
    LayoutDescription& out_;
};

} // namespace

base::Result<LayoutDescription, NibLoadError> readUiLayout(std::string_view xml, const LayoutLimits& limits)
{
    // The size comes first because the character scan and the parser both take time, and the
    // parser memory, in proportion to it. A text of exactly maxBytes is accepted.
    if (xml.size() > limits.maxBytes)
        return NibLoadError{Failure::TooLarge, {},
            "the layout is larger than a layout may be (" + std::to_string(limits.maxBytes) + " bytes)"};
    if (const auto bad = firstBadCharacter(xml))
        return NibLoadError{Failure::Malformed, {},
            "malformed XML at byte " + std::to_string(*bad) + ": not UTF-8, or a character XML does not allow"};
    pugi::xml_document document;
    // The encoding is fixed so that pugixml reads the bytes just as the scan above did, instead of
    // guessing another encoding. The default flags drop comments and text made only of white
    // space, which is why <resources> with a line break inside still counts as empty in readUi.
    const pugi::xml_parse_result parsed
        = document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        return NibLoadError{Failure::Malformed, {},
            "malformed XML at byte " + std::to_string(parsed.offset) + ": " + parsed.description()};
    // Must come before Reader, whose methods call each other once or more per level of nesting:
    // without a bound on the depth, a deeply nested layout could exhaust the stack.
    if (auto failure = checkBounds(document, limits))
        return *failure;
    const pugi::xml_node ui = document.document_element();
    if (!named(ui, "ui"))
        return NibLoadError{Failure::NoRootWidget, {}, "the layout makes no widget: no <ui> with a top <widget>"};
    LayoutDescription description;
    if (auto failure = Reader(limits, description).readUi(ui))
        return *failure;
    return description;
}

base::Result<LayoutDescription, NibLoadError> readUiLayoutFile(const std::filesystem::path& path,
    const LayoutLimits& limits)
{
    const auto cannotRead = [&] { return NibLoadError{Failure::MissingFile, {}, "cannot read " + path.string()}; };
    const auto tooLarge = [&] {
        return NibLoadError{Failure::TooLarge, {}, path.string() + " is larger than a layout may be"};
    };
    std::error_code error;
    // False for a missing path, a directory or a failed query alike, so all of them become
    // MissingFile. It also keeps out pipes and devices, which have no fixed size and could block
    // the read. The error_code overloads report failure without throwing.
    if (!std::filesystem::is_regular_file(path, error))
        return cannotRead();
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return cannotRead();
    // Refuses by the size on disk before any memory is taken for the content; the same limit is
    // applied again to the bytes really read.
    if (size > limits.maxBytes)
        return tooLarge();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return cannotRead();
    // Read one byte past the limit, in case the file grew since its size was taken.
    std::string xml(static_cast<std::size_t>(std::min<std::uintmax_t>(size, limits.maxBytes)) + 1, '\0');
    file.read(xml.data(), static_cast<std::streamsize>(xml.size()));
    // The buffer is one byte longer than the size found, so a read normally runs into the end of
    // the file: 100 bytes on disk give a buffer of 101 and a gcount of 100. Cutting to gcount
    // removes the unused zero byte, which the character scan would refuse.
    xml.resize(static_cast<std::size_t>(file.gcount()));
    // Asks for bad(), not for a plain failure: reaching the end of the file sets failbit as well,
    // so testing the stream itself would refuse files that were read in full.
    if (file.bad())
        return cannotRead();
    if (xml.size() > limits.maxBytes)
        return tooLarge();
    return readUiLayout(xml, limits);
}

} // namespace tintaro::platform::layout
