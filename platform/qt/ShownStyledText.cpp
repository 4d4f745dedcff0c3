#include "platform/qt/ShownStyledText.h"

#include "base/Utf8.h"

#include <algorithm>
#include <vector>

namespace tintaro::platform::qt {

namespace {

constexpr char32_t zeroWidthSpace = 0x200b;
constexpr char32_t ellipsis = 0x2026;

/// A stretch of the text with the look it is shown in.
struct Segment {
    std::size_t start;
    std::size_t end;
    const TextAttributes* attributes;  // null: the default look
};

/// The runs cut to the text and to each other, as a text view takes them:
/// runs out of order, overlapping or past the end are cut to what is left;
/// text that no run covers takes the default look.
std::vector<Segment> segmentsOf(const StyledText& text)
{
    std::vector<Segment> segments;
    const std::size_t size = text.text.size();
    std::size_t done = 0;
    for (const TextRun& run : text.runs) {
        const std::size_t start = std::clamp(run.start, done, size);
        const std::size_t runEnd = run.start >= size ? size : run.start + std::min(run.length, size - run.start);
        const std::size_t end = std::max(runEnd, start);
        if (start > done)
            segments.push_back({done, start, nullptr});
        if (end > start)
            segments.push_back({start, end, &run.attributes});
        done = std::max(done, end);
    }
    if (size > done)
        segments.push_back({done, size, nullptr});
    return segments;
}

bool isBreakOpportunity(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '-' || c == zeroWidthSpace;
}

/// Builds the shown text run by run, joining neighbours of the same look.
class ShownBuilder {
public:
    void append(std::string_view bytes, const TextAttributes& attributes)
    {
        if (bytes.empty())
            return;
        if (!shown_.runs.empty() && shown_.runs.back().attributes == attributes)
            shown_.runs.back().length += bytes.size();
        else
            shown_.runs.push_back({shown_.text.size(), bytes.size(), attributes});
        shown_.text += bytes;
    }
    StyledText take() { return std::move(shown_); }

private:
    StyledText shown_;
};

} // namespace

StyledText shownStyledText(const StyledText& text, const ShownTextLimits& limits)
{
    const std::vector<Segment> segments = segmentsOf(text);
    const TextAttributes defaultLook;
    ShownBuilder shown;
    std::size_t characters = 0;
    std::size_t unbroken = 0;
    std::size_t links = 0;
    std::string piece;

    for (std::size_t index = 0; index < segments.size(); ++index) {
        const Segment& segment = segments[index];
        TextAttributes look = index < limits.maxRuns && segment.attributes ? *segment.attributes : defaultLook;
        if (look.link && ++links > limits.maxLinks)
            look.link.reset();

        piece.clear();
        for (std::size_t at = segment.start; at < segment.end;) {
            if (characters == limits.maxCharacters) {
                shown.append(piece, look);
                piece.clear();
                if (unbroken >= limits.maxUnbrokenRun)
                    base::appendUtf8(piece, zeroWidthSpace);
                base::appendUtf8(piece, ellipsis);
                shown.append(piece, look);
                return shown.take();
            }
            // Text is UTF-8 by construction; a stray byte is shown as one
            // character of its own rather than read past.
            const std::optional<base::Utf8Sequence> sequence = base::decodeUtf8(text.text, at);
            const std::size_t length = sequence ? std::min(sequence->length, segment.end - at) : 1;
            const char32_t c = sequence ? sequence->codePoint : 0xfffd;
            if (isBreakOpportunity(c)) {
                unbroken = 0;
            } else if (++unbroken > limits.maxUnbrokenRun) {
                base::appendUtf8(piece, zeroWidthSpace);
                unbroken = 1;
            }
            piece.append(text.text, at, length);
            at += length;
            ++characters;
        }
        shown.append(piece, look);
    }
    return shown.take();
}

} // namespace tintaro::platform::qt
