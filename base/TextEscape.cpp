/*
 * Escapes text in one pass that copies runs of plain bytes whole and stops only where a lookup
 * table, or a quote to be escaped, says so. Bytes from 0x80 up go through decodeUtf8, whose answer
 * decides between copying a sequence and escaping it. The public escapers share this pass and
 * choose by two flags how it treats double quotes and backslashes.
 */
#include "base/TextEscape.h"

#include "base/Utf8.h"

#include <array>
#include <optional>

namespace tintaro::base {

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// Bytes that need a look: controls, DEL, the backslash and every byte of a
// multi-byte sequence (checked for validity and for unsafe code points).
constexpr auto special = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[static_cast<std::size_t>(c)] = true;
    for (int c = 0x7F; c < 0x100; ++c)
        table[static_cast<std::size_t>(c)] = true;
    table['\\'] = true;
    return table;
}();

void appendByteEscape(std::string& out, unsigned char byte)
{
    const char escape[] = {'\\', 'x', hexDigits[byte >> 4], hexDigits[byte & 0xF]};
    out.append(escape, sizeof escape);
}

void appendEscaped(std::string& out, std::string_view text, bool quote, bool backslash)
{
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t plain = i;
        // The double quote is not in the table because it matters only when `quote` is set;
        // otherwise it is copied with the run and never reaches the switch below.
        while (plain < text.size() && !special[static_cast<unsigned char>(text[plain])]
            && !(quote && text[plain] == '"'))
            ++plain;
        out.append(text.data() + i, plain - i);
        i = plain;
        if (i == text.size())
            break;

        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            const std::optional<Utf8Sequence> sequence = decodeUtf8(text, i);
            if (!sequence) {
                // Only one byte is consumed, so decoding resumes at the very next: C3 41 gives
                // \xc3 and then a plain A.
                appendByteEscape(out, byte);
                ++i;
            } else if (isTerminalUnsafe(sequence->codePoint)) {
                // Some terminals take U+009B as the start of a command, and a
                // bidirectional control reorders the rest of the line.
                for (std::size_t k = 0; k < sequence->length; ++k)
                    appendByteEscape(out, static_cast<unsigned char>(text[i + k]));
                i += sequence->length;
            } else {
                out.append(text.data() + i, sequence->length);
                i += sequence->length;
            }
            continue;
        }
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\':
            if (backslash)
                out += "\\\\";
            else
                out += '\\';
            break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        // The remaining control characters and DEL: 0x1B becomes \x1b.
        default: appendByteEscape(out, byte);
        }
        ++i;
    }
}

} // namespace

bool holdsTerminalUnsafe(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (isTerminalUnsafe(byte))
                return true;
            ++i;
            continue;
        }
        const std::optional<Utf8Sequence> sequence = decodeUtf8(text, i);
        if (!sequence) {
            // A lone byte 9B is passed over here, though the escaper writes it as \x9b; C2 9B
            // decodes to U+009B and counts.
            ++i;
            continue;
        }
        if (isTerminalUnsafe(sequence->codePoint))
            return true;
        i += sequence->length;
    }
    return false;
}

bool needsNoEscape(std::string_view text)
{
    for (const char c : text) {
        // Every byte from 0x80 up answers false, even in valid text that would be copied
        // unchanged. A double quote does not, so true says nothing about quotedEscapedText.
        if (special[static_cast<unsigned char>(c)])
            return false;
    }
    return true;
}

void appendEscapedText(std::string& out, std::string_view text)
{
    appendEscaped(out, text, false, true);
}

std::string escapedText(std::string_view text)
{
    std::string out;
    appendEscapedText(out, text);
    return out;
}

std::string quotedEscapedText(std::string_view text)
{
    std::string out = "\"";
    appendEscaped(out, text, true, true);
    out += '"';
    return out;
}

std::string terminalSafeText(std::string_view text)
{
    std::string out;
    // Not reversible: a line feed and a backslash followed by n in the text come out the same.
    appendEscaped(out, text, false, false);
    return out;
}

} // namespace tintaro::base
