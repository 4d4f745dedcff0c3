/*
 * Finds a widget's properties by name, with typed getters built on that lookup, and writes the
 * form in which messages name a widget.
 */
#include "platform/layout/LayoutDescription.h"

namespace tintaro::platform::layout {

const Property* Widget::property(std::string_view propertyName) const
{
    // The first match is also the only one in a list the reader filled, since it refuses a
    // property given twice.
    for (const Property& candidate : properties)
        if (candidate.name == propertyName)
            return &candidate;
    return nullptr;
}

std::optional<std::string> Widget::stringProperty(std::string_view propertyName) const
{
    const Property* found = property(propertyName);
    // Fields of other types keep their defaults, so without the type check a <bool> would read as
    // an empty text.
    if (!found || found->value.type != PropertyValue::Type::String)
        return std::nullopt;
    return found->value.text;
}

std::optional<int32_t> Widget::numberProperty(std::string_view propertyName) const
{
    const Property* found = property(propertyName);
    if (!found || found->value.type != PropertyValue::Type::Number)
        return std::nullopt;
    return found->value.number;
}

std::optional<bool> Widget::boolProperty(std::string_view propertyName) const
{
    const Property* found = property(propertyName);
    if (!found || found->value.type != PropertyValue::Type::Bool)
        return std::nullopt;
    return found->value.flag;
}

std::string describeWidget(const Widget& widget)
{
    return "'" + widget.name + "' (" + widget.className + ")";
}

} // namespace tintaro::platform::layout
