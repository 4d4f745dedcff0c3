// Reads arbitrary bytes as Rich Text Format, with the shipped bounds and
// with tight ones, and checks what any styled text promises: runs that cover
// the text in order, on character boundaries, and well-formed UTF-8 no more
// than three times the size of the input.

#include "fuzz/FuzzCheck.h"
#include "platform/rtf/RTFReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

using namespace tintaro::platform;

namespace {

using tintaro::fuzzing::require;

using tintaro::fuzzing::isWellFormedUtf8;
using tintaro::fuzzing::isContinuationByte;

void checkStyledText(const StyledText& styled, std::size_t inputSize)
{
    require(isWellFormedUtf8(styled.text), "text is not well-formed UTF-8");
    require(styled.text.size() <= 3 * inputSize, "text grew past three bytes per input byte");
    std::size_t expectedStart = 0;
    for (const TextRun& run : styled.runs) {
        require(run.start == expectedStart, "runs leave a gap or overlap");
        require(run.length > 0, "empty run");
        require(run.start + run.length <= styled.text.size(), "run past the end of the text");
        require(!isContinuationByte(static_cast<unsigned char>(styled.text[run.start])), "run starts inside a character");
        require(run.attributes.pointSize > 0 && run.attributes.pointSize <= 1638, "point size out of range");
        expectedStart = run.start + run.length;
    }
    require(expectedStart == styled.text.size(), "runs do not cover the text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<StyledText> styled = readRTF(bytes);
    require(styled.has_value() == (bytes.starts_with("{\\rtf") || bytes.starts_with("\xEF\xBB\xBF{\\rtf")),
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
