#include "picker/tables/FoundEntries.h"

#include "base/Utf8.h"
#include "naming/ColourText.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace tintaro::tables {

namespace {

using Kind = ColourTableProblem::Kind;

/// A text in quotes, with what would break a line of output, and bytes
/// that are not UTF-8, escaped.
std::string quotedValue(std::string_view text)
{
    constexpr char hexDigits[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) {
            if (const auto sequence = platform::decodeUtf8(text, at)) {
                out.append(text.substr(at, sequence->length));
                at += sequence->length;
                continue;
            }
        }
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte < 0x20 || byte >= 0x7F) {
            out += "\\x";
            out += hexDigits[byte >> 4];
            out += hexDigits[byte & 0xF];
        } else {
            out += static_cast<char>(byte);
        }
        ++at;
    }
    return out + '"';
}

// Names are UTF-8 everywhere in the system, and a NUL would cut them short
// in C interfaces.
bool isUsableName(std::string_view name)
{
    for (std::size_t at = 0; at < name.size();) {
        if (static_cast<unsigned char>(name[at]) < 0x80) {
            if (name[at] == '\0')
                return false;
            ++at;
            continue;
        }
        const auto sequence = platform::decodeUtf8(name, at);
        if (!sequence)
            return false;
        at += sequence->length;
    }
    return true;
}

} // namespace

uint32_t LineCounter::lineAt(std::size_t offset)
{
    offset = std::min(offset, bytes_.size());
    if (offset > counted_) {
        line_ += static_cast<uint32_t>(std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(counted_),
            bytes_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
        counted_ = offset;
    }
    return line_;
}

ColourTableProblem documentProblem(Kind kind, std::string_view bytes, std::size_t offset, std::string detail)
{
    offset = std::min(offset, bytes.size());
    const std::size_t lineStart = bytes.rfind('\n', offset == 0 ? std::string_view::npos : offset - 1);
    const std::size_t from = lineStart == std::string_view::npos || offset == 0 ? 0 : lineStart + 1;
    // Characters, not bytes: UTF-8 continuation bytes do not count.
    const auto column = 1 + std::count_if(bytes.begin() + static_cast<std::ptrdiff_t>(from),
        bytes.begin() + static_cast<std::ptrdiff_t>(offset),
        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    ColourTableProblem problem {kind, {}, std::move(detail)};
    problem.line = LineCounter(bytes).lineAt(offset);
    problem.column = static_cast<uint32_t>(column);
    return problem;
}

LoadedColourTable tableFromFoundEntries(FoundTable found, const ColourTableLimits& limits)
{
    LoadedColourTable loaded;
    std::vector<ColourTableProblem>& problems = found.problems;

    // One place per name, the first; the value of the last: the builder
    // keeps to that rule itself, and says when a name was new.
    std::size_t textBytes = 0;
    for (const FoundEntry& entry : found.entries)
        textBytes += entry.name.size() + entry.colourText.size();
    naming::ColourTableBuilder builder(found.entries.size(), textBytes);
    std::vector<const FoundEntry*> holders;  // per place, the entry that first gave its name
    std::vector<uint32_t> valueLines;        // per place, the line of the value kept
    // Where each name is, made at the first name given twice: most tables have none.
    std::unordered_map<std::string_view, uint32_t> placeOf;
    bool placesKnown = false;
    for (const FoundEntry& entry : found.entries) {
        if (entry.name.empty()) {
            ColourTableProblem note {Kind::UnnamedEntry, {}, "colour text " + quotedValue(entry.colourText)};
            note.line = entry.line;
            problems.push_back(std::move(note));
            continue;
        }
        if (!isUsableName(entry.name)) {
            ColourTableProblem error {Kind::MalformedEntry, {}, "a name that is not UTF-8 text: " + quotedValue(entry.name)};
            error.line = entry.line;
            problems.push_back(std::move(error));
            continue;
        }
        const std::size_t before = builder.size();
        if (!builder.add(entry.name, entry.colourText))
            break;  // the most names a table can hold; far beyond any size limit
        if (builder.size() > before) {
            if (placesKnown)
                placeOf.emplace(entry.name, static_cast<uint32_t>(holders.size()));
            holders.push_back(&entry);
            valueLines.push_back(entry.line);
            continue;
        }
        if (!placesKnown) {
            placeOf.reserve(holders.size() * 2);
            for (std::size_t place = 0; place < holders.size(); ++place)
                placeOf.emplace(holders[place]->name, static_cast<uint32_t>(place));
            placesKnown = true;
        }
        const uint32_t place = placeOf.at(entry.name);
        ColourTableProblem note {Kind::DuplicateName, entry.name,
            "first given on line " + std::to_string(holders[place]->line) + "; this later value, "
                + quotedValue(entry.colourText) + ", is the one kept, in the first place"};
        note.line = entry.line;
        problems.push_back(std::move(note));
        valueLines[place] = entry.line;
    }
    placeOf = {};

    std::vector<naming::ColourTable::Refused> refused;
    loaded.table = builder.build(&refused);
    // Places and the table's entries are both in enumeration order; the
    // places missing from the table are the refused ones, in that order too.
    std::vector<uint32_t> lines;
    lines.reserve(static_cast<std::size_t>(loaded.table.count()));
    {
        const auto entries = loaded.table.entries();
        std::size_t kept = 0, left = 0;
        for (std::size_t place = 0; place < holders.size(); ++place) {
            if (kept < entries.size() && entries[kept].name() == holders[place]->name) {
                lines.push_back(valueLines[place]);
                ++kept;
            } else if (left < refused.size()) {
                ColourTableProblem error {Kind::MalformedColourText, refused[left].name,
                    quotedValue(refused[left].colourText)};
                error.line = valueLines[place];
                problems.push_back(std::move(error));
                ++left;
            }
        }
    }
    found.entries = {};

    const int32_t count = loaded.table.count();
    if (count > limits.maxEntries) {
        problems.push_back({Kind::TooManyEntries, {},
            std::to_string(count) + " entries; the closeness measure supports at most "
                + std::to_string(limits.maxEntries)});
    }

    // Names are unique now: each note's entry is found by its name, and its
    // place in the table is that of its line.
    const auto entries = loaded.table.entries();
    for (ColourTableProblem& note :
        limits.noteSharedColours ? findSharedColourTexts(loaded.table) : std::vector<ColourTableProblem> {}) {
        if (const naming::ColourTable::Entry* entry = loaded.table.find(note.name))
            note.line = lines[static_cast<std::size_t>(entry - entries.data())];
        problems.push_back(std::move(note));
    }

    std::stable_sort(problems.begin(), problems.end(),
        [](const ColourTableProblem& x, const ColourTableProblem& y) { return x.line < y.line; });
    loaded.problems = std::move(problems);
    return loaded;
}

} // namespace tintaro::tables
