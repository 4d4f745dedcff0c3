#include "platform/plist/PlistXmlReader.h"

#include "platform/plist/PlistReading.h"
#include "base/Ascii.h"
#include "base/Utf8.h"

#include <pugixml.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
            base::appendUtf8(out, characterReference(name));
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
    text = base::trimmed(text, base::isWhiteSpace);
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
    text = base::trimmed(text, base::isWhiteSpace);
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
    text = base::trimmed(text, base::isWhiteSpace);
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
        if (base::isWhiteSpace(c))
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
        else if (child.type() != pugi::node_pcdata || !base::trimmed(child.value(), base::isWhiteSpace).empty())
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
            if (!base::trimmed(elementText(element), base::isWhiteSpace).empty())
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

base::Result<PlistValue, PlistError> readXmlPropertyList(std::string_view bytes, const PlistLimits& limits)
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

// Streaming the root dictionary ----------------------------------------------
//
// The same document read in one pass, without a document tree: the root
// dictionary's entries are handed to a visitor as they come. The verdict must
// be the tree reader's for every input, so the streaming reader takes only the
// plain form property lists are written in, and gives the tree reader
// anything else (another encoding, attributes beyond plain ones, processing
// instructions or a document type past the prologue, comments or CDATA
// inside a value's text, names outside ASCII). Line ends may be CR LF or a
// lone CR, as files written on other systems have them: XML reads both as
// LF, which is all that can differ in a text. Errors are
// resolved in the tree reader's order: a well-formedness error anywhere wins;
// then, in each container, its depth, then its own text, then the pairing of
// its children, then the first child in document order that fails.

namespace tintaro::platform::plistreading {

namespace {

/// The document is not in the form this reader takes: the tree reader decides.
struct Undecided {};
/// The document is not well-formed XML.
struct NotWellFormed {};

bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isAllWhiteSpace(std::string_view text)
{
    return base::trimmed(text, base::isWhiteSpace).empty();
}

Element elementKindByName(std::string_view name)
{
    static const std::pair<std::string_view, Element> names[] = {{"dict", Element::Dictionary},
        {"array", Element::Array}, {"key", Element::Key}, {"string", Element::String},
        {"integer", Element::Integer}, {"real", Element::Real}, {"true", Element::True},
        {"false", Element::False}, {"date", Element::Date}, {"data", Element::Data}};
    for (const auto& [known, kind] : names)
        if (known == name)
            return kind;
    return Element::Unknown;
}

PlistValue::Kind valueKindOf(Element kind)
{
    switch (kind) {
    case Element::Dictionary: return PlistValue::Kind::Dictionary;
    case Element::Array: return PlistValue::Kind::Array;
    case Element::Integer: return PlistValue::Kind::Integer;
    case Element::Real: return PlistValue::Kind::Real;
    case Element::True:
    case Element::False: return PlistValue::Kind::Boolean;
    case Element::Date: return PlistValue::Kind::Date;
    case Element::Data: return PlistValue::Kind::Data;
    default: return PlistValue::Kind::String;
    }
}

struct StartTag {
    std::string_view name;
    bool selfClosing = false;
};

class XmlStreamer {
public:
    XmlStreamer(std::string_view bytes, int maxDepth, PlistDictionaryVisitor& visitor)
        : in_(bytes), maxDepth_(maxDepth), visitor_(visitor), wantsOffsets_(visitor.wantsEntryOffsets())
    {
    }

    PlistStreamResult run()
    {
        try {
            return document();
        } catch (const NotWellFormed&) {
            return {PlistStreamResult::Outcome::Error, {}, PlistError::Malformed};
        } catch (const Undecided&) {
            return {PlistStreamResult::Outcome::Undecided, {}, {}};
        }
    }

private:
    using Error = std::optional<PlistError>;

    bool atEnd() const { return at_ >= in_.size(); }
    std::string_view rest() const { return in_.substr(at_); }

    void skipSpace()
    {
        while (!atEnd() && base::isWhiteSpace(in_[at_]))
            ++at_;
    }

    /// Skips to just past `terminator`; its absence leaves the document unfinished.
    void skipPast(std::string_view terminator)
    {
        const std::size_t found = in_.find(terminator, at_);
        if (found == std::string_view::npos)
            throw NotWellFormed {};
        at_ = found + terminator.size();
    }

