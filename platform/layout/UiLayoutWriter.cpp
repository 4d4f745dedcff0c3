/*
 * Builds the XML of a layout as a pugixml tree in memory, then serialises it to a string. Writing
 * starts at widget 0 and descends by index into the flat widget list, with Writer's two methods
 * calling each other for widgets inside boxes and boxes inside boxes. A widget that cannot be
 * reached from widget 0 is therefore not written, and the indices must form a tree, because the
 * recursion ends only where children and items run out. The custom class declaration and the tab
 * stops follow as siblings of the root widget.
 */
#include "platform/layout/UiLayoutWriter.h"

#include "platform/layout/LayoutVocabulary.h"

#include <pugixml.hpp>

#include <sstream>

namespace tintaro::platform::layout {

namespace {

using Type = PropertyValue::Type;

void appendNumber(pugi::xml_node parent, const char* name, int32_t value)
{
    parent.append_child(name).text().set(std::to_string(value).c_str());
}

void appendBool(pugi::xml_node parent, const char* name, bool value)
{
    parent.append_child(name).text().set(value ? "true" : "false");
}

void appendValue(pugi::xml_node property, const PropertyValue& value)
{
    // The value's type alone picks the element name, so the switch below must fill in the content
    // that belongs to that element. The name is copied into a std::string because append_child
    // needs a null-terminated one.
    pugi::xml_node node = property.append_child(std::string(valueElementName(value.type)).c_str());
    switch (value.type) {
    case Type::String:
    case Type::CString:
    case Type::Enum:
    case Type::Set:
        node.text().set(value.text.c_str());
        break;
    case Type::Number:
        node.text().set(std::to_string(value.number).c_str());
        break;
    case Type::Bool:
        node.text().set(value.flag ? "true" : "false");
        break;
    case Type::Rect:
        appendNumber(node, "x", value.x);
        appendNumber(node, "y", value.y);
        // A rectangle is a size with a position in front: 10, 20, 300, 200 gives x, y, width,
        // height, while a size enters here and gives only the last two.
        [[fallthrough]];
    case Type::Size:
        appendNumber(node, "width", value.width);
        appendNumber(node, "height", value.height);
        break;
    case Type::Font:
        // Only the font fields that are set get an element. An unset bold writes nothing, while a
        // bold set to false writes "false", so the two stay distinct.
        if (!value.font.family.empty())
            node.append_child("family").text().set(value.font.family.c_str());
        if (value.font.pointSize)
            appendNumber(node, "pointsize", *value.font.pointSize);
        if (value.font.bold)
            appendBool(node, "bold", *value.font.bold);
        if (value.font.italic)
            appendBool(node, "italic", *value.font.italic);
        if (value.font.underline)
            appendBool(node, "underline", *value.font.underline);
        break;
    }
}

void appendProperties(pugi::xml_node parent, const std::vector<Property>& properties, bool designable = true)
{
    for (const Property& property : properties) {
        pugi::xml_node node = parent.append_child("property");
        node.append_attribute("name").set_value(property.name.c_str());
        // Spacers pass false here, which marks each of their properties with stdset="0".
        if (!designable)
            node.append_attribute("stdset").set_value("0");
        appendValue(node, property.value);
    }
}

class Writer {
public:
    Writer(const LayoutDescription& layout, std::string_view indexProperty)
        : layout_(layout), indexProperty_(indexProperty)
    {
    }

