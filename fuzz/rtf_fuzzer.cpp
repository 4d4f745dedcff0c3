// Reads arbitrary bytes as Rich Text Format, with the shipped bounds and
// with tight ones, and checks what any styled text promises: runs that cover
// the text in order, on character boundaries, and well-formed UTF-8 no more
// than three times the size of the input.

#include "platform/RTFReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

using namespace tintaro::platform;

namespace {

void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "rtf_fuzzer: %s\n", what);
        std::abort();
    }
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isWellFormedUtf8(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        } else {
            return false;
        }
        if (at + length > text.size())
            return false;
        for (std::size_t i = 1; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text[at + i]);
            if (!isContinuation(byte))
                return false;
            c = c << 6 | (byte & 0x3F);
        }
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}

void checkStyledText(const StyledText& styled, std::size_t inputSize)
{
    check(isWellFormedUtf8(styled.text), "text is not well-formed UTF-8");
    check(styled.text.size() <= 3 * inputSize, "text grew past three bytes per input byte");
    std::size_t expectedStart = 0;
    for (const TextRun& run : styled.runs) {
        check(run.start == expectedStart, "runs leave a gap or overlap");
        check(run.length > 0, "empty run");
        check(run.start + run.length <= styled.text.size(), "run past the end of the text");
        check(!isContinuation(static_cast<unsigned char>(styled.text[run.start])), "run starts inside a character");
        check(run.attributes.pointSize > 0 && run.attributes.pointSize <= 1638, "point size out of range");
        expectedStart = run.start + run.length;
    }
    check(expectedStart == styled.text.size(), "runs do not cover the text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<StyledText> styled = readRTF(bytes);
    check(styled.has_value() == (bytes.starts_with("{\\rtf") || bytes.starts_with("\xEF\xBB\xBF{\\rtf")),
          "a document is read exactly when it carries the signature");
    if (styled)
        checkStyledText(*styled, size);

    RTFLimits tight;
    tight.maxGroupDepth = 3;
    tight.maxTableEntries = 2;
    tight.maxInputBytes = size / 2;
    if (const std::optional<StyledText> shortened = readRTF(bytes, tight))
        checkStyledText(*shortened, size);
    return 0;
}