    std::string_view name()
    {
        const std::size_t start = at_;
        if (atEnd() || !isNameStart(in_[at_]))
            throw Undecided {};
        while (!atEnd() && isNameChar(in_[at_]))
            ++at_;
        return in_.substr(start, at_ - start);
    }

    /// At '<' followed by a name start.
    StartTag startTag()
    {
        ++at_;
        StartTag tag;
        tag.name = name();
        for (;;) {
            const std::size_t before = at_;
            skipSpace();
            if (atEnd())
                throw NotWellFormed {};
            const char c = in_[at_];
            if (c == '>') {
                ++at_;
                return tag;
            }
            if (c == '/') {
                if (rest().starts_with("/>")) {
                    at_ += 2;
                    tag.selfClosing = true;
                    return tag;
                }
                throw Undecided {};
            }
            // An attribute, after at least one blank: name="value" or name='value'.
            if (at_ == before)
                throw Undecided {};
            name();
            skipSpace();
            if (atEnd() || in_[at_] != '=')
                throw Undecided {};
            ++at_;
            skipSpace();
            if (atEnd() || (in_[at_] != '"' && in_[at_] != '\''))
                throw Undecided {};
            const char quote = in_[at_++];
            const std::size_t close = in_.find(quote, at_);
            if (close == std::string_view::npos)
                throw NotWellFormed {};
            const std::string_view value = in_.substr(at_, close - at_);
            if (value.find_first_of("<&") != std::string_view::npos)
                throw Undecided {};
            at_ = close + 1;
        }
    }

    /// At "</": the end tag of `open`.
    void endTag(std::string_view open)
    {
        at_ += 2;
        const std::string_view closing = name();
        skipSpace();
        if (atEnd() || in_[at_] != '>')
            throw Undecided {};
        ++at_;
        if (closing != open)
            throw NotWellFormed {};
    }

    /// Past "<!--", "<![CDATA[" or neither; true when one was skipped.
    bool skipComment()
    {
        if (rest().starts_with("<!--")) {
            at_ += 4;
            skipPast("-->");
            return true;
        }
        return false;
    }

    /// The content of an element whose start tag has been read, up to and
    /// including its end tag, checked for well-formedness only. Iterative:
    /// nesting in a document has no bound of its own.
    void skipContent(std::string_view open)
    {
        // Each open element's name as where it lies in the bytes, in half
        // the room of a view: a document may be nothing but start tags.
        struct Name {
            uint32_t offset;
            uint32_t length;
        };
        if (in_.size() > UINT32_MAX)
            throw Undecided {};
        const auto place = [this](std::string_view name) {
            return Name {static_cast<uint32_t>(name.data() - in_.data()), static_cast<uint32_t>(name.size())};
        };
        std::vector<Name> names {place(open)};
        while (!names.empty()) {
            const std::size_t lt = in_.find('<', at_);
            if (lt == std::string_view::npos)
                throw NotWellFormed {};
            at_ = lt;
            const std::string_view here = rest();
            if (here.starts_with("</")) {
                endTag(in_.substr(names.back().offset, names.back().length));
                names.pop_back();
            } else if (skipComment()) {
            } else if (here.starts_with("<![CDATA[")) {
                at_ += 9;
                skipPast("]]>");
            } else if (here.size() > 1 && isNameStart(here[1])) {
                const StartTag tag = startTag();
                if (!tag.selfClosing)
                    names.push_back(place(tag.name));
            } else {
                throw Undecided {};
            }
        }
    }

    void skipElement(const StartTag& tag)
    {
        if (!tag.selfClosing)
            skipContent(tag.name);
    }

    /// The text of a scalar element, raw, and whether an element was inside it.
    std::string_view scalarText(const StartTag& tag, bool& hadElement)
    {
        hadElement = false;
        if (tag.selfClosing)
            return {};
        const std::size_t start = at_;
        const std::size_t lt = in_.find('<', at_);
        if (lt == std::string_view::npos)
            throw NotWellFormed {};
        at_ = lt;
        if (rest().starts_with("</")) {
            const std::string_view text = in_.substr(start, lt - start);
            endTag(tag.name);
            return text;
        }
        // Mixed content: comments and CDATA change which blanks count, and
        // an element inside makes the value malformed; only the latter is
        // decided here.
        if (rest().starts_with("<!"))
            throw Undecided {};
        if (rest().size() > 1 && isNameStart(rest()[1])) {
            hadElement = true;
            const StartTag inner = startTag();
            skipElement(inner);
            skipContent(tag.name);
            return {};
        }
        throw Undecided {};
    }

