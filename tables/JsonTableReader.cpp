/*
 * Reads a JSON document by recursive descent over one position, at_, and hands its entries to
 * FoundEntries as it goes. An outer object is first scanned to learn which way it maps, then read
 * again from its start; an outer array is read once, item by item. A value of the wrong kind costs
 * one entry and a problem, but a fault in the JSON itself throws Broken, which ends the reading
 * and discards what was found before.
 */
#include "tables/JsonTableReader.h"

#include "base/Ascii.h"
#include "base/Utf8.h"
#include "naming/text/ColourText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>

// A reader of our own rather than a general JSON library: a colour table has
// a fixed shape two levels deep, and what matters is the line of every entry
// for the problems reported, the file's order of members, a strict UTF-8
// check and hard bounds on nesting and size; the one general part, passing
// over values of other members, needs only a depth count and a small stack.
//
// A colour is a colour text, [r, g, b] or {"r": r, "g": g, "b": b} with
// integers 0-255. An object maps names to colours, or colour texts to names:
// the second when at least 9 in 10 of its members with a text value have a
// key that reads as a colour text and a value that does not (a pass over
// the object before it is read, which keeps nothing). Lists of that shape
// often write their keys as six hexadecimal digits without the '#', which
// count as colour texts there and are read as #rrggbb.

namespace tintaro::tables {

namespace {

using Kind = ColourTableProblem::Kind;

// Counts open containers, the outermost included: the 64th may open, the 65th breaks the document.
constexpr int kMaxDepth = 64;
// 4,194,304 values, counting strings, numbers, words and inner containers; the outermost container
// is not counted.
constexpr std::size_t kMaxValues = std::size_t {1} << 22;

// Thrown by failAt and caught in readJsonTable, so no method in between has to pass a failure
// back. The offset is in bytes and becomes a line and column only there.
struct Broken {
    std::size_t offset;
    std::string what;
};

enum class ValueKind { String, Number, Boolean, Null, Object, Array };

// How a value gave a colour, if it did.
enum class ColourForm { None, Text, Components, ComponentObject, OutOfRange };

// Only for deciding the direction of an object and for its keys once it is read as reversed. In an
// object of names, a value without the '#' is handed on unchanged.
bool isBareHexColour(std::string_view text)
{
    return text.size() == 6
        && std::all_of(text.begin(), text.end(), [](char c) { return base::hexDigitValue(c) >= 0; });
}

bool readsAsColourText(std::string_view text) { return naming::isWellFormedColourText(text) || isBareHexColour(text); }

const char* describe(ValueKind kind)
{
    switch (kind) {
    case ValueKind::String: return "a string";
    case ValueKind::Number: return "a number";
    case ValueKind::Boolean: return "a boolean";
    case ValueKind::Null: return "null";
    case ValueKind::Object: return "an object";
    case ValueKind::Array: return "an array";
    }
    return "a value";
}

// Methods that read something expect at_ on its first byte and leave it just past the end. The
// skipping of blanks is shared out: readKeyInto skips those before the value, nextMember those
// before the comma or bracket, and the loops those before a key or an item.
class JsonReader {
public:
    explicit JsonReader(std::string_view bytes) : bytes_(bytes), lines_(bytes) {}

    void read(FoundEntries& found)
    {
        if (bytes_.substr(0, 3) == "\xEF\xBB\xBF")
            at_ = 3;
        skipBlanks();
        if (peek() == '{')
            readNamedObject(found);
        else if (peek() == '[') {
            found.readAs("a JSON array of objects with \"name\" and \"hex\"");
            readArrayOfObjects(found);
        }
        else
            fail("expected an object or an array");
        skipBlanks();
        // Only blanks may follow the outer value, so a second document behind the first breaks the
        // whole.
        if (at_ != bytes_.size())
            fail("text after the end of the document");
    }

private:
    // {"name": "#rrggbb" or [r, g, b] or {"r": r, "g": g, "b": b}, ...}, or
    // {"#rrggbb": "name", ...}
    void readNamedObject(FoundEntries& found)
    {
        // Must come before any member is read, since it decides what the keys mean. It leaves at_
        // on the opening brace again.
        const bool reversed = mapsColourTextsToNames();
        std::array<bool, 3> formsSeen {};  // colour texts, [r, g, b], {"r", "g", "b"}
        enter();
        ++at_;
        skipBlanks();
        if (peek() == '}') {
            ++at_;
        } else {
            for (;;) {
                skipBlanks();
                const std::size_t from = at_;
                // The line is that of the key, even when the value starts further down. It is
                // taken before the key is read because the counter cannot go back.
                const uint32_t line = lines_.lineAt(at_);
                std::string key = readKey();
                if (reversed)
                    readReversedMember(found, std::move(key), line, from);
                else
                    readNamedMember(found, std::move(key), line, from, formsSeen);
                // After a comma the loop expects another key, so a comma before the closing brace
                // breaks the document.
                if (!nextMember('}'))
                    break;
            }
        }
        leave();
        found.readAs(reversed ? "a JSON object of colour texts to names"
                              : "a JSON object of names to " + formsRead(formsSeen));
    }

