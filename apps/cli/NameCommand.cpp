// tintaro name: the nearest colour names, by the picker's own search.

#include "apps/cli/ColourInput.h"
#include "apps/cli/Commands.h"
#include "apps/cli/Diagnostics.h"
#include "apps/cli/JsonWriter.h"
#include "apps/cli/LineReader.h"
#include "apps/cli/OutputBuffer.h"
#include "base/Ascii.h"
#include "apps/cli/TableSource.h"
#include "naming/ColourTable.h"
#include "naming/ColourText.h"
#include "naming/NearestName.h"
#include "naming/PerceptualSearch.h"

#include <algorithm>
#include <system_error>
#include <unistd.h>

namespace tintaro::cli {

namespace {

constexpr OptionSpec nameOptions[] = {
    {"help", false},
    {"table", true},
    {"json", false},
    {"top", true},
    {"metric", true},
};

// Longer input lines are reported as bad without being kept whole.
constexpr std::size_t maxLineLength = 64u << 10;

void reportBadColour(uint64_t position, std::string_view shown, std::string_view reason)
{
    reportError("line " + std::to_string(position) + ": bad colour " + quotedText(shown) + " (" + std::string(reason) + ")");
}

/// Names colours one at a time and writes each result as it goes.
class ColourNamer {
public:
    ColourNamer(const naming::ColourTable& table, naming::ColourMetric metric, bool json,
        std::optional<std::size_t> top, OutputBuffer& out)
        : table_(table),
          json_(json),
          // Never more than the table holds.
          top_(top ? std::optional<std::size_t>(std::min<std::size_t>(*top, static_cast<std::size_t>(table.count())))
                   : std::nullopt),
          closenessScale_(naming::closenessMeasureFor(table.count()).closenessScale),
          out_(out)
    {
        if (metric != naming::ColourMetric::Rgb)
            perceptual_.emplace(table, metric);
    }

    /// Names one input; false (after reporting why) when it is no colour.
    bool name(std::string_view input, uint64_t position)
    {
        const auto colour = readColourInput(input);
        if (!colour) {
            reportBadColour(position, input, colour.error());
            return false;
        }
        if (perceptual_) {
            if (top_)
                json_ ? writePerceptualTopJson(input, *colour) : writePerceptualTop(input, *colour);
            else
                json_ ? writePerceptualNearestJson(input, *colour) : writePerceptualNearest(input, *colour);
        } else if (top_) {
            json_ ? writeTopJson(input, *colour) : writeTop(input, *colour);
        } else {
            json_ ? writeNearestJson(input, *colour) : writeNearest(input, *colour);
        }
        if (out_.isTerminal())
            out_.flush();
        return true;
    }

private:
    void writeNearest(std::string_view input, const naming::Components& colour)
    {
        const naming::NamingResult result = naming::nameColour(table_, colour);
        out_.append(input);
        out_.put('\t');
        out_.append(result.entry->name());
        out_.put('\t');
        out_.append(result.entry->colourText());
        out_.put('\t');
        out_.appendInt(result.closeness);
        out_.put('\n');
    }

    void writeTop(std::string_view input, const naming::Components& colour)
    {
        const std::vector<naming::RankedEntry> ranking = naming::nearestEntries(table_, colour, *top_);
        for (std::size_t rank = 0; rank < ranking.size(); ++rank) {
            out_.append(input);
            out_.put('\t');
            out_.appendUnsigned(rank + 1);
            out_.put('\t');
            out_.append(ranking[rank].entry->name());
            out_.put('\t');
            out_.append(ranking[rank].entry->colourText());
            out_.put('\t');
            out_.appendUnsigned(ranking[rank].squaredDistance);
            out_.put('\t');
            out_.appendInt(naming::closenessFor(ranking[rank].squaredDistance, closenessScale_));
            out_.put('\n');
        }
    }

    void beginJsonColour(JsonWriter& json, std::string_view input, const naming::Components& colour)
    {
        json.beginObject();
        json.key("input");
        json.string(input);
        json.key("r");
        json.number(colour.red);
        json.key("g");
        json.number(colour.green);
        json.key("b");
        json.number(colour.blue);
        json.key("hex");
        json.string(naming::writeColourText(colour.red, colour.green, colour.blue));
    }

    void writeJsonMatch(JsonWriter& json, const naming::ColourTable::Entry& entry, uint64_t distance,
        int32_t closeness)
    {
        json.key("name");
        json.string(entry.name());
        json.key("name_hex");
        json.string(entry.colourText());
        json.key("distance");
        json.unsignedNumber(distance);
        json.key("closeness");
        json.number(closeness);
        json.key("exact");
        json.boolean(distance == 0);
    }