    /// A scalar's decoded text, or the error it makes.
    Error decodedText(std::string_view raw, std::string& out)
    {
        out.clear();
        const bool converted = raw.find('\r') != std::string_view::npos;
        if (converted)
            raw = withLineFeeds(raw);
        // At once: decoding never lengthens a text, and growing by doubling
        // would hold a long one twice over and more.
        out.reserve(raw.size());
        Error refused;
        try {
            appendDecoded(out, raw);
        } catch (const Refusal& refusal) {
            refused = refusal.error;
        }
        // A long text's copy with line feeds is not kept for the next text:
        // it would be held beside the table that takes the decoded one.
        if (converted && lineFeeds_.capacity() > kLineFeedsKept)
            std::string().swap(lineFeeds_);
        if (refused)
            return refused;
        if (!isAcceptableText(out))
            return PlistError::Malformed;
        return std::nullopt;
    }

    static constexpr std::size_t kLineFeedsKept = 4096;

    /// `raw` with each CR LF, and each CR alone, made LF, as an XML
    /// processor gives a text (a character reference to CR stays CR).
    std::string_view withLineFeeds(std::string_view raw)
    {
        lineFeeds_.clear();
        lineFeeds_.reserve(raw.size());  // at once: growing by doubling would hold a text three times over
        for (std::size_t at = 0; at < raw.size(); ++at) {
            if (raw[at] != '\r') {
                lineFeeds_ += raw[at];
                continue;
            }
            lineFeeds_ += '\n';
            if (at + 1 < raw.size() && raw[at + 1] == '\n')
                ++at;
        }
        return lineFeeds_;
    }

    /// One value whose start tag has been read. `rootEntryKey` is set for a
    /// value of the root dictionary, which is handed to the visitor.
    Error value(const StartTag& tag, int depth, const std::string* rootEntryKey)
    {
        const Element kind = elementKindByName(tag.name);
        switch (kind) {
        case Element::Dictionary:
        case Element::Array: {
            if (depth > maxDepth_) {
                skipElement(tag);
                return PlistError::TooDeep;
            }
            const bool isRoot = depth == 1 && kind == Element::Dictionary;
            const Error error = container(tag, kind, depth, isRoot);
            if (!error && rootEntryKey)
                visitor_.otherEntry(*rootEntryKey, valueKindOf(kind));
            return error;
        }
        case Element::Key:
        case Element::Unknown:
            skipElement(tag);
            return PlistError::Malformed;
        default:
            break;
        }
        bool hadElement = false;
        const std::string_view raw = scalarText(tag, hadElement);
        if (hadElement)
            return PlistError::Malformed;
        if (Error error = decodedText(raw, text_))
            return error;
        try {
            switch (kind) {
            case Element::String:
                if (rootEntryKey)
                    visitor_.stringEntry(*rootEntryKey, text_);
                return std::nullopt;
            case Element::Integer: integerFrom(text_); break;
            case Element::Real: realFrom(text_); break;
            case Element::True:
            case Element::False:
                if (!isAllWhiteSpace(text_))
                    return PlistError::Malformed;
                break;
            case Element::Date: dateFrom(text_); break;
            case Element::Data: dataFrom(text_); break;
            default: break;
            }
        } catch (const Refusal& refusal) {
            return refusal.error;
        }
        if (rootEntryKey)
            visitor_.otherEntry(*rootEntryKey, valueKindOf(kind));
        return std::nullopt;
    }

    /// At blanks before `<open>`: the plain text up to `</close>` (no escapes,
    /// ASCII or well-formed UTF-8), with `at_` past the end tag; nothing,
    /// `at_` unspecified, when the element is in any other form.
    template <std::size_t OpenSize, std::size_t CloseSize>
    std::optional<std::string_view> plainElement(const char (&open)[OpenSize], const char (&close)[CloseSize])
    {
        const std::size_t size = in_.size();
        while (at_ < size && base::isWhiteSpace(in_[at_]))
            ++at_;
        if (!hasAt(at_, open))
            return std::nullopt;
        const std::size_t start = at_ + OpenSize - 1;
        std::size_t end = start;
        bool ascii = true;
        for (;; ++end) {
            end = nextMarkupOrNonAscii(end);
            if (end == size)
                return std::nullopt;
            const auto c = static_cast<unsigned char>(in_[end]);
            if (c == '<')
                break;
            if (c == '&' || c == '\r')
                return std::nullopt;  // decoded, or its line ends made LF, by the general path
            ascii = false;
        }
        if (!hasAt(end, close))
            return std::nullopt;
        const std::string_view text = in_.substr(start, end - start);
        if (!ascii && !isAcceptableText(text))
            return std::nullopt;
        at_ = end + CloseSize - 1;
        return text;
    }