    // Asks for a colour first. When there is none, readColour has moved nothing and skipValue
    // passes over the same value from its start, so the next member is read from the right
    // position either way.
    void readNamedMember(FoundEntries& found, std::string name, uint32_t line, std::size_t from,
        std::array<bool, 3>& formsSeen)
    {
        std::string text;
        switch (readColour(text)) {
        case ColourForm::None: {
            const ValueKind kind = skipValue();
            found.problem(Kind::ValueNotText, line, [&] {
                ColourTableProblem problem {Kind::ValueNotText, std::move(name), notAColour(kind)};
                problem.line = line;
                return problem;
            });
            return;
        }
        case ColourForm::OutOfRange:
            found.problem(Kind::MalformedColourText, line, [&] {
                ColourTableProblem problem {Kind::MalformedColourText, std::move(name), outOfRange(text)};
                problem.line = line;
                return problem;
            });
            return;
        // A text is marked as seen even if it turns out to be no colour; that is only judged when
        // the table is built.
        case ColourForm::Text: formsSeen[0] = true; break;
        case ColourForm::Components: formsSeen[1] = true; break;
        case ColourForm::ComponentObject: formsSeen[2] = true; break;
        }
        found.entry(name, text, line, at_ - from);
    }

    // The key is the colour and the value the name. The direction was decided by nine in ten, so a
    // key here may still be no colour text; it is handed on all the same and refused when the
    // table is built.
    void readReversedMember(FoundEntries& found, std::string colourText, uint32_t line, std::size_t from)
    {
        if (peek() == '"') {
            countValue();
            const std::string name = readString();
            // The key "ff8800" is passed on as "#ff8800".
            if (isBareHexColour(colourText))
                colourText.insert(0, 1, '#');
            found.entry(name, colourText, line, at_ - from);
            return;
        }
        const ValueKind kind = skipValue();
        found.problem(Kind::MalformedEntry, line, [&] {
            ColourTableProblem problem {Kind::MalformedEntry, {},
                "the colour text \"" + std::string(colourText.substr(0, 64)) + "\" names " + describe(kind)
                    + ", not a name"};
            problem.line = line;
            return problem;
        });
    }

    // Joins the forms seen for the description of the file: two give "A and B", three give "A, B
    // and C".
    static std::string formsRead(const std::array<bool, 3>& seen)
    {
        constexpr std::string_view names[] = {"colour texts", "[r, g, b]", "{\"r\", \"g\", \"b\"}"};
        std::string out;
        for (std::size_t form = 0; form < seen.size(); ++form) {
            if (!seen[form])
                continue;
            // Looks for a further form after this one: if there is none, this is the last and
            // takes " and ".
            if (!out.empty())
                out += std::find(seen.begin() + static_cast<std::ptrdiff_t>(form) + 1, seen.end(), true) == seen.end()
                    ? " and "
                    : ", ";
            out += names[form];
        }
        // No colour was read, as in an empty object, so the plainest form is named.
        return out.empty() ? std::string(names[0]) : out;
    }

    // Arrays and objects have forms that would be colours, so the message says which form was
    // missed; for the other kinds the kind alone is enough.
    static std::string notAColour(ValueKind kind)
    {
        switch (kind) {
        case ValueKind::Array: return "an array that is not [r, g, b]";
        case ValueKind::Object: return "an object that is not {\"r\": r, \"g\": g, \"b\": b}";
        default: return describe(kind);
        }
    }

    static std::string outOfRange(std::string_view components)
    {
        return std::string(components) + ": the components are integers 0-255";
    }

