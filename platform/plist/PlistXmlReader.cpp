#include "platform/plist/PlistXmlReader.h"

#include "platform/plist/PlistReading.h"
#include "base/Ascii.h"
#include "base/Utf8.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace tintaro::platform::plistreading {

namespace {

// pugixml parses without recursion, so nesting is bounded by our own walk.
// Escapes are decoded here rather than by pugixml: its texts end at a NUL,
// so "&#0;" would cut a text short without a trace.
constexpr unsigned parseOptions =
    pugi::parse_cdata | pugi::parse_eol | pugi::parse_ws_pcdata_single | pugi::parse_fragment;

/// A character reference's code point ("#65" or "#x41"); refuses anything
/// beyond Unicode. NUL and surrogates pass here and fail the text check.
uint32_t characterReference(std::string_view reference)
{
    int base = 10;
    reference.remove_prefix(1);  // '#'
    if (!reference.empty() && (reference.front() == 'x' || reference.front() == 'X')) {
        base = 16;
        reference.remove_prefix(1);
    }
    uint32_t codePoint = 0;
    const auto [end, error] = std::from_chars(reference.data(), reference.data() + reference.size(), codePoint, base);
    if (reference.empty() || error != std::errc() || end != reference.data() + reference.size() || codePoint > 0x10FFFF)
        refuse(PlistError::Malformed);
    return codePoint;
}

/// Character data with its escapes decoded, appended to `out`.
void appendDecoded(std::string& out, std::string_view raw)
{
    while (!raw.empty()) {
        const std::size_t amp = raw.find('&');
        out.append(raw.substr(0, amp));
        if (amp == std::string_view::npos)
            return;
        raw.remove_prefix(amp + 1);
        const std::size_t semicolon = raw.find(';');
        // Real entity names and references are short; a far semicolon is an error.
        if (semicolon == std::string_view::npos || semicolon > 16)
            refuse(PlistError::Malformed);
        const std::string_view name = raw.substr(0, semicolon);
        raw.remove_prefix(semicolon + 1);
        if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "amp")
            out += '&';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (!name.empty() && name.front() == '#')
            appendUtf8(out, characterReference(name));
        else
            refuse(PlistError::Malformed);  // DTD entities are never expanded
    }
}

/// The whole text inside a scalar element; an element inside it is refused.
std::string elementText(pugi::xml_node element)
{
    std::string text;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        switch (child.type()) {
        case pugi::node_pcdata:
            appendDecoded(text, child.value());
            break;
        case pugi::node_cdata:
            text += child.value();
            break;
        default:
            refuse(PlistError::Malformed);
        }
    }
    if (!isAcceptableText(text))
        refuse(PlistError::Malformed);
    return text;
}

int64_t integerFrom(std::string_view text)
{
    text = trimmed(text, isWhiteSpace);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        refuse(PlistError::Malformed);
    if (negative) {
        constexpr uint64_t mostNegative = uint64_t{1} << 63;
        if (magnitude > mostNegative)
            refuse(PlistError::Malformed);
        return magnitude == mostNegative ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
    }
    // Values above the signed range keep their 64-bit pattern, as unsigned
    // integers do in the binary form.
    return static_cast<int64_t>(magnitude);
}

double realFrom(std::string_view text)
{
    text = trimmed(text, isWhiteSpace);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        refuse(PlistError::Malformed);
    return value;
}

int64_t daysFromCivil(int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

/// "YYYY-MM-DDTHH:MM:SSZ" as seconds since 2001-01-01 00:00:00 UTC.
double dateFrom(std::string_view text)
{
    text = trimmed(text, isWhiteSpace);
    constexpr std::string_view pattern = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != pattern.size())
        refuse(PlistError::Malformed);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool fits = pattern[i] == 'd' ? (text[i] >= '0' && text[i] <= '9') : text[i] == pattern[i];
        if (!fits)
            refuse(PlistError::Malformed);
    }
    const auto number = [text](std::size_t at, std::size_t length) {
        unsigned value = 0;
        for (std::size_t i = at; i < at + length; ++i)
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
        return value;
    };
    const unsigned year = number(0, 4);
    const unsigned month = number(5, 2);
    const unsigned day = number(8, 2);
    const unsigned hour = number(11, 2);
    const unsigned minute = number(14, 2);
    const unsigned second = number(17, 2);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr unsigned monthLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || hour > 23 || minute > 59 || second > 60)
        refuse(PlistError::Malformed);
    const unsigned monthLength = monthLengths[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day < 1 || day > monthLength)
        refuse(PlistError::Malformed);
    const int64_t days = daysFromCivil(year, month, day) - daysFromCivil(2001, 1, 1);
    return static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second);
}