    /// The first '<', '&', CR or byte above 0x7F from `from` on, or the size.
    /// Sixteen bytes a step where the processor has SSE2 (every x86-64 one):
    /// this scan is most of what reading a large table's text costs.
    std::size_t nextMarkupOrNonAscii(std::size_t from) const
    {
        const std::size_t size = in_.size();
        const char* const data = in_.data();
#if defined(__SSE2__)
        const __m128i lessThan = _mm_set1_epi8('<');
        const __m128i ampersand = _mm_set1_epi8('&');
        const __m128i carriageReturn = _mm_set1_epi8('\r');
        for (; size - from >= 16; from += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
            // A byte above 0x7F has its top bit set, which is what the mask takes.
            const __m128i found = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(chunk, lessThan), _mm_cmpeq_epi8(chunk, ampersand)),
                _mm_or_si128(_mm_cmpeq_epi8(chunk, carriageReturn), chunk));
            if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(found)))
                return from + static_cast<std::size_t>(std::countr_zero(mask));
        }
#endif
        for (; from < size; ++from) {
            const auto c = static_cast<unsigned char>(data[from]);
            if (c == '<' || c == '&' || c == '\r' || c >= 0x80)
                return from;
        }
        return size;
    }

    /// Whether `literal` is at `at`; of a size known here, so compared inline.
    template <std::size_t Size>
    bool hasAt(std::size_t at, const char (&literal)[Size]) const
    {
        return in_.size() - at >= Size - 1 && std::memcmp(in_.data() + at, literal, Size - 1) == 0;
    }

    /// The usual form of a root entry, read without the general machinery:
    /// `<key>NAME</key>` then `<string>TEXT</string>`, blanks around them,
    /// handed on straight from the bytes. Reads nothing (returns false) when
    /// the next entry is in any other form, which the general path decides.
    bool plainRootEntry()
    {
        const std::size_t before = at_;
        const std::optional<std::string_view> key = plainElement("<key>", "</key>");
        const std::optional<std::string_view> text = key ? plainElement("<string>", "</string>") : std::nullopt;
        if (!text) {
            at_ = before;
            return false;
        }
        if (wantsOffsets_)
            visitor_.entryAt(static_cast<std::size_t>(key->data() - in_.data()) - (sizeof "<key>" - 1));
        visitor_.stringEntry(*key, *text);
        return true;
    }

    /// A dictionary or array whose start tag has been read.
    Error container(const StartTag& tag, Element kind, int depth, bool isRoot)
    {
        if (tag.selfClosing)
            return std::nullopt;
        Error ownText;       // text between the children: checked before any child
        Error firstFailure;  // the first child, or pair, that fails
        std::size_t children = 0;
        std::string key;
        bool keyUsable = false;
        std::size_t keyAt = 0;
        const bool plainEntriesPossible = isRoot && kind == Element::Dictionary;
        for (;;) {
            if (plainEntriesPossible && children % 2 == 0 && !ownText && !firstFailure && plainRootEntry()) {
                children += 2;
                continue;
            }
            const std::size_t lt = in_.find('<', at_);
            if (lt == std::string_view::npos)
                throw NotWellFormed {};
            if (!ownText && !isAllWhiteSpace(in_.substr(at_, lt - at_)))
                ownText = PlistError::Malformed;
            at_ = lt;
            const std::string_view here = rest();
            if (here.starts_with("</")) {
                endTag(tag.name);
                break;
            }
            if (skipComment())
                continue;
            if (here.starts_with("<![CDATA[")) {
                at_ += 9;
                skipPast("]]>");
                ownText = PlistError::Malformed;
                continue;
            }
            if (here.size() < 2 || !isNameStart(here[1]))
                throw Undecided {};
            const StartTag child = startTag();
            const std::size_t position = children++;
            if (firstFailure || ownText) {
                skipElement(child);
                continue;
            }
            if (kind == Element::Array) {
                firstFailure = value(child, depth + 1, nullptr);
                continue;
            }
            if (position % 2 == 0) {
                // A key: its kind and its text are checked before its value.
                keyUsable = false;
                keyAt = lt;
                if (elementKindByName(child.name) != Element::Key) {
                    skipElement(child);
                    firstFailure = PlistError::Malformed;
                    continue;
                }
                bool hadElement = false;
                const std::string_view raw = scalarText(child, hadElement);
                firstFailure = hadElement ? Error(PlistError::Malformed) : decodedText(raw, key);
                keyUsable = !firstFailure;
            } else {
                if (isRoot && keyUsable && wantsOffsets_)
                    visitor_.entryAt(keyAt);
                firstFailure = value(child, depth + 1, isRoot && keyUsable ? &key : nullptr);
            }
        }
        if (ownText)
            return ownText;
        if (kind == Element::Dictionary && children % 2 != 0)
            return PlistError::Malformed;  // a key without its value
        return firstFailure;
    }

    /// What lies outside the document element: blanks, comments and, before
    /// it, the declaration and the document type.
    void prologueItem(bool beforeRoot)
    {
        const std::string_view here = rest();
        if (skipComment())
            return;
        if (beforeRoot && at_ == declarationAt_ && here.starts_with("<?xml") && here.size() > 5
            && base::isWhiteSpace(here[5])) {
            const std::size_t end = in_.find("?>", at_);
            if (end == std::string_view::npos)
                throw Undecided {};
            // Another encoding is converted by the tree reader's parser.
            if (!declaresUtf8OrNothing(in_.substr(at_, end - at_)))
                throw Undecided {};
            at_ = end + 2;
            return;
        }
        if (beforeRoot && here.starts_with("<!DOCTYPE")) {
            const std::size_t end = in_.find('>', at_);
            if (end == std::string_view::npos)
                throw Undecided {};
            const std::string_view doctype = in_.substr(at_ + 9, end - at_ - 9);
            if (doctype.find_first_of("[<") != std::string_view::npos
                || std::count(doctype.begin(), doctype.end(), '"') % 2 != 0
                || std::count(doctype.begin(), doctype.end(), '\'') % 2 != 0)
                throw Undecided {};
            at_ = end + 1;
            return;
        }
        throw Undecided {};
    }

    static bool declaresUtf8OrNothing(std::string_view declaration)
    {
        const std::size_t encoding = declaration.find("encoding");
        if (encoding == std::string_view::npos)
            return true;
        std::string_view value = declaration.substr(encoding + 8);
        while (!value.empty() && base::isWhiteSpace(value.front()))
            value.remove_prefix(1);
        if (value.empty() || value.front() != '=')
            return false;
        value.remove_prefix(1);
        while (!value.empty() && base::isWhiteSpace(value.front()))
            value.remove_prefix(1);
        if (value.empty() || (value.front() != '"' && value.front() != '\''))
            return false;
        const char quote = value.front();
        value.remove_prefix(1);
        const std::size_t close = value.find(quote);
        if (close == std::string_view::npos)
            return false;
        return close == 5 && base::startsWithIgnoringAsciiCase(value, "utf-8");
    }

    PlistStreamResult document()
    {
        if (in_.starts_with("\xEF\xBB\xBF"))
            at_ = 3;
        declarationAt_ = at_;
        if (in_.size() < at_ + 1 || (in_[at_] != '<' && !base::isWhiteSpace(in_[at_])))
            throw Undecided {};  // perhaps another encoding

        Error topLevel;  // the document's own shape: checked before the root value
        Error rootValue;
        Element rootKind = Element::Unknown;
        bool sawRoot = false;
        for (;;) {
            const std::size_t lt = in_.find('<', at_);
            const std::size_t textEnd = lt == std::string_view::npos ? in_.size() : lt;
            if (!isAllWhiteSpace(in_.substr(at_, textEnd - at_)))
                topLevel = PlistError::Malformed;
            if (lt == std::string_view::npos)
                break;
            at_ = lt;
            const std::string_view here = rest();
            if (here.size() < 2 || !isNameStart(here[1])) {
                prologueItem(!sawRoot);
                continue;
            }
            const StartTag tag = startTag();
            if (sawRoot || topLevel) {
                topLevel = PlistError::Malformed;  // a second element at the top
                skipElement(tag);
                continue;
            }
            sawRoot = true;
            if (tag.name != "plist") {
                rootKind = elementKindByName(tag.name);
                rootValue = value(tag, 1, nullptr);
                continue;
            }
            rootValue = plistContent(tag, rootKind);
        }
        if (!sawRoot)
            topLevel = PlistError::Malformed;
        if (topLevel)
            return {PlistStreamResult::Outcome::Error, {}, *topLevel};
        if (rootValue)
            return {PlistStreamResult::Outcome::Error, {}, *rootValue};
        if (rootKind == Element::Dictionary)
            return {PlistStreamResult::Outcome::Dictionary, PlistValue::Kind::Dictionary, {}};
        return {PlistStreamResult::Outcome::OtherRoot, valueKindOf(rootKind), {}};
    }

    /// The inside of <plist>: exactly one element and blanks.
    Error plistContent(const StartTag& plist, Element& rootKind)
    {
        if (plist.selfClosing)
            return PlistError::Malformed;
        Error shape;
        Error inner;
        std::size_t elements = 0;
        for (;;) {
            const std::size_t lt = in_.find('<', at_);
            if (lt == std::string_view::npos)
                throw NotWellFormed {};
            if (!isAllWhiteSpace(in_.substr(at_, lt - at_)))
                shape = PlistError::Malformed;
            at_ = lt;
            const std::string_view here = rest();
            if (here.starts_with("</")) {
                endTag(plist.name);
                break;
            }
            if (skipComment())
                continue;
            if (here.starts_with("<![CDATA[")) {
                at_ += 9;
                skipPast("]]>");
                shape = PlistError::Malformed;
                continue;
            }
            if (here.size() < 2 || !isNameStart(here[1]))
                throw Undecided {};
            const StartTag tag = startTag();
            if (elements++ > 0 || shape) {
                shape = PlistError::Malformed;
                skipElement(tag);
                continue;
            }
            rootKind = elementKindByName(tag.name);
            inner = value(tag, 1, nullptr);
        }
        if (elements != 1)
            shape = PlistError::Malformed;
        return shape ? shape : inner;
    }

    std::string_view in_;
    std::size_t at_ = 0;
    int maxDepth_;
    PlistDictionaryVisitor& visitor_;
    bool wantsOffsets_;  // asked once: a call per entry is a fair part of reading one
    std::size_t declarationAt_ = 0;
    std::string text_;
    std::string lineFeeds_;
};

} // namespace