    void widget(pugi::xml_node parent, std::size_t index)
    {
        const Widget& widget = layout_.widgets[index];
        pugi::xml_node node = parent.append_child("widget");
        node.append_attribute("class").set_value(widget.className.c_str());
        if (!widget.name.empty())
            node.append_attribute("name").set_value(widget.name.c_str());
        appendProperties(node, widget.properties);
        // A connection that is not set leaves no trace; one that is set becomes a string property
        // beside the widget's own.
        for (const auto& [name, connection] : {std::pair{"action", &widget.action}, {"delegate", &widget.delegate}})
            if (*connection) {
                pugi::xml_node property = node.append_child("property");
                property.append_attribute("name").set_value(name);
                property.append_attribute("stdset").set_value("0");
                property.append_child("string").text().set((*connection)->c_str());
            }
        // The number is the index in the widget list, not the order of writing: a child with index
        // 5 written before one with index 2 still carries 5.
        if (!indexProperty_.empty()) {
            pugi::xml_node mark = node.append_child("property");
            mark.append_attribute("name").set_value(indexProperty_.c_str());
            mark.append_attribute("stdset").set_value("0");
            appendNumber(mark, "number", static_cast<int32_t>(index));
        }
        if (widget.box)
            box(node, *widget.box);
        // Widgets held by the box were written through its items, so an index belongs either there
        // or in the children; listed in both, it would be written twice. The call needs this->
        // because the local variable hides the method.
        for (std::size_t child : widget.children)
            this->widget(node, child);
    }

private:
    void box(pugi::xml_node parent, const Box& box)
    {
        pugi::xml_node node = parent.append_child("layout");
        node.append_attribute("class").set_value(box.className.c_str());
        if (!box.name.empty())
            node.append_attribute("name").set_value(box.name.c_str());
        appendProperties(node, box.properties);
        for (const Item& item : box.items) {
            pugi::xml_node cell = node.append_child("item");
            // Zero is a real row or column, so only negative values mean no position. Spans of 1
            // are left out: row 0, column 1, one row and two columns gives row="0" column="1"
            // colspan="2".
            if (item.row >= 0)
                cell.append_attribute("row").set_value(item.row);
            if (item.column >= 0)
                cell.append_attribute("column").set_value(item.column);
            if (item.rowSpan != 1)
                cell.append_attribute("rowspan").set_value(item.rowSpan);
            if (item.columnSpan != 1)
                cell.append_attribute("colspan").set_value(item.columnSpan);
            if (!item.alignment.empty())
                cell.append_attribute("alignment").set_value(item.alignment.c_str());
            if (const auto* ref = std::get_if<WidgetRef>(&item.content)) {
                widget(cell, ref->index);
            } else if (const auto* inner = std::get_if<std::unique_ptr<Box>>(&item.content)) {
                // The nested box is dereferenced without a test, so the pointer must not be null.
                this->box(cell, **inner);
            } else {
                // Whatever is neither a widget nor a box must be a spacer; std::get throws if the
                // item holds another alternative.
                const Spacer& spacer = std::get<Spacer>(item.content);
                pugi::xml_node node = cell.append_child("spacer");
                if (!spacer.name.empty())
                    node.append_attribute("name").set_value(spacer.name.c_str());
                appendProperties(node, spacer.properties, false);
            }
        }
    }

    // Held by reference, so the layout must outlive the Writer.
    const LayoutDescription& layout_;
    // An owned copy, since the view passed in need not end in a null and c_str() is needed for
    // each widget.
    std::string indexProperty_;
};

} // namespace

std::string writeUiLayout(const LayoutDescription& layout, std::string_view indexProperty)
{
    pugi::xml_document document;
    pugi::xml_node ui = document.append_child("ui");
    ui.append_attribute("version").set_value("4.0");
    if (!layout.widgets.empty())
        Writer(layout, indexProperty).widget(ui, 0);

    bool hasColourWell = false;
    for (const Widget& widget : layout.widgets)
        hasColourWell = hasColourWell || widget.className == "ColorWell";
    // One declaration serves however many widgets use the class, and it names QFrame as the base.
    if (hasColourWell) {
        pugi::xml_node custom = ui.append_child("customwidgets").append_child("customwidget");
        custom.append_child("class").text().set("ColorWell");
        custom.append_child("extends").text().set("QFrame");
    }
    if (!layout.tabStops.empty()) {
        pugi::xml_node stops = ui.append_child("tabstops");
        for (const std::string& stop : layout.tabStops)
            stops.append_child("tabstop").text().set(stop.c_str());
    }

    std::ostringstream out;
    // Texts were stored raw above; pugixml escapes characters such as < and & while saving.
    document.save(out, " ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

} // namespace tintaro::platform::layout