    void writeNearestJson(std::string_view input, const naming::Components& colour)
    {
        const naming::NamingResult result = naming::nameColour(table_, colour);
        line_.clear();
        JsonWriter json(line_);
        beginJsonColour(json, input, colour);
        writeJsonMatch(json, *result.entry, result.squaredDistance, result.closeness);
        json.endObject();
        line_ += '\n';
        out_.append(line_);
    }

    void writeTopJson(std::string_view input, const naming::Components& colour)
    {
        const std::vector<naming::RankedEntry> ranking = naming::nearestEntries(table_, colour, *top_);
        line_.clear();
        JsonWriter json(line_);
        beginJsonColour(json, input, colour);
        json.key("top");
        json.beginArray();
        for (std::size_t rank = 0; rank < ranking.size(); ++rank) {
            json.beginObject();
            json.key("rank");
            json.unsignedNumber(rank + 1);
            writeJsonMatch(json, *ranking[rank].entry, ranking[rank].squaredDistance,
                naming::closenessFor(ranking[rank].squaredDistance, closenessScale_));
            json.endObject();
        }
        json.endArray();
        json.endObject();
        line_ += '\n';
        out_.append(line_);
    }

    // By another metric than RGB the distance is that metric's own, and
    // there is no closeness: it is a measure of RGB distances.
    static constexpr int distanceDecimals = 4;

    void writePerceptualLine(std::string_view input, std::optional<std::size_t> rank, const naming::PerceptualMatch& match)
    {
        out_.append(input);
        out_.put('\t');
        if (rank) {
            out_.appendUnsigned(*rank);
            out_.put('\t');
        }
        out_.append(match.entry->name());
        out_.put('\t');
        out_.append(match.entry->colourText());
        out_.put('\t');
        out_.appendFixed(match.distance, distanceDecimals);
        out_.put('\n');
    }

    void writePerceptualNearest(std::string_view input, const naming::Components& colour)
    {
        writePerceptualLine(input, std::nullopt, perceptual_->nearest(colour));
    }

    void writePerceptualTop(std::string_view input, const naming::Components& colour)
    {
        const std::vector<naming::PerceptualMatch> ranking = perceptual_->nearestEntries(colour, *top_);
        for (std::size_t rank = 0; rank < ranking.size(); ++rank)
            writePerceptualLine(input, rank + 1, ranking[rank]);
    }

    void writePerceptualJsonMatch(JsonWriter& json, const naming::PerceptualMatch& match)
    {
        json.key("name");
        json.string(match.entry->name());
        json.key("name_hex");
        json.string(match.entry->colourText());
        json.key("distance");
        json.real(match.distance);
        json.key("exact");
        json.boolean(match.distance == 0.0);
    }

    void writePerceptualNearestJson(std::string_view input, const naming::Components& colour)
    {
        line_.clear();
        JsonWriter json(line_);
        beginJsonColour(json, input, colour);
        json.key("metric");
        json.string(naming::nameOfMetric(perceptual_->metric()));
        writePerceptualJsonMatch(json, perceptual_->nearest(colour));
        json.endObject();
        line_ += '\n';
        out_.append(line_);
    }

    void writePerceptualTopJson(std::string_view input, const naming::Components& colour)
    {
        const std::vector<naming::PerceptualMatch> ranking = perceptual_->nearestEntries(colour, *top_);
        line_.clear();
        JsonWriter json(line_);
        beginJsonColour(json, input, colour);
        json.key("metric");
        json.string(naming::nameOfMetric(perceptual_->metric()));
        json.key("top");
        json.beginArray();
        for (std::size_t rank = 0; rank < ranking.size(); ++rank) {
            json.beginObject();
            json.key("rank");
            json.unsignedNumber(rank + 1);
            writePerceptualJsonMatch(json, ranking[rank]);
            json.endObject();
        }
        json.endArray();
        json.endObject();
        line_ += '\n';
        out_.append(line_);
    }

