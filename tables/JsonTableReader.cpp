#include "tables/JsonTableReader.h"

#include "base/Ascii.h"
#include "base/Utf8.h"

#include <cstdint>
#include <string>

// A reader of our own rather than a general JSON library: a colour table has
// a fixed shape two levels deep, and what matters is the line of every entry
// for the problems reported, the file's order of members, a strict UTF-8
// check and hard bounds on nesting and size; the one general part, passing
// over values of other members, needs only a depth count and a small stack.

namespace tintaro::tables {

namespace {

using Kind = ColourTableProblem::Kind;

constexpr int kMaxDepth = 64;
constexpr std::size_t kMaxValues = std::size_t {1} << 22;

struct Broken {
    std::size_t offset;
    std::string what;
};

enum class ValueKind { String, Number, Boolean, Null, Object, Array };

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
        else if (peek() == '[')
            readArrayOfObjects(found);
        else
            fail("expected an object or an array");
        skipBlanks();
        if (at_ != bytes_.size())
            fail("text after the end of the document");
    }

private:
    // {"name": "#rrggbb", ...}
    void readNamedObject(FoundEntries& found)
    {
        enter();
        ++at_;
        skipBlanks();
        if (peek() == '}') {
            ++at_;
            return;
        }
        for (;;) {
            skipBlanks();
            const std::size_t from = at_;
            const uint32_t line = lines_.lineAt(at_);
            std::string name = readKey();
            if (peek() == '"') {
                countValue();
                const std::string text = readString();
                found.entry(name, text, line, at_ - from);
            } else {
                const ValueKind kind = skipValue();
                found.problem(Kind::ValueNotText, line, [&] {
                    ColourTableProblem problem {Kind::ValueNotText, std::move(name), describe(kind)};
                    problem.line = line;
                    return problem;
                });
            }
            if (!nextMember('}'))
                break;
        }
        leave();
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
                const bool wanted = key == "name" || key == "hex";
                if (wanted && peek() == '"') {
                    countValue();
                    (key == "name" ? name : hex) = readString();
                    hasHex = hasHex || key == "hex";
                } else {
                    const ValueKind kind = skipValue();
                    if (wanted && wrong.empty())
                        wrong = "\"" + key + "\" is " + describe(kind) + ", not a string";
                }
                if (!nextMember('}'))
                    break;
            }
        }
        leave();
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
        if (peek() != '"')
            fail("expected a member name in double quotes");
        std::string key = readString();
        skipBlanks();
        if (peek() != ':')
            fail("expected ':' after a member name");
        ++at_;
        skipBlanks();
        return key;
    }

    // Passes over one value of any kind, with a stack of the open containers.
    ValueKind skipValue()
    {
        const ValueKind kind = kindAhead();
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
                if (peek() == (c == '{' ? '}' : ']')) {
                    ++at_;
                    open.pop_back();
                    leave();
                    valueDone = true;
                } else if (c == '{') {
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
                const char closing = open.back() == '{' ? '}' : ']';
                if (nextMember(closing)) {
                    if (open.back() == '{') {
                        skipBlanks();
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
        if (peek() == '0')
            ++at_;
        else if (digits() == 0)
            fail("a malformed number");
        if (peek() == '.') {
            ++at_;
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
        const std::size_t opened = at_++;
        std::string text;
        for (;;) {
            if (at_ >= bytes_.size())
                failAt(opened, "a string that never ends");
            const auto c = static_cast<unsigned char>(bytes_[at_]);
            if (c == '"') {
                ++at_;
                return text;
            }
            if (c == '\\') {
                readEscape(text);
            } else if (c < 0x20) {
                fail("a control character inside a string (write it as an escape)");
            } else if (c < 0x80) {
                // A run of plain characters at once.
                const std::size_t from = at_;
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
        if (unit == 0)
            failAt(start, "a NUL character in a string");
        base::appendUtf8(text, unit);
    }

    char32_t readHexUnit(std::size_t escapeStart)
    {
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
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++at_;
        }
    }

    char peek() const { return at_ < bytes_.size() ? bytes_[at_] : '\0'; }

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
    [[noreturn]] void failAt(std::size_t offset, std::string what)
    {
        if (offset >= bytes_.size() && what.rfind("expected", 0) == 0)
            what = "the document ends early: " + what;
        throw Broken {offset, std::move(what)};
    }

    std::string_view bytes_;
    LineCounter lines_;
    std::size_t at_ = 0;
    int depth_ = 0;
    std::size_t values_ = 0;
};

} // namespace

void readJsonTable(std::string_view bytes, FoundEntries& found)
{
    try {
        JsonReader(bytes).read(found);
    } catch (const Broken& broken) {
        found.broken(documentProblem(Kind::MalformedDocument, bytes, broken.offset, "JSON: " + broken.what));
    }
}

} // namespace tintaro::tables
