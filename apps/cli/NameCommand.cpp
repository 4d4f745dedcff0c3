// tintaro name: the nearest colour names, by the picker's own search.

#include "apps/cli/ColourInput.h"
#include "apps/cli/Commands.h"
#include "apps/cli/Diagnostics.h"
#include "apps/cli/EntryTexts.h"
#include "apps/cli/JsonWriter.h"
#include "apps/cli/LineReader.h"
#include "apps/cli/OutputBuffer.h"
#include "base/Ascii.h"
#include "apps/cli/Swatch.h"
#include "apps/cli/TextEscape.h"
#include "apps/cli/TableSource.h"
#include "naming/ColourTable.h"
#include "naming/ColourText.h"
#include "naming/NearestName.h"
#include "naming/PerceptualSearch.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace tintaro::cli {

namespace {

constexpr OptionSpec nameOptions[] = {
    {"help", false},
    {"table", true, 't'},
    {"json", false, 'j'},
    {"top", true, 'n'},
    {"ignore-case", false, 'i'},
    {"metric", true},
    {"color", true},
};

// Longer input lines are reported as bad without being kept whole.
constexpr std::size_t maxLineLength = 64u << 10;

/// Where an input came from, for messages: "argument 2", "line 17".
struct InputPosition {
    std::string_view kind;
    uint64_t number;
};

/// A field of tab-separated output: what would break the line or reach the
/// terminal as a command is escaped.
void appendField(OutputBuffer& out, std::string_view text, std::string& scratch)
{
    if (needsNoEscape(text)) {
        out.append(text);
        return;
    }
    scratch.clear();
    appendEscapedText(scratch, text);
    out.append(scratch);
}

// A line is written through a pointer into room the output buffer gives,
// piece after piece: constant pieces are copies of known length.
char* put(char* at, std::string_view text)
{
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

template <std::size_t N>
char* put(char* at, const char (&text)[N])
{
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

// Room for any integer to_chars writes.
constexpr std::size_t maxIntegerLength = 20;

template <class Integer>
char* putInteger(char* at, Integer value)
{
    return std::to_chars(at, at + maxIntegerLength, value).ptr;
}

/// A finite number in its shortest form that reads back the same, as
/// JsonWriter::real writes it.
char* putReal(char* at, double value)
{
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return put(at, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// The most bytes an escape writes for one input byte: JSON's \u00XX.
constexpr std::size_t maxEscapeGrowth = 6;

/// Names colours one at a time and writes each result as it goes.
class ColourNamer {
public:
    struct Settings {
        naming::ColourMetric metric = naming::ColourMetric::Rgb;
        bool json = false;
        std::optional<std::size_t> top;
        bool swatches = false;
        bool ignoreCase = false;
    };

    ColourNamer(const naming::ColourTable& table, const Settings& settings, OutputBuffer& out)
        : table_(table),
          entryTexts_(table, settings.json ? EntryTexts::Form::Json : EntryTexts::Form::Text),
          reader_(&table, settings.ignoreCase),
          json_(settings.json),
          // Never more than the table holds.
          top_(settings.top ? std::optional<std::size_t>(
                                  std::min<std::size_t>(*settings.top, static_cast<std::size_t>(table.count())))
                            : std::nullopt),
          swatches_(settings.swatches),
          closenessScale_(naming::closenessMeasureFor(table.count()).closenessScale),
          out_(out)
    {
        if (settings.metric != naming::ColourMetric::Rgb)
            perceptual_.emplace(table, settings.metric);
    }

    /// Names one input; false (after reporting why) when it is no colour.
    bool name(std::string_view input, InputPosition position)
    {
        const auto read = reader_.read(input);
        if (!read) {
            refuse(input, position, read.error());
            return false;
        }
        if (!top_) {
            const Match match = nearestOne(read->colour);
            if (json_)
                writeJsonNearest(input, *read, match);
            else
                writeNearest(input, read->colour, match);
        } else {
            const std::vector<Match> ranking = nearest(read->colour);
            if (json_)
                writeJson(input, *read, ranking);
            else
                writeTop(input, read->colour, ranking);
        }
        if (out_.isTerminal())
            out_.flush();
        return true;
    }

    /// Reports an input that is no colour: on standard error, and with
    /// --json as a line of its own, so that output lines follow input lines.
    void refuse(std::string_view shown, InputPosition position, std::string_view reason)
    {
        reportError(std::string(position.kind) + " " + std::to_string(position.number) + ": bad colour "
            + quotedText(shown) + ": " + std::string(reason) + "; accepted: " + std::string(acceptedColourForms));
        if (!json_)
            return;
        line_.clear();
        JsonWriter json(line_);
        json.beginObject();
        json.key("input");
        json.string(shown);
        json.key("error");
        json.string(reason);
        json.endObject();
        line_ += '\n';
        out_.append(line_);
    }

private:
    /// An entry found, by either kind of search.
    struct Match {
        const naming::ColourTable::Entry* entry;
        uint64_t squaredDistance = 0;  // by RGB
        double distance = 0;           // by another metric: its own
    };

    /// The nearest entry.
    Match nearestOne(const naming::Components& colour) const
    {
        if (perceptual_) {
            const naming::PerceptualMatch match = perceptual_->nearest(colour);
            return {match.entry, 0, match.distance};
        }
        // The picker's own search, bit for bit.
        const naming::NamingResult result = naming::nameColour(table_, colour);
        return {result.entry, result.squaredDistance, 0};
    }

    /// The --top nearest, nearest first.
    std::vector<Match> nearest(const naming::Components& colour) const
    {
        std::vector<Match> ranking;
        if (perceptual_) {
            for (const naming::PerceptualMatch& match : perceptual_->nearestEntries(colour, *top_))
                ranking.push_back({match.entry, 0, match.distance});
            return ranking;
        }
        for (const naming::RankedEntry& match : naming::nearestEntries(table_, colour, *top_))
            ranking.push_back({match.entry, match.squaredDistance, 0});
        return ranking;
    }

    bool exact(const Match& match) const
    {
        return perceptual_ ? match.distance == 0.0 : match.squaredDistance == 0;
    }

    // By another metric than RGB the distance is that metric's own, and
    // there is no closeness: it is a measure of RGB distances.
    static constexpr int distanceDecimals = 4;

    void beginLine(const naming::Components& colour, const naming::ColourTable::Entry& entry)
    {
        if (!swatches_)
            return;
        line_.clear();
        appendSwatch(line_, colour);
        appendSwatch(line_, entry.components());
        line_ += ' ';
        out_.append(line_);
    }

    void writeEntryFields(const Match& match)
    {
        out_.append(entryTexts_.of(*match.entry));
    }

    /// INPUT NAME NAME_HEX CLOSENESS, or the metric's DISTANCE for CLOSENESS.
    void writeNearest(std::string_view input, const naming::Components& colour, const Match& match)
    {
        beginLine(colour, *match.entry);
        const std::string_view fields = entryTexts_.of(*match.entry);
        const std::size_t most = input.size() * maxEscapeGrowth + fields.size() + 2 + maxDistanceLength;
        if (most > out_.capacity()) {
            appendField(out_, input, scratch_);
            out_.put('\t');
            out_.append(fields);
            writeDistanceOrCloseness(match);
            out_.put('\n');
            return;
        }
        char* at = out_.room(most);
        if (needsNoEscape(input)) {
            at = put(at, input);
        } else {
            scratch_.clear();
            appendEscapedText(scratch_, input);
            at = put(at, scratch_);
        }
        *at++ = '\t';
        at = put(at, fields);
        at = putDistanceOrCloseness(at, match);
        *at++ = '\n';
        out_.commit(at);
    }

    // Room for a closeness, or a distance of another metric with its decimals.
    static constexpr std::size_t maxDistanceLength = 64;

    void writeDistanceOrCloseness(const Match& match)
    {
        if (perceptual_)
            out_.appendFixed(match.distance, distanceDecimals);
        else
            out_.appendInt(naming::closenessFor(match.squaredDistance, closenessScale_));
    }

    char* putDistanceOrCloseness(char* at, const Match& match) const
    {
        if (!perceptual_)
            return putInteger(at, naming::closenessFor(match.squaredDistance, closenessScale_));
        char digits[maxDistanceLength];
        const auto [end, error]
            = std::to_chars(digits, digits + sizeof digits, match.distance, std::chars_format::fixed, distanceDecimals);
        if (error != std::errc())
            return at;
        return put(at, std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }

    /// INPUT RANK NAME NAME_HEX DISTANCE CLOSENESS; by another metric
    /// than RGB, its DISTANCE ends the line.
    void writeTop(std::string_view input, const naming::Components& colour, const std::vector<Match>& ranking)
    {
        for (std::size_t rank = 0; rank < ranking.size(); ++rank) {
            const Match& match = ranking[rank];
            beginLine(colour, *match.entry);
            appendField(out_, input, scratch_);
            out_.put('\t');
            out_.appendUnsigned(rank + 1);
            out_.put('\t');
            writeEntryFields(match);
            if (perceptual_) {
                out_.appendFixed(match.distance, distanceDecimals);
            } else {
                out_.appendUnsigned(match.squaredDistance);
                out_.put('\t');
                out_.appendInt(naming::closenessFor(match.squaredDistance, closenessScale_));
            }
            out_.put('\n');
        }
    }

    /// A JSON string: plain text goes out as it is.
    char* putJsonString(char* at, std::string_view text)
    {
        if (needsNoEscape(text) && text.find('"') == std::string_view::npos) {
            *at++ = '"';
            at = put(at, text);
            *at++ = '"';
            return at;
        }
        scratch_.clear();
        appendJsonString(scratch_, text);
        return put(at, scratch_);
    }

    /// The line writeJson writes without --top, a piece at a time.
    void writeJsonNearest(std::string_view input, const ColourInput& read, const Match& match)
    {
        // Room for everything but the input and the entry's members.
        constexpr std::size_t constantPart = 256;
        const std::string_view entry = entryTexts_.of(*match.entry);
        const std::size_t most = input.size() * maxEscapeGrowth + entry.size() + constantPart;
        if (most > out_.capacity()) {
            writeJson(input, read, {match});
            return;
        }
        const naming::Components& colour = read.colour;
        char* at = out_.room(most);
        at = put(at, "{\"input\":");
        at = putJsonString(at, input);
        at = put(at, ",\"r\":");
        at = putInteger(at, colour.red);
        at = put(at, ",\"g\":");
        at = putInteger(at, colour.green);
        at = put(at, ",\"b\":");
        at = putInteger(at, colour.blue);
        at = put(at, ",\"hex\":");
        naming::ColourTextBuffer hex;
        at = putJsonString(at, naming::writeColourText(colour.red, colour.green, colour.blue, hex));
        if (read.alpha) {
            at = put(at, ",\"alpha\":");
            at = putReal(at, *read.alpha);
        }
        if (perceptual_) {
            at = put(at, ",\"metric\":");
            at = putJsonString(at, naming::nameOfMetric(perceptual_->metric()));
        }
        *at++ = ',';
        at = put(at, entry);
        if (perceptual_) {
            at = putReal(at, match.distance);
        } else {
            at = putInteger(at, match.squaredDistance);
            at = put(at, ",\"closeness\":");
            at = putInteger(at, naming::closenessFor(match.squaredDistance, closenessScale_));
        }
        at = exact(match) ? put(at, ",\"exact\":true}\n") : put(at, ",\"exact\":false}\n");
        out_.commit(at);
    }

    void writeJsonMatch(JsonWriter& json, const Match& match)
    {
        json.key("name");
        json.string(match.entry->name());
        json.key("name_hex");
        json.string(match.entry->colourText());
        json.key("distance");
        if (perceptual_) {
            json.real(match.distance);
        } else {
            json.unsignedNumber(match.squaredDistance);
            json.key("closeness");
            json.number(naming::closenessFor(match.squaredDistance, closenessScale_));
        }
        json.key("exact");
        json.boolean(exact(match));
    }

    /// One schema for both forms: the colour, the nearest entry's fields,
    /// and with --top a "nearest" array whose first element repeats them.
    void writeJson(std::string_view input, const ColourInput& read, const std::vector<Match>& ranking)
    {
        const naming::Components& colour = read.colour;
        line_.clear();
        JsonWriter json(line_);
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
        if (read.alpha) {
            json.key("alpha");
            json.real(*read.alpha);
        }
        if (perceptual_) {
            json.key("metric");
            json.string(naming::nameOfMetric(perceptual_->metric()));
        }
        writeJsonMatch(json, ranking.front());
        if (top_) {
            json.key("nearest");
            json.beginArray();
            for (const Match& match : ranking) {
                json.beginObject();
                writeJsonMatch(json, match);
                json.endObject();
            }
            json.endArray();
        }
        json.endObject();
        line_ += '\n';
        out_.append(line_);
    }

    const naming::ColourTable& table_;
    EntryTexts entryTexts_;
    std::optional<naming::PerceptualSearch> perceptual_;
    ColourReader reader_;
    bool json_;
    std::optional<std::size_t> top_;
    bool swatches_;
    int32_t closenessScale_;
    OutputBuffer& out_;
    std::string line_;     // reused, so that a line costs no allocation
    std::string scratch_;  // for escaped fields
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
        const InputPosition position{"line", line.number};
        if (line.truncated) {
            const std::string shown = std::string(line.text.substr(0, 40)) + "...";
            namer.refuse(shown, position, "line longer than " + std::to_string(maxLineLength) + " bytes");
            allGood = false;
            continue;
        }
        if (platform::trimmed(line.text, platform::isBlank).empty())
            continue;
        allGood = namer.name(line.text, position) && allGood;
        if (out.error() != 0)
            return false;
    }
    return allGood;
}

int runName(const Command& command, const ParsedArguments& arguments, const Context& context)
{
    ColourNamer::Settings settings;
    if (const auto count = arguments.value("top")) {
        settings.top = parseCount(*count);
        if (!settings.top) {
            return usageError(&command,
                "--top needs a whole number from 1 to " + std::to_string(maxCount) + ", not " + quotedText(*count));
        }
    }
    if (const auto name = arguments.value("metric")) {
        const auto named = naming::metricNamed(*name);
        if (!named)
            return usageError(&command, "--metric takes rgb, oklab or ciede2000, not " + quotedText(*name));
        settings.metric = *named;
    }
    ColourMode colourMode = ColourMode::Auto;
    if (const auto mode = arguments.value("color")) {
        const auto named = colourModeNamed(*mode);
        if (!named)
            return usageError(&command, "--color takes auto, always or never, not " + quotedText(*mode));
        colourMode = *named;
    }

    if (arguments.value("table") == "-" && arguments.positionals().empty())
        return usageError(&command, "--table - reads the table from standard input: give the colours as arguments");

    const auto source = TableSource::open(arguments.value("table"), context);
    if (!source) {
        reportError(source.error());
        return exitFailure;
    }

    OutputBuffer out(STDOUT_FILENO);
    settings.json = arguments.has("json");
    // Swatches are for people: JSON stays plain.
    settings.swatches = !settings.json && swatchesWanted(colourMode, out.isTerminal());
    settings.ignoreCase = arguments.has("ignore-case");
    ColourNamer namer(source->table(), settings, out);
    bool allGood = true;
    if (arguments.positionals().empty()) {
        allGood = nameStandardInput(namer, out);
    } else {
        uint64_t position = 0;
        for (const std::string_view colour : arguments.positionals()) {
            allGood = namer.name(colour, {"argument", ++position}) && allGood;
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
    "name [-t FILE] [-j] [-n N] [-i] [--metric M] [--color WHEN] [--] [COLOUR...]",
    "Names each colour with the nearest entry of the colour table.",
    "A COLOUR, with blanks around it ignored, is one of:\n"
    "  #rrggbb, #rgb      hexadecimal, either case, the # optional (#f80 is\n"
    "                     #ff8800)\n"
    "  #rrggbbaa, #rgba   the same with an alpha, which takes no part in the\n"
    "                     naming (--json gives it)\n"
    "  R,G,B or R G B     three integers 0-255, blanks allowed around commas\n"
    "  rgb(R, G, B)       CSS rgb() and rgba(), any case, commas or blanks,\n"
    "  rgba(R G B / A)    integers 0-255 or percentages, an alpha 0-1 or a\n"
    "                     percentage\n"
    "  NAME               a colour name of the table, exactly as the picker's\n"
    "                     name entry takes it (same case unless -i): the\n"
    "                     colour of that entry; a name wins over the\n"
    "                     hexadecimal digits it may also read as\n"
    "Anything else is refused: no character is skipped and no trailing text\n"
    "ignored (FF8000FF is #rrggbbaa, ff80000 is an error). Put -- before a\n"
    "colour that begins with -.\n"
    "\n"
    "With no COLOUR, reads one colour per line from standard input and answers\n"
    "line by line; blank lines are skipped (but counted for line numbers), a\n"
    "line ending \\r\\n is taken like \\n.\n"
    "\n"
    "Output, one line per colour, fields separated by tabs:\n"
    "  INPUT  NAME  NAME_HEX  CLOSENESS\n"
    "where NAME_HEX is the entry's colour text as the table stores it and\n"
    "CLOSENESS the picker's closeness: 100 is the very colour; it falls with\n"
    "the squared RGB distance, on a scale that grows with the table's grid\n"
    "spacing (the larger the table, the faster it falls), and goes below 0 for\n"
    "far colours. A tab, line break, backslash or control character in a\n"
    "field is written as an escape (\\t, \\n, \\\\, \\xNN, \\u00NN). On a terminal\n"
    "each line begins with a swatch of the colour and one of the named colour.\n"
    "\n"
    "Options:\n"
    "  -t, --table FILE   name from the colour table FILE instead of the\n"
    "                     default one (see 'tintaro --help'): a property list\n"
    "                     (XML or binary), JSON ({\"name\": \"#rrggbb\", ...} or\n"
    "                     [{\"name\": ..., \"hex\": ...}, ...]), CSV or TSV with a\n"
    "                     header naming \"name\" and \"hex\" columns, or a GIMP\n"
    "                     palette (.gpl), told apart by content; - reads it\n"
    "                     from standard input\n"
    "  -n, --top N        the N nearest entries (1 to 1000000000; never more\n"
    "                     than the table holds), nearest first, equally near\n"
    "                     ones in table order, one line each:\n"
    "                       INPUT  RANK  NAME  NAME_HEX  DISTANCE  CLOSENESS\n"
    "                     DISTANCE is the squared RGB distance\n"
    "  -j, --json         one JSON object per line instead, with input, r, g,\n"
    "                     b, hex, alpha (when given), then the nearest entry's\n"
    "                     name, name_hex, distance, closeness and exact; --top\n"
    "                     adds \"nearest\", an array of such entries (name,\n"
    "                     name_hex, distance, closeness, exact), nearest first,\n"
    "                     whose first element repeats the fields above. A\n"
    "                     refused colour gives {\"input\": ..., \"error\": ...}\n"
    "  -i, --ignore-case  a colour name of the table in any case (the first\n"
    "                     such name in table order)\n"
    "  --metric M         how nearness is measured: rgb (the default: the\n"
    "                     picker's squared RGB distance and its closeness),\n"
    "                     oklab (Euclidean distance in OKLab) or ciede2000 (CIE\n"
    "                     Delta E 2000 on CIE Lab, D65 white). With oklab or\n"
    "                     ciede2000, DISTANCE takes the place of CLOSENESS\n"
    "                     (four decimals; --top lines end with it) and JSON\n"
    "                     gives that distance, a \"metric\" member and no\n"
    "                     closeness\n"
    "  --color WHEN       swatches: auto (on a terminal, unless NO_COLOR is\n"
    "                     set), always or never\n"
    "\n"
    "A colour that cannot be read is reported on standard error as\n"
    "  tintaro: argument N: bad colour \"...\": why; accepted: ...\n"
    "(or \"line N\" for standard input) and the others go on. Exit status 1\n"
    "when any colour was bad, or when the table cannot be used or holds no\n"
    "colours.\n",
    nameOptions,
    runName,
};

} // namespace tintaro::cli
