/*
 * Rewrites text so that it stays on one line and sends no control characters to a terminal. A
 * table of 256 flags, built at compile time, marks the bytes that need a look; appendEscaped
 * copies the runs between them whole and deals with each marked byte or sequence in turn. The
 * exported functions that produce text differ in two switches passed to it: whether a double quote
 * is escaped and whether a backslash is doubled.
 */
#include "apps/cli/TextEscape.h"

#include "base/Utf8.h"

#include <array>

namespace tintaro::cli {

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// Bytes that need a look: controls, DEL, the backslash and every byte of a
// multi-byte sequence (checked for validity and for C1 controls).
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
    // High half first: byte 0x1B becomes \x1b. The array has no terminating zero, so its size is
    // passed to append.
    const char escape[] = {'\\', 'x', hexDigits[byte >> 4], hexDigits[byte & 0xF]};
    out.append(escape, sizeof escape);
}

} // namespace

// Double quotes are not flagged in the table, so a true result says nothing about
// quotedEscapedText, which still has to escape them. Empty text gives true.
bool needsNoEscape(std::string_view text)
{
    for (const char c : text) {
        if (special[static_cast<unsigned char>(c)])
            return false;
    }
    return true;
}

namespace {

void appendEscaped(std::string& out, std::string_view text, bool quote, bool backslash = true)
{
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t plain = i;
        // The quote is tested apart from the table because it ends a run only in quoted output;
        // otherwise it is copied as plain text.
        while (plain < text.size() && !special[static_cast<unsigned char>(text[plain])]
            && !(quote && text[plain] == '"'))
            ++plain;
        out.append(text.data() + i, plain - i);
        i = plain;
        if (i == text.size())
            break;

        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            const std::optional<platform::Utf8Sequence> sequence = platform::decodeUtf8(text, i);
            if (!sequence) {
                // Only this one byte is escaped and decoding starts afresh at the next, so a valid
                // character right after a stray byte survives.
                appendByteEscape(out, byte);
                ++i;
            } else if (sequence->codePoint <= 0x9F) {
                // A C1 control: some terminals take U+009B as the start of a command.
                const auto code = static_cast<unsigned char>(sequence->codePoint);
                const char escape[] = {'\\', 'u', '0', '0', hexDigits[code >> 4], hexDigits[code & 0xF]};
                out.append(escape, sizeof escape);
                i += sequence->length;
            } else {
                out.append(text.data() + i, sequence->length);
                i += sequence->length;
            }
            continue;
        }
        // A double quote gets this far only when quote is set, so its case needs no test of its
        // own.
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
        default: appendByteEscape(out, byte);
        }
        ++i;
    }
}

} // namespace

void appendEscapedText(std::string& out, std::string_view text)
{
    appendEscaped(out, text, false);
}

std::string quotedEscapedText(std::string_view text)
{
    std::string out = "\"";
    appendEscaped(out, text, true);
    out += '"';
    return out;
}

// The result cannot be turned back for certain: a backslash followed by n in the input looks the
// same as an escaped line break.
std::string terminalSafeText(std::string_view text)
{
    std::string out;
    appendEscaped(out, text, false, false);
    return out;
}

std::string escapedText(std::string_view text)
{
    std::string out;
    appendEscapedText(out, text);
    return out;
}

} // namespace tintaro::cli
