/*
 * Finds the nearest table entries for a colour and writes them as tab-separated text or JSON
 * lines. name reads an input and passes it to nameColour, or to refuse when it is no colour;
 * nameColour runs the single or the ranked search and picks the matching writer. Whether
 * perceptual_ is set decides which distance is measured and written throughout. The writers share
 * line_ and scratch_ as work strings, so one object handles one colour at a time. Single matches
 * are written straight into room from the output buffer, with a slower path for lines that might
 * not fit.
 */
#include "apps/cli/ColourNamer.h"

#include "apps/cli/Diagnostics.h"
#include "apps/cli/Swatch.h"
#include "base/TextEscape.h"
#include "naming/describe/ColourDescription.h"
#include "naming/text/ColourText.h"
#include "naming/search/NearestName.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tintaro::cli {

namespace {

/// A field of tab-separated output: what would break the line or reach the
/// terminal as a command is escaped.
void appendField(OutputBuffer& out, std::string_view text, std::string& scratch)
{
    // A text with nothing to escape skips the copy through scratch, which is the caller's so that
    // its storage is used again from field to field.
    if (base::needsNoEscape(text)) {
        out.append(text);
        return;
    }
    scratch.clear();
    base::appendEscapedText(scratch, text);
    out.append(scratch);
}

// A line is written through a pointer into room the output buffer gives,
// piece after piece: constant pieces are copies of known length.
char* put(char* at, std::string_view text)
{
    // Nothing checks the room here: the caller must have reserved enough for all the pieces it
    // puts.
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// For string literals only: N counts the closing zero, so put(at, "ab") has N = 3 and copies 2
// bytes. A larger character array passed here would be copied nearly whole, whatever its text's
// length.
template <std::size_t N>
char* put(char* at, const char (&text)[N])
{
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

// Room for any integer to_chars writes.
constexpr std::size_t maxIntegerLength = 20;

// The limit given to to_chars is what an integer may need, not what the buffer has left. Twenty
// bytes hold both -9223372036854775808 and 18446744073709551615.
template <class Integer>
char* putInteger(char* at, Integer value)
{
    return std::to_chars(at, at + maxIntegerLength, value).ptr;
}

/// A finite number in its shortest form that reads back the same, as
/// JsonWriter::real writes it.
char* putReal(char* at, double value)
{
    // The shortest form of a double takes at most 24 characters, as in -1.7976931348623157e+308.
    // Going through this array means that only the bytes really used need room in the line.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return put(at, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// The most bytes an escape writes for one input byte: JSON's \u00XX.
constexpr std::size_t maxEscapeGrowth = 6;

} // namespace

// Members are initialised in the order the class declares them, so table_ has to be declared ahead
// of those built from it here. perceptual and refusals may be null and are kept as pointers, so
// what they point to must outlive the namer. Asking for the top 50 of a 10-entry table sets top_
// to 10.
ColourNamer::ColourNamer(const naming::RgbSearch& search, const Settings& settings,
    const naming::PerceptualSearch* perceptual, OutputBuffer& out, std::string* refusals)
    : search_(search),
      table_(search.table()),
      entries_(table_.entries()),
      entryTexts_(table_, settings.json ? EntryTexts::Form::Json : EntryTexts::Form::Text),
      perceptual_(perceptual),
      reader_(&table_, settings.ignoreCase),
      json_(settings.json),
      // Never more than the table holds.
      top_(settings.top ? std::optional<std::size_t>(
                              std::min<std::size_t>(*settings.top, static_cast<std::size_t>(table_.count())))
                        : std::nullopt),
      swatches_(settings.swatches),
      describe_(settings.describe),
      closenessScale_(naming::closenessMeasureFor(table_.count()).closenessScale),
      out_(out),
      refusals_(refusals)
{
}

// Returns whether the input was a colour, so the caller can go on with further inputs and still
// know that one was refused.
bool ColourNamer::name(std::string_view input, InputPosition position)
{
    const auto read = reader_.read(input);
    if (!read) {
        refuse(input, position, read.error());
        return false;
    }
    nameColour(input, *read);
    return true;
}

// Takes a colour that has already been read, with the place it was found in a file if it has one.
// The place is held in foundAt_ during the call, which spares the writers a parameter.
void ColourNamer::nameColour(std::string_view input, const ColourInput& read, const FoundAt* at)
{
    foundAt_ = at;
    // A top_ of 1 is not the same as none: it still goes through the ranking writers and so keeps
    // the rank column, or the "nearest" array in JSON.
    if (!top_) {
        const Match match = nearestOne(read.colour);
        if (json_)
            writeJsonNearest(input, read, match);
        else
            writeNearest(input, read.colour, match);
    } else {
        const std::vector<Match> ranking = nearest(read.colour);
        if (json_)
            writeJson(input, read, ranking);
        else
            writeTop(input, read.colour, ranking);
    }
    // Someone typing colours at a terminal sees each answer at once; other output is left to
    // gather in the buffer.
    if (out_.isTerminal())
        out_.flush();
    // The place belongs to the caller and need not outlive this call, so the pointer to it is not
    // kept.
    foundAt_ = nullptr;
}

// The message names the input by kind and number and quotes it. In JSON an object with the input
// and the reason goes to the output as well, so that a refused input still has its line among the
// results.
void ColourNamer::refuse(std::string_view shown, InputPosition position, std::string_view reason)
{
    const std::string message = std::string(position.kind) + " " + std::to_string(position.number)
        + ": bad colour " + quotedText(shown) + ": " + std::string(reason) + " (see 'tintaro help colours')";
    // With refusals_ set the message is gathered there as a complete line, for whoever owns the
    // string to print; otherwise it is reported at once.
    if (refusals_) {
        *refusals_ += "tintaro: ";
        *refusals_ += message;
        *refusals_ += '\n';
    } else {
        reportError(message);
    }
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

// An upper bound for sizing buffers, not an exact length. With a longest entry of 30 bytes and a
// top_ of 5 it comes to 1024 + 5 * (6 * 30 + 256) = 3204.
std::size_t ColourNamer::mostBytesBesidesInput() const
{
    std::size_t longestEntry = 0;
    for (const naming::ColourTable::Entry& entry : table_.entries())
        longestEntry = std::max(longestEntry, entry.name().size() + entry.colourText().size());
    // Besides the input (escaped for output, quoted in messages: 24 bytes a
    // byte is more than enough), each line of a ranking: the entry's texts
    // escaped, numbers, keys and swatches.
    const std::size_t lines = top_ ? *top_ : 1;
    return 1024 + lines * (maxEscapeGrowth * longestEntry + 256);
}

// Fills only the distance that belongs to the search in use and leaves the other at 0, so whoever
// reads a Match must look at perceptual_ first.
ColourNamer::Match ColourNamer::nearestOne(const naming::Components& colour) const
{
    if (perceptual_) {
        const naming::PerceptualMatch match = perceptual_->nearest(colour);
        return {match.entry, 0, match.distance};
    }
    // The picker's own search, bit for bit; the closeness is worked out
    // where it is written.
    if (entries_.empty())
        return {};
    const naming::Candidate nearest = search_.nearestCandidate(colour);
    return {&entries_[nearest.index], nearest.squaredDistance, 0};
}

// Called only with top_ set, which it dereferences. The two searches return different types; both
// are turned into Match here so that the writers need only one.
std::vector<ColourNamer::Match> ColourNamer::nearest(const naming::Components& colour) const
{
    std::vector<Match> ranking;
    if (perceptual_) {
        for (const naming::PerceptualMatch& match : perceptual_->nearestEntries(colour, *top_))
            ranking.push_back({match.entry, 0, match.distance});
        return ranking;
    }
    for (const naming::RankedEntry& match : search_.nearestEntries(colour, *top_))
        ranking.push_back({match.entry, match.squaredDistance, 0});
    return ranking;
}

// Must choose by metric, because the unused distance is 0: testing squaredDistance after a
// perceptual search would call each match exact.
bool ColourNamer::exact(const Match& match) const
{
    return perceptual_ ? match.distance == 0.0 : match.squaredDistance == 0;
}

// Puts a tab before each of its two fields, so it can follow a finished field directly, and
// returns the pointer unchanged when descriptions are off. The caller must have
// maxDescriptionLength bytes of room.
char* ColourNamer::putDescription(char* at, const naming::Components& colour) const
{
    if (!describe_)
        return at;
    const naming::ColourDescription description = naming::describeColour(colour);
    *at++ = '\t';
    at = put(at, description.designation);
    *at++ = '\t';
    return put(at, naming::nameOfHueFamily(description.family));
}

char* ColourNamer::putJsonDescription(char* at, const naming::Components& colour) const
{
    if (!describe_)
        return at;
    // Designations and family names are lower-case words: nothing to escape.
    const naming::ColourDescription description = naming::describeColour(colour);
    // Begins with a comma, so it may only be put after another member of the object.
    at = put(at, ",\"description\":\"");
    at = put(at, description.designation);
    at = put(at, "\",\"family\":\"");
    at = put(at, naming::nameOfHueFamily(description.family));
    *at++ = '"';
    return at;
}

// Writes the swatches that open a line, the colour asked for first and the entry found second,
// with a blank after them. They go in unescaped, since they are made here and not taken from
// input.
void ColourNamer::beginLine(const naming::Components& colour, const naming::ColourTable::Entry& entry)
{
    if (!swatches_)
        return;
    line_.clear();
    appendSwatch(line_, colour);
    appendSwatch(line_, entry.components());
    line_ += ' ';
    out_.append(line_);
}

void ColourNamer::writeFoundAt()
{
    if (!foundAt_)
        return;
    appendField(out_, foundAt_->file, scratch_);
    out_.put(':');
    out_.appendUnsigned(foundAt_->line);
    out_.put(':');
    out_.appendUnsigned(foundAt_->column);
    out_.put('\t');
}

// No separator follows here or in writeNearest, so the prepared text has to end with the tab that
// comes before the distance.
void ColourNamer::writeEntryFields(const Match& match)
{
    out_.append(entryTexts_.of(*match.entry));
}

void ColourNamer::writeNearest(std::string_view input, const naming::Components& colour, const Match& match)
{
    // The swatches and the place go through out_ itself and come first in the line, so they are
    // written before room() hands out a pointer for the rest.
    beginLine(colour, *match.entry);
    writeFoundAt();
    const std::string_view fields = entryTexts_.of(*match.entry);
    // Worst case for the rest of the line: a 7-byte input counts as 42 bytes, the entry's fields
    // count once because they are already escaped, and the 2 is for the tab and the line ending.
    const std::size_t most
        = input.size() * maxEscapeGrowth + fields.size() + 2 + maxDistanceLength + maxDescriptionLength;
    // A line that could exceed the whole buffer is appended piece by piece. Both paths must write
    // the same fields in the same order, so a change to one belongs in the other.
    if (most > out_.capacity()) {
        appendField(out_, input, scratch_);
        out_.put('\t');
        out_.append(fields);
        writeDistanceOrCloseness(match);
        writeDescription(colour);
        out_.put('\n');
        return;
    }
    char* at = out_.room(most);
    if (base::needsNoEscape(input)) {
        at = put(at, input);
    } else {
        scratch_.clear();
        base::appendEscapedText(scratch_, input);
        at = put(at, scratch_);
    }
    *at++ = '\t';
    at = put(at, fields);
    at = putDistanceOrCloseness(at, match);
    at = putDescription(at, colour);
    *at++ = '\n';
    // Only now is the real length known, which may be far below what was reserved; commit takes
    // the end actually reached.
    out_.commit(at);
}

// Lets the paths that append to out_ share putDescription. With descriptions off the end equals
// the start, and an empty text is appended.
void ColourNamer::writeDescription(const naming::Components& colour)
{
    char fields[maxDescriptionLength];
    const char* end = putDescription(fields, colour);
    out_.append(std::string_view(fields, static_cast<std::size_t>(end - fields)));
}

// The counterpart of putDistanceOrCloseness for output that is appended; the two must choose and
// format the number alike, or long lines would differ from short ones.
void ColourNamer::writeDistanceOrCloseness(const Match& match)
{
    if (perceptual_)
        out_.appendFixed(match.distance, distanceDecimals);
    else
        out_.appendInt(naming::closenessFor(match.squaredDistance, closenessScale_));
}

char* ColourNamer::putDistanceOrCloseness(char* at, const Match& match) const
{
    if (!perceptual_)
        return putInteger(at, naming::closenessFor(match.squaredDistance, closenessScale_));
    char digits[maxDistanceLength];
    const auto [end, error]
        = std::to_chars(digits, digits + sizeof digits, match.distance, std::chars_format::fixed, distanceDecimals);
    // When the digits do not fit the array, nothing is put and the field stays empty, rather than
    // showing part of a number.
    if (error != std::errc())
        return at;
    return put(at, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// Writes one line for each rank, repeating the swatches, place and input so that each line can be
// understood by itself. Without a perceptual search a line has both the squared distance and the
// closeness, where writeNearest gives the closeness alone.
void ColourNamer::writeTop(std::string_view input, const naming::Components& colour, const std::vector<Match>& ranking)
{
    for (std::size_t rank = 0; rank < ranking.size(); ++rank) {
        const Match& match = ranking[rank];
        beginLine(colour, *match.entry);
        writeFoundAt();
        appendField(out_, input, scratch_);
        out_.put('\t');
        // Ranks are shown from 1, while the index starts at 0.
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
        writeDescription(colour);
        out_.put('\n');
    }
}

// The quote is looked for separately, because it ends a JSON string but may be harmless in plain
// text. A string that needs escaping is built in scratch_ first; the quotes are then expected from
// appendJsonString.
char* ColourNamer::putJsonString(char* at, std::string_view text)
{
    if (base::needsNoEscape(text) && text.find('"') == std::string_view::npos) {
        *at++ = '"';
        at = put(at, text);
        *at++ = '"';
        return at;
    }
    scratch_.clear();
    appendJsonString(scratch_, text);
    return put(at, scratch_);
}

void ColourNamer::writeJsonNearest(std::string_view input, const ColourInput& read, const Match& match)
{
    // Room for everything but the input and the entry's members: the keys
    // and punctuation (under 120 bytes), three components and a closeness
    // (11 bytes each at most), the colour text (9), an alpha and a distance
    // (24 each at most) and the metric's name (under 16), some 230 in all.
    // The general writer, which ColourNamerJsonTest holds this line to,
    // takes any line that might not fit.
    constexpr std::size_t mostFixedBytes = 256 + maxDescriptionLength;
    const std::string_view entry = entryTexts_.of(*match.entry);
    const std::size_t most = input.size() * maxEscapeGrowth + entry.size() + mostFixedBytes;
    // A colour with a place goes to the general writer too, since this one has no file, line and
    // column members. top_ is unset on this path, so the one-element ranking passed on produces no
    // "nearest" array.
    if (most > out_.capacity() || foundAt_) {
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
    if (read.gamutMapped)
        at = put(at, ",\"gamut_mapped\":true");
    if (perceptual_) {
        at = put(at, ",\"metric\":");
        at = putJsonString(at, naming::nameOfMetric(perceptual_->metric()));
    }
    *at++ = ',';
    // The prepared members must end with the distance key, because the number is put right behind
    // them.
    at = put(at, entry);
    if (perceptual_) {
        at = putReal(at, match.distance);
    } else {
        at = putInteger(at, match.squaredDistance);
        at = put(at, ",\"closeness\":");
        at = putInteger(at, naming::closenessFor(match.squaredDistance, closenessScale_));
    }
    at = exact(match) ? put(at, ",\"exact\":true") : put(at, ",\"exact\":false");
    at = putJsonDescription(at, colour);
    at = put(at, "}\n");
    out_.commit(at);
}

// Writes members into an object the caller has already opened, which lets it serve both the top
// level and the elements of "nearest". The order of keys has to stay that of writeJsonNearest.
void ColourNamer::writeJsonMatch(JsonWriter& json, const Match& match)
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

// The general writer, for rankings, colours with a place and lines too long for writeJsonNearest.
// Members and their order must match that function's, so that a line looks the same whichever of
// them wrote it.
void ColourNamer::writeJson(std::string_view input, const ColourInput& read, const std::vector<Match>& ranking)
{
    const naming::Components& colour = read.colour;
    line_.clear();
    JsonWriter json(line_);
    json.beginObject();
    if (foundAt_) {
        json.key("file");
        json.string(foundAt_->file);
        json.key("line");
        json.unsignedNumber(foundAt_->line);
        json.key("column");
        json.unsignedNumber(foundAt_->column);
    }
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
    if (read.gamutMapped) {
        json.key("gamut_mapped");
        json.boolean(true);
    }
    if (perceptual_) {
        json.key("metric");
        json.string(naming::nameOfMetric(perceptual_->metric()));
    }
    // The best match stands at the top level with or without a ranking, so a reader finds it under
    // the same keys. With a top_ of 3 it therefore appears twice, here and as the first element of
    // "nearest".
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
    if (describe_) {
        const naming::ColourDescription description = naming::describeColour(colour);
        json.key("description");
        json.string(description.designation);
        json.key("family");
        json.string(naming::nameOfHueFamily(description.family));
    }
    json.endObject();
    // The line ending is added to the finished object, and the whole line is then appended in one
    // piece.
    line_ += '\n';
    out_.append(line_);
}

} // namespace tintaro::cli