int base64Digit(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

std::string dataFrom(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    uint32_t group = 0;
    int digits = 0;
    bool padded = false;
    for (char c : text) {
        if (isWhiteSpace(c))
            continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        const int digit = base64Digit(c);
        if (digit < 0 || padded)
            refuse(PlistError::Malformed);
        group = (group << 6) | static_cast<uint32_t>(digit);
        if (++digits == 4) {
            bytes += static_cast<char>(group >> 16);
            bytes += static_cast<char>(group >> 8);
            bytes += static_cast<char>(group);
            group = 0;
            digits = 0;
        }
    }
    if (digits == 1)
        refuse(PlistError::Malformed);
    if (digits == 2) {
        bytes += static_cast<char>(group >> 4);
    } else if (digits == 3) {
        bytes += static_cast<char>(group >> 10);
        bytes += static_cast<char>(group >> 2);
    }
    return bytes;
}

/// The element children of a container; text between them must be blank.
std::vector<pugi::xml_node> elementChildren(pugi::xml_node container)
{
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            children.push_back(child);
        else if (child.type() != pugi::node_pcdata || !trimmed(child.value(), isWhiteSpace).empty())
            refuse(PlistError::Malformed);
    }
    return children;
}

enum class Element { Dictionary, Array, Key, String, Integer, Real, True, False, Date, Data, Unknown };

Element elementKind(pugi::xml_node element)
{
    const char* name = element.name();
    switch (name[0]) {
    case 'a': return std::strcmp(name, "array") == 0 ? Element::Array : Element::Unknown;
    case 'd':
        if (std::strcmp(name, "dict") == 0)
            return Element::Dictionary;
        if (std::strcmp(name, "date") == 0)
            return Element::Date;
        return std::strcmp(name, "data") == 0 ? Element::Data : Element::Unknown;
    case 'f': return std::strcmp(name, "false") == 0 ? Element::False : Element::Unknown;
    case 'i': return std::strcmp(name, "integer") == 0 ? Element::Integer : Element::Unknown;
    case 'k': return std::strcmp(name, "key") == 0 ? Element::Key : Element::Unknown;
    case 'r': return std::strcmp(name, "real") == 0 ? Element::Real : Element::Unknown;
    case 's': return std::strcmp(name, "string") == 0 ? Element::String : Element::Unknown;
    case 't': return std::strcmp(name, "true") == 0 ? Element::True : Element::Unknown;
    default: return Element::Unknown;
    }
}

class XmlConverter {
public:
    explicit XmlConverter(int maxDepth) : maxDepth_(maxDepth) {}

    /// `depth` counts the containers around `element`, itself included
    /// when it is one.
    PlistValue value(pugi::xml_node element, int depth)
    {
        const Element kind = elementKind(element);
        switch (kind) {
        case Element::Dictionary:
        case Element::Array:
            if (depth > maxDepth_)
                refuse(PlistError::TooDeep);
            return kind == Element::Dictionary ? dictionary(element, depth) : array(element, depth);
        case Element::String:
            return PlistValue::string(elementText(element));
        case Element::Integer:
            return PlistValue::integer(integerFrom(elementText(element)));
        case Element::Real:
            return PlistValue::real(realFrom(elementText(element)));
        case Element::True:
        case Element::False:
            if (!trimmed(elementText(element), isWhiteSpace).empty())
                refuse(PlistError::Malformed);
            return PlistValue::boolean(kind == Element::True);
        case Element::Date:
            return PlistValue::date(dateFrom(elementText(element)));
        case Element::Data:
            return PlistValue::data(dataFrom(elementText(element)));
        case Element::Key:
        case Element::Unknown:
            break;
        }
        refuse(PlistError::Malformed);
    }

private:
    PlistValue dictionary(pugi::xml_node element, int depth)
    {
        const std::vector<pugi::xml_node> children = elementChildren(element);
        // A key without its value is refused rather than dropped.
        if (children.size() % 2 != 0)
            refuse(PlistError::Malformed);
        DictionaryBuilder builder(children.size() / 2);
        for (std::size_t i = 0; i < children.size(); i += 2) {
            if (elementKind(children[i]) != Element::Key)
                refuse(PlistError::Malformed);
            std::string key = elementText(children[i]);
            builder.add(std::move(key), value(children[i + 1], depth + 1));
        }
        return std::move(builder).finish();
    }

    PlistValue array(pugi::xml_node element, int depth)
    {
        const std::vector<pugi::xml_node> children = elementChildren(element);
        std::vector<PlistValue> items;
        items.reserve(children.size());
        for (pugi::xml_node child : children)
            items.push_back(value(child, depth + 1));
        return PlistValue::array(std::move(items));
    }

    int maxDepth_;
};

/// The one element at the top of the document; anything else there but
/// blanks (trailing garbage included) is refused.
pugi::xml_node documentElement(const pugi::xml_document& document)
{
    const std::vector<pugi::xml_node> top = elementChildren(document);
    if (top.size() != 1)
        refuse(PlistError::Malformed);
    return top.front();
}

} // namespace

Result<PlistValue, PlistError> readXmlPropertyList(std::string_view bytes, const PlistLimits& limits)
{
    // A NUL has no place in an XML document.
    if (std::memchr(bytes.data(), 0, bytes.size()) != nullptr)
        return PlistError::Malformed;

    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size(), parseOptions, pugi::encoding_auto))
        return PlistError::Malformed;

    try {
        pugi::xml_node root = documentElement(document);
        if (std::strcmp(root.name(), "plist") == 0) {
            const std::vector<pugi::xml_node> values = elementChildren(root);
            if (values.size() != 1)
                return PlistError::Malformed;
            root = values.front();
        }
        return XmlConverter(effectiveMaxDepth(limits)).value(root, 1);
    } catch (const Refusal& refusal) {
        return refusal.error;
    }
}

} // namespace tintaro::platform::plistreading
