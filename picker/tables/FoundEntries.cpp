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

    // One place per name, the first; the value of the last.
    std::vector<FoundEntry*> kept;
    kept.reserve(found.entries.size());
    std::unordered_map<std::string_view, std::size_t> placeOf;
    placeOf.reserve(found.entries.size());
    for (FoundEntry& entry : found.entries) {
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
        const auto [it, added] = placeOf.try_emplace(entry.name, kept.size());
        if (added) {
            kept.push_back(&entry);
            continue;
        }
        FoundEntry& first = *kept[it->second];
        ColourTableProblem note {Kind::DuplicateName, entry.name,
            "first given on line " + std::to_string(first.line) + "; this later value, " + quotedValue(entry.colourText)
                + ", is the one kept, in the first place"};
        note.line = entry.line;
        problems.push_back(std::move(note));
        first.colourText = std::move(entry.colourText);
        first.line = entry.line;  // the value now comes from here
    }

    naming::ColourTableBuilder builder(kept.size());
    std::vector<uint32_t> lines;
    lines.reserve(kept.size());
    for (FoundEntry* entry : kept) {
        if (!naming::isWellFormedColourText(entry->colourText)) {
            ColourTableProblem error {Kind::MalformedColourText, entry->name, quotedValue(entry->colourText)};
            error.line = entry->line;
            problems.push_back(std::move(error));
            continue;
        }
        lines.push_back(entry->line);
        builder.add(entry->name, entry->colourText);
    }
    placeOf = {};
    loaded.table = builder.build();
    found.entries = {};

    const int32_t count = loaded.table.count();
    if (count > limits.maxEntries) {
        problems.push_back({Kind::TooManyEntries, {},
            std::to_string(count) + " entries; the closeness measure supports at most "
                + std::to_string(limits.maxEntries)});
    }

    // Names are unique now, so the table's places are those of `lines`.
    std::vector<ColourTableProblem> shared = findSharedColourTexts(loaded.table);
    if (!shared.empty()) {
        std::unordered_map<std::string_view, uint32_t> lineOf;
        const auto entries = loaded.table.entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            lineOf.emplace(entries[i].name(), lines[i]);
        for (ColourTableProblem& note : shared) {
            note.line = lineOf[note.name];
            problems.push_back(std::move(note));
        }
    }

    std::stable_sort(problems.begin(), problems.end(),
        [](const ColourTableProblem& x, const ColourTableProblem& y) { return x.line < y.line; });
    loaded.problems = std::move(problems);
    return loaded;
}

} // namespace tintaro::tables