PlistStreamResult streamXmlPropertyListDictionary(
    std::string_view bytes, const PlistLimits& limits, PlistDictionaryVisitor& visitor)
{
    if (std::memchr(bytes.data(), 0, bytes.size()) != nullptr)
        return {PlistStreamResult::Outcome::Error, {}, PlistError::Malformed};
    return XmlStreamer(bytes, effectiveMaxDepth(limits), visitor).run();
}

} // namespace tintaro::platform::plistreading

namespace tintaro::platform {

std::size_t mostXmlTreeBytes(std::string_view bytes)
{
    // Each '<' but an end tag's begins at most one node (an element, a
    // comment, CDATA, an instruction), and each '<' ends at most one text
    // node before it; each '=' begins at most one attribute. In UTF-16 or
    // UTF-32 such a byte may be part of another character: counting it too
    // only overstates.
    std::size_t lessThans = 0, endTags = 0, equals = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '<') {
            ++lessThans;
            endTags += at + 1 < bytes.size() && bytes[at + 1] == '/' ? 1 : 0;
        } else if (bytes[at] == '=') {
            ++equals;
        }
    }
    const std::size_t elements = lessThans - endTags;
    // pugixml's node (8 pointers) and attribute (5) records, in pages of
    // 32 KiB with an eighth to spare, the first page whatever the document.
    const std::size_t documentTree = (elements + lessThans + 2) * 8 * sizeof(void*) * 9 / 8
        + equals * 5 * sizeof(void*) * 9 / 8 + 32 * 1024;
    // A value, or a dictionary's entry, made of each element, and its place
    // in the list of its parent's children while that is read.
    const std::size_t valueTree = elements * (sizeof(PlistEntry) + 2 * sizeof(void*));
    // The bytes as UTF-8 (two for one at most, from Latin-1), and the texts
    // copied out of them once held and once while made.
    const std::size_t texts = 4 * bytes.size();
    return documentTree + valueTree + texts;
}

} // namespace tintaro::platform
