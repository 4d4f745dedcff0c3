/*
 * Produces JSON text by appending to a string the caller owns. Every value and key first passes
 * through beforeValue(), which decides on the comma from two pieces of state: whether a key was
 * just written, and whether the current nesting level is still empty. Strings are escaped by
 * appendJsonString(), which also works without a writer. Calls must come in document order, with a
 * key before each member's value and an end for each begin.
 */
#include "apps/cli/JsonWriter.h"

#include "base/TextEscape.h"
#include "base/Utf8.h"

#include <array>
#include <cassert>
#include <charconv>
#include <optional>

namespace tintaro::cli {

void appendJsonString(std::string& out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    // Bytes that cannot go out as they are: controls, '"', '\\' and every
    // byte of a multi-byte sequence, which is checked first.
    static constexpr auto special = [] {
        // Built at compile time, so that the scan below costs one lookup per byte.
        std::array<bool, 256> table{};
        for (int c = 0; c < 0x20; ++c)
            table[static_cast<std::size_t>(c)] = true;
        for (int c = 0x7F; c < 0x100; ++c)
            table[static_cast<std::size_t>(c)] = true;
        table['"'] = table['\\'] = true;
        return table;
    }();

    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of plain ASCII go out in one piece.
        std::size_t plain = i;
        while (plain < text.size() && !special[static_cast<unsigned char>(text[plain])])
            ++plain;
        out.append(text.data() + i, plain - i);
        i = plain;
        if (i == text.size())
            break;

        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::optional<base::Utf8Sequence> sequence = base::decodeUtf8(text, i);
            if (!sequence) {
                // Only one byte is consumed, so decoding resumes at the next: two stray bytes in a
                // row give two replacement characters.
                out += "\\ufffd";
                ++i;
            } else if (base::isTerminalUnsafe(sequence->codePoint)) {
                // A C1 control, a bidirectional control or a zero-width
                // character (all below U+10000), escaped so that the text
                // can neither steer a terminal nor reorder a line.
                const auto code = static_cast<unsigned>(sequence->codePoint);
                const char escape[] = {'\\', 'u', hex[(code >> 12) & 0xF], hex[(code >> 8) & 0xF],
                    hex[(code >> 4) & 0xF], hex[code & 0xF]};
                out.append(escape, sizeof escape);
                i += sequence->length;
            } else {
                out.append(text.data() + i, sequence->length);
                i += sequence->length;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            out.append(escape, sizeof escape);
        }
        }
        ++i;
    }
    out += '"';
}

// For {"a":1,"b":2}, key a finds an empty level and writes no comma, its value only clears the key
// flag, and key b writes the comma. Without the flag, a comma would follow each colon.
void JsonWriter::beforeValue()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_[depth_])
        out_ += ',';
    first_[depth_] = false;
}

void JsonWriter::beginObject()
{
    beforeValue();
    assert(depth_ < maxDepth && "JSON nested too deep");
    out_ += '{';
    // The new level starts empty. The array has maxDepth + 1 places because level 0 is the top, so
    // the deepest index allowed is 32.
    first_[++depth_] = true;
}

void JsonWriter::endObject()
{
    assert(depth_ > 0 && "endObject without beginObject");
    // The outer level was marked as non-empty when this object began, so the next sibling gets its
    // comma.
    --depth_;
    out_ += '}';
}

void JsonWriter::beginArray()
{
    beforeValue();
    assert(depth_ < maxDepth && "JSON nested too deep");
    out_ += '[';
    first_[++depth_] = true;
}

void JsonWriter::endArray()
{
    assert(depth_ > 0 && "endArray without beginArray");
    --depth_;
    out_ += ']';
}

void JsonWriter::key(std::string_view name)
{
    beforeValue();
    // Keys are the program's own plain names: no escaping needed.
    assert(name.find_first_of("\"\\") == std::string_view::npos && "JSON key needs escaping");
    out_ += '"';
    out_.append(name);
    out_.append("\":", 2);
    afterKey_ = true;
}

void JsonWriter::string(std::string_view text)
{
    beforeValue();
    appendJsonString(out_, text);
}

void JsonWriter::number(int64_t value)
{
    beforeValue();
    // The longest value, the lowest int64_t, takes 20 characters with its sign, so the conversion
    // cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, end);
}

void JsonWriter::unsignedNumber(uint64_t value)
{
    beforeValue();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, end);
}

void JsonWriter::real(double value)
{
    beforeValue();
    // The shortest form of a finite double takes at most 24 characters, as in
    // -1.7976931348623157e+308.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, end);
}

void JsonWriter::boolean(bool value)
{
    beforeValue();
    out_ += value ? "true" : "false";
}

} // namespace tintaro::cli
