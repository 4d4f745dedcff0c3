#include "tables/FoundEntries.h"

#include "base/Utf8.h"
#include "naming/text/ColourText.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace tintaro::tables {

namespace {

using Kind = ColourTableProblem::Kind;

// The bytes quotedValue gives for `text`.
std::size_t quotedLength(std::string_view text)
{
    std::size_t length = 2;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) {
            if (const auto sequence = base::decodeUtf8(text, at)) {
                length += sequence->length;
                at += sequence->length;
                continue;
            }
        }
        length += byte == '"' || byte == '\\' ? 2 : byte < 0x20 || byte >= 0x7F ? 4 : 1;
        ++at;
    }
    return length;
}

/// `text` in quotes, as quotedValue gives it, appended to `out`; `out` is
/// grown once, by exactly what is appended when `reserveAlso` is zero, so
/// that a long text costs its quoted bytes and no doubling of them.
void appendQuoted(std::string& out, std::string_view text, std::size_t reserveAlso = 0)
{
    constexpr char hexDigits[] = "0123456789abcdef";
    out.reserve(out.size() + quotedLength(text) + reserveAlso);
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) {
            if (const auto sequence = base::decodeUtf8(text, at)) {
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
    out += '"';
}

/// A text in quotes, with what would break a line of output, and bytes
/// that are not UTF-8, escaped.
std::string quotedValue(std::string_view text)
{
    std::string out;
    appendQuoted(out, text);
    return out;
}

// Names are UTF-8 everywhere in the system, and a NUL would cut them short
// in C interfaces. What is wrong with `name`, or nothing.
const char* unusableName(std::string_view name)
{
    bool holdsNul = false;
    for (std::size_t at = 0; at < name.size();) {
        if (static_cast<unsigned char>(name[at]) < 0x80) {
            holdsNul = holdsNul || name[at] == '\0';
            ++at;
            continue;
        }
        const auto sequence = base::decodeUtf8(name, at);
        if (!sequence)
            return "a name that is not UTF-8 text";
        at += sequence->length;
    }
    return holdsNul ? "a name holding a NUL character" : nullptr;
}

std::string counted(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The rules applied to what a reader found come after its own problems of the same line.
constexpr uint32_t kRulesStage = 1;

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

FoundEntries::FoundEntries(std::size_t fileBytes, const ColourTableLimits& limits)
    : fileBytes_(fileBytes), limits_(limits), problems_(limits.maxListedProblems, ProblemList::bytesFor(fileBytes))
{
}

naming::ColourTableBuilder& FoundEntries::builder(
    std::string_view name, std::string_view colourText, std::size_t bytesInFile)
{
    if (!builder_) {
        // Room for as many entries as the file holds if all are like the
        // first; believed only as far as an entry takes 16 bytes, for a
        // file of short entries that are left out or given again costs the
        // room all the same.
        const std::size_t entries = fileBytes_ / std::max<std::size_t>(bytesInFile, 16);
        const std::size_t bytes = std::min(fileBytes_, entries * (name.size() + colourText.size()));
        builder_.emplace(entries, bytes);
        lines_.reserve(entries);
    }
    return *builder_;
}

void FoundEntries::entry(std::string_view name, std::string_view colourText, uint32_t line, std::size_t bytesInFile)
{
    if (broken_ || full_)
        return;
    const ProblemList::Place place {line, kRulesStage};
    // A palette's swatches often go without names: the colour text names them.
    const bool unnamed = name.empty();
    if (unnamed) {
        name = colourText;
        if (unnamed_++ == 0) {
            firstUnnamedLine_ = line;
            firstUnnamedText_ = quotedValue(colourText.substr(0, 64));
        }
    }
    if (const char* why = unusableName(name)) {
        problems_.add(Kind::MalformedEntry, place, [&] {
            std::string detail = std::string(why) + ": ";
            appendQuoted(detail, name);
            ColourTableProblem error {Kind::MalformedEntry, {}, std::move(detail)};
            error.line = line;
            return error;
        });
        return;
    }
    naming::ColourTableBuilder& table = builder(name, colourText, bytesInFile);
    const std::size_t before = table.size();
    // One place per name, the first; the value of the last: the builder
    // keeps to that rule itself, and says when a name was new.
    if (!table.add(name, colourText)) {
        full_ = true;  // far beyond any size limit
        return;
    }
    if (table.size() > before) {
        lines_.addFirst(line);
        return;
    }
    const uint32_t at = *table.placeOf(name);
    if (unnamed) {
        ++unnamedRepeated_;
        lines_.givenAgain(at, line);
        return;
    }
    problems_.add(Kind::DuplicateName, place, [&] {
        // Built in one string of its own size: a long value is quoted once.
        constexpr std::string_view tail = ", is the one kept, in the first place";
        std::string detail = "first given on line " + std::to_string(lines_.firstLine(at)) + "; this later value, ";
        appendQuoted(detail, colourText, tail.size());
        detail += tail;
        ColourTableProblem note {Kind::DuplicateName, std::string(name), std::move(detail)};
        note.line = line;
        return note;
    });
    lines_.givenAgain(at, line);
}

void FoundEntries::broken(ColourTableProblem problem)
{
    builder_.reset();
    lines_ = {};
    problems_.clear();
    broken_ = std::move(problem);
}

LoadedColourTable FoundEntries::finish() &&
{
    LoadedColourTable loaded;
    if (broken_) {
        loaded.problems.push_back(std::move(*broken_));
        return loaded;
    }
    if (!builder_)
        builder_.emplace();

    // Places in the table are those of the names kept, in the same order:
    // the lines of the names left out are passed over.
    std::vector<bool> left;
    EntryLines::Walk refusedLines(lines_);
    loaded.table = builder_->build(
        [&](std::size_t place, std::string_view name, std::string_view text, naming::ColourTable::Refusal, bool cut) {
            if (left.empty())
                left.resize(lines_.size());
            left[place] = true;
            const uint32_t line = refusedLines.valueLine(static_cast<uint32_t>(place));
            problems_.add(Kind::MalformedColourText, {line, kRulesStage}, [&] {
                std::string detail;
                appendQuoted(detail, text, cut ? 3 : 0);
                if (cut)
                    detail += "...";
                ColourTableProblem error {Kind::MalformedColourText, std::string(name), std::move(detail)};
                error.line = line;
                return error;
            });
        });
    builder_.reset();

    const int32_t count = loaded.table.count();
    if (count > limits_.maxEntries) {
        problems_.add({Kind::TooManyEntries, {},
                          std::to_string(count) + " entries; the closeness measure supports at most "
                              + std::to_string(limits_.maxEntries)},
            {0, kRulesStage});
    }

    if (unnamed_ > 0) {
        problems_.add(Kind::UnnamedEntry, {firstUnnamedLine_, kRulesStage}, [&] {
            std::string detail = unnamed_ == 1
                ? "1 entry, " + firstUnnamedText_
                : std::to_string(unnamed_) + " entries from this line on, the first " + firstUnnamedText_;
            if (unnamedRepeated_ > 0)
                detail += "; " + counted(unnamedRepeated_, "repeats", "repeat") + " a colour text named before, kept once";
            ColourTableProblem note {Kind::UnnamedEntry, {}, std::move(detail)};
            note.line = firstUnnamedLine_;
            return note;
        });
        const std::size_t named = unnamed_ - unnamedRepeated_;
        shape_ += ", " + counted(named, "entry", "entries")
            + (named == 1 ? " named by its colour text" : " named by their colour texts");
    }
    loaded.readAs = std::move(shape_);

    // A kept entry's line is that of its value.
    if (limits_.noteSharedColours) {
        const std::vector<uint32_t> valueLines = lines_.valueLinesKept(left);
        lines_ = {};
        forEachSharedColour(loaded.table, [&](std::size_t entry, std::size_t first) {
            problems_.add(Kind::SharedColourText, {valueLines[entry], kRulesStage}, [&] {
                ColourTableProblem note = sharedColourNote(loaded.table, entry, first);
                note.line = valueLines[entry];
                return note;
            });
        });
    }
    problems_.moveInto(loaded);
    return loaded;
}

} // namespace tintaro::tables
