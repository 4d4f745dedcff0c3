#pragma once

#include "apps/common/ColourInput.h"
#include "apps/cli/EntryTexts.h"
#include "apps/cli/JsonWriter.h"
#include "apps/cli/OutputBuffer.h"
#include "naming/perceptual/ColourMetric.h"
#include "naming/table/ColourTable.h"
#include "naming/perceptual/PerceptualSearch.h"
#include "naming/search/RgbSearch.h"
#include "naming/search/SearchPlan.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::cli {

using apps::ColourInput;
using apps::ColourReader;

/// Where an input came from, for messages: "argument 2", "line 17".
struct InputPosition {
    std::string_view kind;
    uint64_t number;
};


/// What `tintaro name` does with each colour: reads it, names it and writes
/// the result line (or the refusal) as it goes.
class ColourNamer {
public:
    struct Settings {
        naming::ColourMetric metric = naming::ColourMetric::Rgb;
        bool json = false;
        std::optional<std::size_t> top;
        bool swatches = false;
        bool ignoreCase = false;
        /// Each line ends with the colour's plain-words description and
        /// hue family (naming/describe/).
        bool describe = false;
    };

    /// Names from the table of `search`, by `perceptual` when the metric is
    /// not RGB (both searches shared and kept by the caller), writing to
    /// `out`. Refusals go to standard error as they come, or, when
    /// `refusals` is given, are kept there as the lines standard error
    /// would get.
    ColourNamer(const naming::RgbSearch& search, const Settings& settings,
        const naming::PerceptualSearch* perceptual, OutputBuffer& out, std::string* refusals = nullptr);

    /// About `namings` namings are coming, on `threads` threads: the search
    /// builds now, on those threads, what so many namings pay for.
    void prepareFor(std::size_t namings, unsigned threads)
    {
        // Only the nearest entry by RGB uses the search's later stages.
        if (!perceptual_ && !top_)
            search_.prepareFor(namings, threads);
        if (namings >= naming::plan::kNamingsPerEntryForEveryText * table_.entries().size())
            entryTexts_.keepEvery();
    }

    /// Writes the entries' texts from those `prepared` keeps, when it keeps
    /// every one (prepareFor), rather than keeping texts of its own.
    void shareEntryTextsOf(const ColourNamer& prepared) { entryTexts_.readFrom(prepared.entryTexts_); }

    /// Names one input; false (after reporting why) when it is no colour.
    bool name(std::string_view input, InputPosition position);

    /// Where a colour was found in a file (`tintaro scan`): each text line
    /// then begins with FILE:LINE:COLUMN and a tab, each JSON object with
    /// "file", "line" and "column".
    struct FoundAt {
        std::string_view file;
        uint64_t line = 0;
        uint64_t column = 0;
    };

    /// Names a colour read already, found at `at` when given.
    void nameColour(std::string_view input, const ColourInput& read, const FoundAt* at = nullptr);

    /// Reports an input that is no colour: on standard error, and with
    /// --json as a line of its own, so that output lines follow input lines.
    void refuse(std::string_view shown, InputPosition position, std::string_view reason);

    /// At least as many bytes as name() or refuse() writes, and keeps of
    /// refusals, for an input of `inputLength` bytes.
    std::size_t mostOutputBytes(std::size_t inputLength)
    {
        if (!mostPerLine_)
            mostPerLine_ = mostBytesBesidesInput();
        return 24 * inputLength + *mostPerLine_;
    }

private:
    /// An entry found, by either kind of search.
    struct Match {
        const naming::ColourTable::Entry* entry;
        uint64_t squaredDistance = 0;  // by RGB
        double distance = 0;           // by another metric: its own
    };

    /// The nearest entry.
    Match nearestOne(const naming::Components& colour) const;

    /// The --top nearest, nearest first.
    std::vector<Match> nearest(const naming::Components& colour) const;

    bool exact(const Match& match) const;

    /// With `describe_`: a tab, the description, a tab and the family.
    char* putDescription(char* at, const naming::Components& colour) const;

    /// With `describe_`: ,"description":...,"family":... for a JSON object.
    char* putJsonDescription(char* at, const naming::Components& colour) const;

    // Room for either: the longest designation is under 40 bytes.
    static constexpr std::size_t maxDescriptionLength = 96;

    // By another metric than RGB the distance is that metric's own, and
    // there is no closeness: it is a measure of RGB distances.
    static constexpr int distanceDecimals = 4;

    void beginLine(const naming::Components& colour, const naming::ColourTable::Entry& entry);

    void writeEntryFields(const Match& match);

    /// FILE:LINE:COLUMN and a tab, when the colour was found in a file.
    void writeFoundAt();

    /// INPUT NAME NAME_HEX CLOSENESS, or the metric's DISTANCE for CLOSENESS.
    void writeNearest(std::string_view input, const naming::Components& colour, const Match& match);

    // Room for a closeness, or a distance of another metric with its decimals.
    static constexpr std::size_t maxDistanceLength = 64;

    void writeDistanceOrCloseness(const Match& match);

    /// The description's fields, when wanted, through the buffer's append.
    void writeDescription(const naming::Components& colour);

    char* putDistanceOrCloseness(char* at, const Match& match) const;

    /// INPUT RANK NAME NAME_HEX DISTANCE CLOSENESS; by another metric
    /// than RGB, its DISTANCE ends the line.
    void writeTop(std::string_view input, const naming::Components& colour, const std::vector<Match>& ranking);

    /// A JSON string: plain text goes out as it is.
    char* putJsonString(char* at, std::string_view text);

    /// The line writeJson writes without --top, a piece at a time.
    void writeJsonNearest(std::string_view input, const ColourInput& read, const Match& match);

    void writeJsonMatch(JsonWriter& json, const Match& match);

    /// One schema for both forms: the colour, the nearest entry's fields,
    /// and with --top a "nearest" array whose first element repeats them.
    void writeJson(std::string_view input, const ColourInput& read, const std::vector<Match>& ranking);

    const naming::RgbSearch& search_;
    const naming::ColourTable& table_;
    std::span<const naming::ColourTable::Entry> entries_;  // looked up once, not at every line
    EntryTexts entryTexts_;
    const naming::PerceptualSearch* perceptual_;
    ColourReader reader_;
    bool json_;
    std::optional<std::size_t> top_;
    bool swatches_;
    bool describe_;
    int32_t closenessScale_;
    OutputBuffer& out_;
    std::string line_;     // reused, so that a line costs no allocation
    std::string scratch_;  // for escaped fields
    std::string* refusals_;
    const FoundAt* foundAt_ = nullptr;
    std::size_t mostBytesBesidesInput() const;
    std::optional<std::size_t> mostPerLine_;
};

} // namespace tintaro::cli