    // Whether the object ahead maps colour texts to names (see the top of
    // this file). Reads it once and goes back, keeping only two counts.
    bool mapsColourTextsToNames()
    {
        const std::size_t start = at_;
        // Put back at the end together with at_; otherwise the second reading would count every
        // value again and reach the limit at half its size.
        const std::size_t values = values_;
        std::size_t texts = 0, reversed = 0;
        std::string key, value;
        enter();
        ++at_;
        skipBlanks();
        if (peek() != '}') {
            for (;;) {
                skipBlanks();
                readKeyInto(key);
                if (peek() == '"') {
                    countValue();
                    readStringInto(value);
                    // Only members with a string value are weighed, so numbers, arrays and objects
                    // do not tip the decision.
                    ++texts;
                    // The value must be no colour text: in {"#fff": "#000"} both sides are
                    // colours, and the object is read as names to colours.
                    if (readsAsColourText(key) && !readsAsColourText(value))
                        ++reversed;
                } else {
                    skipValue();
                }
                if (!nextMember('}'))
                    break;
            }
        }
        leave();
        at_ = start;
        values_ = values;
        // Whole numbers avoid rounding: 9 of 10 gives 90 >= 90 and is reversed, 8 of 9 gives 80 >=
        // 81 and is not. Without any text value the answer is no.
        return texts > 0 && reversed * 10 >= texts * 9;
    }

    // A colour value ahead: a colour text, or components read into `text` as
    // a colour text (or as written, when out of range). Passes over nothing
    // when the value is no colour.
    ColourForm readColour(std::string& text)
    {
        if (peek() == '"') {
            // Any string counts as a colour here, even an empty one; whether it is well formed is
            // not checked.
            countValue();
            text = readString();
            return ColourForm::Text;
        }
        if (peek() != '[' && peek() != '{')
            return ColourForm::None;
        const std::size_t start = at_;
        const std::size_t values = values_;
        const int depth = depth_;
        // Goes back to the opening bracket with the counts as they were, so that the caller can
        // pass over the value with skipValue. A fault in the JSON met on the way still throws
        // instead of coming here.
        const auto notComponents = [&] {
            at_ = start;
            values_ = values;
            depth_ = depth;
            return ColourForm::None;
        };
        const bool asObject = peek() == '{';
        enter();
        countValue();
        ++at_;
        std::array<std::string_view, 3> numbers {};
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            skipBlanks();
            std::size_t slot = i;
            if (asObject) {
                if (peek() != '"')
                    return notComponents();
                const std::string key = readKey();
                // Members may come in any order, so the key and not the position picks the slot:
                // {"b": 3, "r": 1, "g": 2} fills slots 2, 0 and 1.
                slot = key == "r" ? 0 : key == "g" ? 1 : key == "b" ? 2 : numbers.size();
                // A filled slot means a repeated key, as a number that was read has at least one
                // character.
                if (slot == numbers.size() || !numbers[slot].empty())
                    return notComponents();
            }
            if (peek() != '-' && !base::isAsciiDigit(peek()))
                return notComponents();
            const std::size_t from = at_;
            countValue();
            skipNumber();
            numbers[slot] = bytes_.substr(from, at_ - from);
            skipBlanks();
            if (i + 1 < numbers.size()) {
                if (peek() != ',')
                    return notComponents();
                ++at_;
            }
        }
        // A fourth number or member leaves a comma here, so [1, 2, 3, 4] is an array but no
        // colour.
        if (peek() != (asObject ? '}' : ']'))
            return notComponents();
        ++at_;
        leave();