    const naming::ColourTable& table_;
    std::optional<naming::PerceptualSearch> perceptual_;
    bool json_;
    std::optional<std::size_t> top_;
    int32_t closenessScale_;
    OutputBuffer& out_;
    std::string line_;  // reused, so that a JSON line costs no allocation
};

/// Names every line of standard input; false when a line was bad or
/// reading failed.
bool nameStandardInput(ColourNamer& namer, OutputBuffer& out)
{
    LineReader reader(STDIN_FILENO, maxLineLength);
    // Whoever feeds us through a pipe may wait for the answers so far.
    reader.setBeforeRead([&out] { out.flush(); });
    bool allGood = true;
    InputLine line;
    for (;;) {
        const ReadStatus status = reader.next(line);
        if (status == ReadStatus::End)
            break;
        if (status == ReadStatus::Failed) {
            reportError("cannot read standard input: " + std::generic_category().message(reader.error()));
            return false;
        }
        if (line.truncated) {
            const std::string shown = std::string(line.text.substr(0, 40)) + "...";
            reportBadColour(line.number, shown, "line longer than " + std::to_string(maxLineLength) + " bytes");
            allGood = false;
            continue;
        }
        if (platform::trimmed(line.text, platform::isBlank).empty())
            continue;
        allGood = namer.name(line.text, line.number) && allGood;
        if (out.error() != 0)
            return false;
    }
    return allGood;
}

int runName(const Command& command, const ParsedArguments& arguments, const Context& context)
{
    std::optional<std::size_t> top;
    if (const auto count = arguments.value("top")) {
        top = parseCount(*count);
        if (!top)
            return usageError(&command, "--top needs a whole number from 1 up, not " + quotedText(*count));
    }

    naming::ColourMetric metric = naming::ColourMetric::Rgb;
    if (const auto name = arguments.value("metric")) {
        const auto named = naming::metricNamed(*name);
        if (!named)
            return usageError(&command, "--metric takes rgb, oklab or ciede2000, not " + quotedText(*name));
        metric = *named;
    }

    if (arguments.value("table") == "-" && arguments.positionals().empty())
        return usageError(&command, "--table - reads the table from standard input: give the colours as arguments");

    const auto source = TableSource::open(arguments.value("table"), context);
    if (!source) {
        reportError(source.error());
        return exitFailure;
    }

    OutputBuffer out(STDOUT_FILENO);
    ColourNamer namer(source->table(), metric, arguments.has("json"), top, out);
    bool allGood = true;
    if (arguments.positionals().empty()) {
        allGood = nameStandardInput(namer, out);
    } else {
        uint64_t position = 0;
        for (const std::string_view colour : arguments.positionals()) {
            allGood = namer.name(colour, ++position) && allGood;
            if (out.error() != 0)
                break;
        }
    }
    if (!flushOutput(out))
        return exitFailure;
    return allGood ? exitSuccess : exitFailure;
}

} // namespace

const Command nameCommand{
    "name",
    "name [--table FILE] [--json] [--top N] [--metric M] [COLOUR...]",
    "Names each colour with the nearest entry of the colour table.",
    "A COLOUR is either a colour text as the picker's colour-text field takes it\n"
    "(#ff8000: at least 7 characters, the first one skipped whatever it is,\n"
    "hexadecimal pairs for red, green and blue at positions 1, 3 and 5, either\n"
    "case, anything after them ignored) or R,G,B: three decimal integers 0-255\n"
    "separated by commas, blanks allowed around each. Put -- before a colour\n"
    "that begins with -.\n"
    "\n"
    "With no COLOUR, reads one colour per line from standard input and answers\n"
    "line by line; blank lines are skipped (but counted for line numbers), a\n"
    "line ending \\r\\n is taken like \\n.\n"
    "\n"
    "Output, one line per colour, fields separated by tabs:\n"
    "  INPUT  NAME  NAME_HEX  CLOSENESS\n"
    "where NAME_HEX is the entry's colour text as the table stores it and\n"
    "CLOSENESS the picker's closeness percentage.\n"
    "\n"
    "Options:\n"
    "  --table FILE  name from the colour table FILE instead of the picker's\n"
    "                own: a property list (XML or binary), JSON ({\"name\":\n"
    "                \"#rrggbb\", ...} or [{\"name\": ..., \"hex\": ...}, ...]),\n"
    "                CSV or TSV with a header naming \"name\" and \"hex\"\n"
    "                columns, or a GIMP palette (.gpl), told apart by content;\n"
    "                - reads it from standard input\n"
    "  --top N       the N nearest entries, nearest first (equally near ones in\n"
    "                table order), one line each:\n"
    "                  INPUT  RANK  NAME  NAME_HEX  DISTANCE  CLOSENESS\n"
    "                DISTANCE is the squared RGB distance\n"
    "  --metric M    how nearness is measured: rgb (the default: the picker's\n"
    "                squared RGB distance and its closeness), oklab (Euclidean\n"
    "                distance in OKLab) or ciede2000 (CIE Delta E 2000 on CIE\n"
    "                Lab, D65 white). With oklab or ciede2000, DISTANCE takes\n"
    "                the place of CLOSENESS (shown with four decimals; --top\n"
    "                lines end with it) and JSON gives that distance, a\n"
    "                \"metric\" member and no closeness\n"
    "  --json        one JSON object per line instead: input, r, g, b, hex,\n"
    "                name, name_hex, distance, closeness, exact; with --top:\n"
    "                input, r, g, b, hex and \"top\", an array of objects with\n"
    "                rank, name, name_hex, distance, closeness, exact\n"
    "\n"
    "A colour that cannot be read is reported on standard error as\n"
    "  tintaro: line N: bad colour \"...\" (why)\n"
    "(N counts the COLOUR arguments, or the lines of standard input) and the\n"
    "others go on. Exit status 1 when any colour was bad, or when the table\n"
    "cannot be used or holds no colours.\n",
    nameOptions,
    runName,
};

} // namespace tintaro::cli
