/*
 * Recognises a palette by its first line, then walks the rest line by line, turning each colour
 * line into a colour text and a name for FoundEntries. A wrong first line breaks the whole
 * document, while a bad colour line costs only itself and a problem at its line number.
 */
#include "tables/GplTableReader.h"

#include "base/Ascii.h"
#include "naming/text/ColourText.h"

#include <array>
#include <optional>
#include <string>

namespace tintaro::tables {

namespace {

using Kind = ColourTableProblem::Kind;

constexpr std::string_view kFirstLine = "GIMP Palette";

std::string_view trimmedOfBlanks(std::string_view text) { return base::trimmed(text, base::isBlank); }

std::string_view withoutByteOrderMark(std::string_view bytes)
{
    // A file saved with a UTF-8 byte order mark would otherwise fail the comparison of its first
    // line.
    return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes;
}

struct ColourLine {
    std::array<int, 3> components;
    std::string_view name;
};

/// Three numbers and a name; the reason when the line is not that.
std::optional<ColourLine> readColourLine(std::string_view line, std::string& why)
{
    ColourLine colour {};
    std::size_t at = 0;
    for (int& component : colour.components) {
        while (at < line.size() && base::isBlank(line[at]))
            ++at;
        const std::size_t from = at;
        int value = 0;
        // At most four digits are taken, so value stays below 10000 and cannot overflow. "0255"
        // passes as 255; in "00255" the fifth digit is left over and the check below refuses it.
        while (at < line.size() && line[at] >= '0' && line[at] <= '9' && at - from < 4)
            value = value * 10 + (line[at++] - '0');
        if (at == from) {
            why = "expected three numbers 0-255 and a name";
            return std::nullopt;
        }
        if ((at < line.size() && line[at] >= '0' && line[at] <= '9') || value > 255) {
            why = "a component out of range 0-255";
            return std::nullopt;
        }
        // Refuses "255,0,0" and a name joined to the last number, as in "0 0 0red". The end of the
        // line is accepted here, so a third number with nothing after it gives an empty name.
        if (at < line.size() && !base::isBlank(line[at])) {
            why = "expected blanks between the numbers and the name";
            return std::nullopt;
        }
        component = value;
    }
    colour.name = trimmedOfBlanks(line.substr(at));
    return colour;
}

} // namespace

bool looksLikeGimpPalette(std::string_view bytes)
{
    bytes = withoutByteOrderMark(bytes);
    std::string_view firstLine = bytes.substr(0, bytes.find('\n'));
    if (!firstLine.empty() && firstLine.back() == '\r')
        firstLine.remove_suffix(1);
    return trimmedOfBlanks(firstLine) == kFirstLine;
}

void readGplTable(std::string_view bytes, FoundEntries& found)
{
    if (!looksLikeGimpPalette(bytes)) {
        found.broken(documentProblem(Kind::NotAColourTable, bytes, 0, "the first line is not \"GIMP Palette\""));
        return;
    }
    found.readAs("a GIMP palette");
    const std::string_view text = withoutByteOrderMark(bytes);
    // Starts at the end of the first line, already checked; without a line end there are no
    // entries.
    std::size_t at = text.find('\n');
    uint32_t lineNumber = 1;
    std::string why;
    while (at != std::string_view::npos && at < text.size()) {
        // From the line end to the first byte after it, so the line number rises once for each
        // '\n' passed.
        ++at;
        ++lineNumber;
        const std::size_t end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view trimmed = trimmedOfBlanks(line);
        // A comment may be indented, but "Name:" and "Columns:" count only at the very start of a
        // line. They are passed over wherever they stand, not just at the top.
        if (trimmed.empty() || trimmed.front() == '#' || line.starts_with("Name:") || line.starts_with("Columns:"))
            continue;
        const std::optional<ColourLine> colour = readColourLine(line, why);
        if (!colour) {
            found.problem(Kind::MalformedEntry, lineNumber, [&] {
                ColourTableProblem problem {Kind::MalformedEntry, {}, why};
                problem.line = lineNumber;
                return problem;
            });
            continue;
        }
        naming::ColourTextBuffer text;
        // An empty name is passed on as it is; FoundEntries then uses the colour text. The 1 added
        // to the size is for the line end.
        found.entry(colour->name,
            naming::writeColourText(colour->components[0], colour->components[1], colour->components[2], text),
            lineNumber, line.size() + 1);
    }
}

} // namespace tintaro::tables