        std::array<int, 3> components {};
        bool inRange = true;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const std::string_view number = numbers[i];
            // The whole number must be used up: "12.5" and "1e2" stop early, and one too large for
            // an int gives an error. "-0" would parse as 0, hence the separate test for the sign.
            const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), components[i]);
            inRange = inRange && error == std::errc() && end == number.data() + number.size() && components[i] >= 0
                && components[i] <= 255 && number.front() != '-';
        }
        if (!inRange) {
            // Put together from the three numbers as written, always in the order r, g, b, and not
            // copied from the file with its spacing.
            text = std::string(asObject ? "{\"r\": " : "[") + std::string(numbers[0]) + (asObject ? ", \"g\": " : ", ")
                + std::string(numbers[1]) + (asObject ? ", \"b\": " : ", ") + std::string(numbers[2])
                + (asObject ? "}" : "]");
            return ColourForm::OutOfRange;
        }
        naming::ColourTextBuffer buffer;
        text = naming::writeColourText(components[0], components[1], components[2], buffer);
        return asObject ? ColourForm::ComponentObject : ColourForm::Components;
    }

    // [{"name": ..., "hex": ...}, ...]
    void readArrayOfObjects(FoundEntries& found)
    {
        enter();
        ++at_;
        skipBlanks();
        if (peek() == ']') {
            ++at_;
            return;
        }
        // Items are numbered from 1 for the messages; those that are no objects count too, so the
        // number matches the position in the array.
        for (std::size_t item = 1;; ++item) {
            skipBlanks();
            const uint32_t line = lines_.lineAt(at_);
            if (peek() == '{') {
                readEntryObject(found, item, line, at_);
            } else {
                const ValueKind kind = skipValue();
                found.problem(Kind::MalformedEntry, line, [&] {
                    ColourTableProblem problem {Kind::MalformedEntry, {},
                        "item " + std::to_string(item) + " is " + describe(kind)
                            + ", not an object with \"name\" and \"hex\""};
                    problem.line = line;
                    return problem;
                });
            }
            if (!nextMember(']'))
                break;
        }
        leave();
    }

    // Collects "name" and "hex" in whichever order they come and decides only after the closing
    // brace. When a key is repeated with good values, the last one stands.
    void readEntryObject(FoundEntries& found, std::size_t item, uint32_t line, std::size_t from)
    {
        enter();
        countValue();
        ++at_;
        std::string name, hex;
        bool hasHex = false;
        std::string wrong;  // what was wrong with "name" or "hex", if anything
        skipBlanks();
        if (peek() == '}') {
            ++at_;
        } else {
            for (;;) {
                skipBlanks();
                const std::string key = readKey();
                // A "name" that is not a string falls through to the last branch, where it is
                // passed over and noted as wrong. One that is missing stays empty and is no error
                // here.
                if (key == "name" && peek() == '"') {
                    countValue();
                    name = readString();
                } else if (key == "hex") {
                    std::string text;
                    const ColourForm form = readColour(text);
                    if (form == ColourForm::None) {
                        const ValueKind kind = skipValue();
                        // The first fault is the one reported; later ones do not replace it.
                        if (wrong.empty())
                            wrong = "\"hex\" is " + notAColour(kind);
                    } else if (form == ColourForm::OutOfRange) {
                        if (wrong.empty())
                            wrong = "\"hex\" is " + outOfRange(text);
                    } else {
                        hex = std::move(text);
                        hasHex = true;
                    }
                } else {
                    // Members with other keys are passed over without a problem, though their JSON
                    // is still checked.
                    const ValueKind kind = skipValue();
                    if (key == "name" && wrong.empty())
                        wrong = "\"name\" is " + std::string(describe(kind)) + ", not a string";
                }
                if (!nextMember('}'))
                    break;
            }
        }
        leave();
        // A fault refuses the item even if a good "hex" came as well. The message for a missing
        // "hex" is used only when nothing else was wrong.
        if (!wrong.empty() || !hasHex) {
            found.problem(Kind::MalformedEntry, line, [&] {
                ColourTableProblem problem {Kind::MalformedEntry, std::move(name),
                    "item " + std::to_string(item) + ": " + (wrong.empty() ? std::string("no \"hex\"") : wrong)};
                problem.line = line;
                return problem;
            });
            return;
        }
        found.entry(name, hex, line, at_ - from);
    }

    // After a member or an item: true for a comma, false for the closing bracket.
    bool nextMember(char closing)
    {
        skipBlanks();
        if (peek() == ',') {
            ++at_;
            return true;
        }
        if (peek() == closing) {
            ++at_;
            return false;
        }
        fail(std::string("expected ',' or '") + closing + "'");
    }

    std::string readKey()
    {
        std::string key;
        readKeyInto(key);
        return key;
    }

    // Takes the key, the colon and the blanks around it, leaving at_ on the first byte of the
    // value. The string is the caller's, so that a scan of many members can use one again and
    // again.
    void readKeyInto(std::string& key)
    {
        if (peek() != '"')
            fail("expected a member name in double quotes");
        readStringInto(key);
        skipBlanks();
        if (peek() != ':')
            fail("expected ':' after a member name");
        ++at_;
        skipBlanks();
    }

    // Passes over one value of any kind, with a stack of the open containers.
    ValueKind skipValue()
    {
        // Judged by the first character alone. Anything unknown is called a number, but skipScalar
        // then throws, so that answer does not reach a caller.
        const ValueKind kind = kindAhead();
        // Kept here rather than by recursion, so deep nesting does not use up the call stack.
        std::string open;  // '{' or '[' per level
        const auto baseDepth = depth_;
        for (;;) {
            skipBlanks();
            const char c = peek();
            bool valueDone = false;
            if (c == '{' || c == '[') {
                enter();
                countValue();
                open.push_back(c);
                ++at_;
                skipBlanks();
                // An empty container is finished at once; going round again would look for a key
                // or value and fail on its closing bracket.
                if (peek() == (c == '{' ? '}' : ']')) {
                    ++at_;
                    open.pop_back();
                    leave();
                    valueDone = true;
                } else if (c == '{') {
                    // The key is checked and dropped; the next round passes over its value.
                    readKey();
                    continue;
                } else {
                    continue;
                }
            } else {
                countValue();
                skipScalar();
                valueDone = true;
            }
            // After a value: close what ends here, or go on to the next member.
            while (valueDone && !open.empty()) {
                // One value may end several containers: in [[1]] the 1 is followed by two closing
                // brackets, and each turn of this loop takes one. A comma stops the loop, and the
                // next value is read.
                const char closing = open.back() == '{' ? '}' : ']';
                if (nextMember(closing)) {
                    if (open.back() == '{') {
                        skipBlanks();
                        // In an object, the key after the comma is taken here so that the outer
                        // loop always starts at a value.
                        readKey();
                    }
                    valueDone = false;
                } else {
                    open.pop_back();
                    leave();
                }
            }
            if (open.empty()) {
                depth_ = baseDepth;
                return kind;
            }
        }
    }

    ValueKind kindAhead()
    {
        switch (peek()) {
        case '"': return ValueKind::String;
        case '{': return ValueKind::Object;
        case '[': return ValueKind::Array;
        case 't':
        case 'f': return ValueKind::Boolean;
        case 'n': return ValueKind::Null;
        default: return ValueKind::Number;
        }
    }

    void skipScalar()
    {
        const char c = peek();
        if (c == '"') {
            // Read in full and dropped, so escapes and UTF-8 are checked in passed-over strings
            // too.
            readString();
        } else if (c == 't') {
            expectWord("true");
        } else if (c == 'f') {
            expectWord("false");
        } else if (c == 'n') {
            expectWord("null");
        } else if (c == '-' || base::isAsciiDigit(c)) {
            skipNumber();
        } else {
            fail("expected a value");
        }
    }

    void expectWord(std::string_view word)
    {
        // Only the word itself is compared. In "truely" the rest stays unread, and the caller
        // fails when it looks for a comma or a closing bracket.
        if (bytes_.substr(at_, word.size()) != word)
            fail("expected a value");
        at_ += word.size();
    }

    void skipNumber()
    {
        const auto digits = [this] {
            const std::size_t from = at_;
            while (at_ < bytes_.size() && bytes_[at_] >= '0' && bytes_[at_] <= '9')
                ++at_;
            return at_ - from;
        };
        if (peek() == '-')
            ++at_;
        // A leading zero stands alone, as JSON has it: of "012" only the 0 is taken, and the 12
        // then breaks the document where a comma or bracket was expected.
        if (peek() == '0')
            ++at_;
        else if (digits() == 0)
            fail("a malformed number");
        if (peek() == '.') {
            ++at_;
            // JSON wants a digit after the point, so "1." is malformed; the same goes for an
            // exponent without digits.
            if (digits() == 0)
                fail("a malformed number");
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            if (peek() == '+' || peek() == '-')
                ++at_;
            if (digits() == 0)
                fail("a malformed number");
        }
    }

    std::string readString()
    {
        std::string text;
        readStringInto(text);
        return text;
    }

    // Into a string whose room is kept from one to the next.
    void readStringInto(std::string& text)
    {
        // Kept so that a string without an end is reported where it opens and not at the end of
        // the file.
        const std::size_t opened = at_++;
        text.clear();
        for (;;) {
            if (at_ >= bytes_.size())
                failAt(opened, "a string that never ends");
            const auto c = static_cast<unsigned char>(bytes_[at_]);
            if (c == '"') {
                ++at_;
                return;
            }
            if (c == '\\') {
                readEscape(text);
            } else if (c < 0x20) {
                fail("a control character inside a string (write it as an escape)");
            } else if (c < 0x80) {
                // A run of plain characters at once.
                const std::size_t from = at_;
                // Stops at whatever the outer loop must look at itself: a quote, a backslash, a
                // control character or a byte of a longer UTF-8 sequence. The run is then appended
                // in one go.
                while (at_ < bytes_.size()) {
                    const auto next = static_cast<unsigned char>(bytes_[at_]);
                    if (next == '"' || next == '\\' || next < 0x20 || next >= 0x80)
                        break;
                    ++at_;
                }
                text.append(bytes_.substr(from, at_ - from));
            } else {
                const auto sequence = base::decodeUtf8(bytes_, at_);
                if (!sequence)
                    fail("bytes that are not UTF-8");
                text.append(bytes_.substr(at_, sequence->length));
                at_ += sequence->length;
            }
        }
    }

    void readEscape(std::string& text)
    {
        // Faults are reported at the backslash, also when they are found in the second half of a
        // pair.
        const std::size_t start = at_;
        ++at_;
        if (at_ >= bytes_.size())
            failAt(start, "an escape cut short");
        const char c = bytes_[at_++];
        switch (c) {
        case '"': text.push_back('"'); return;
        case '\\': text.push_back('\\'); return;
        case '/': text.push_back('/'); return;
        case 'b': text.push_back('\b'); return;
        case 'f': text.push_back('\f'); return;
        case 'n': text.push_back('\n'); return;
        case 'r': text.push_back('\r'); return;
        case 't': text.push_back('\t'); return;
        case 'u': break;
        default: failAt(start, "an unknown escape");
        }
        char32_t unit = readHexUnit(start);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate must be followed by an escaped low one.
            if (bytes_.substr(at_, 2) != "\\u")
                failAt(start, "half of a surrogate pair");
            at_ += 2;
            const char32_t low = readHexUnit(start);
            if (low < 0xDC00 || low > 0xDFFF)
                failAt(start, "half of a surrogate pair");
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            failAt(start, "half of a surrogate pair");
        }
        // A raw NUL is already refused as a control character, so with this no string that is read
        // holds one.
        if (unit == 0)
            failAt(start, "a NUL character in a string");
        base::appendUtf8(text, unit);
    }

    char32_t readHexUnit(std::size_t escapeStart)
    {
        // Tested first, as the loop below reads four bytes without looking for the end.
        if (bytes_.size() - at_ < 4)
            failAt(escapeStart, "a \\u escape without four hexadecimal digits");
        char32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = bytes_[at_++];
            const int digit = base::hexDigitValue(c);
            if (digit < 0)
                failAt(escapeStart, "a \\u escape without four hexadecimal digits");
            unit = unit * 16 + static_cast<char32_t>(digit);
        }
        return unit;
    }

    void skipBlanks()
    {
        while (at_ < bytes_.size()) {
            const char c = bytes_[at_];
            // The four blanks JSON allows; any other space character counts as text and fails.
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++at_;
        }
    }

    // Gives a NUL at the end of the bytes, which matches nothing the callers look for, so they
    // need no test of their own for the end.
    char peek() const { return at_ < bytes_.size() ? bytes_[at_] : '\0'; }

    // Each call is paired with leave(), except where readColour puts the depth back itself.
    void enter()
    {
        if (++depth_ > kMaxDepth)
            fail("nested more than " + std::to_string(kMaxDepth) + " levels deep");
    }
    void leave() { --depth_; }

    void countValue()
    {
        if (++values_ > kMaxValues)
            fail("more than " + std::to_string(kMaxValues) + " values");
    }

    [[noreturn]] void fail(std::string what) { failAt(at_, std::move(what)); }
    // At the end of the bytes, a message that begins with "expected" says that the document
    // stopped: {"a": gives "the document ends early: expected a value". Messages meant for this
    // must therefore begin with that word.
    [[noreturn]] void failAt(std::size_t offset, std::string what)
    {
        if (offset >= bytes_.size() && what.rfind("expected", 0) == 0)
            what = "the document ends early: " + what;
        throw Broken {offset, std::move(what)};
    }

    std::string_view bytes_;
    // Counts forwards only, so it is not asked during the first scan of an object or inside
    // readColour, where at_ may go back. Asked there, it would give later entries lines that are
    // too high.
    LineCounter lines_;
    std::size_t at_ = 0;
    int depth_ = 0;
    std::size_t values_ = 0;
};

} // namespace

// No Broken leaves this function. The problem's line and column are worked out afresh from the
// offset, as the reader and its line counter are gone by then.
void readJsonTable(std::string_view bytes, FoundEntries& found)
{
    try {
        JsonReader(bytes).read(found);
    } catch (const Broken& broken) {
        found.broken(documentProblem(Kind::MalformedDocument, bytes, broken.offset, "JSON: " + broken.what));
    }
}

} // namespace tintaro::tables
