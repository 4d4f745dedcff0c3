#include "apps/cli/TableFindings.h"

#include "apps/cli/Diagnostics.h"
#include "base/TextEscape.h"
#include "base/Utf8.h"
#include "naming/table/ColourTable.h"
#include "platform/plist/PropertyList.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace tintaro::cli {

namespace {

using Kind = ColourTableProblem::Kind;

/// Whether an XML line ends at `at`: an LF, or a CR that no LF follows
/// (XML reads CR LF and a lone CR as LF).
bool endsXmlLine(std::string_view text, std::size_t at)
{
    return text[at] == '\n' || (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'));
}

/// Line and column (from 1, column in bytes) of byte offsets in a text,
/// its lines ended as XML ends them.
class LineMap {
public:
    explicit LineMap(std::string_view text)
    {
        starts_.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (endsXmlLine(text, i))
                starts_.push_back(i + 1);
        }
    }

    std::pair<uint32_t, uint32_t> at(std::size_t offset) const
    {
        const auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
        const auto line = static_cast<std::size_t>(next - starts_.begin());
        return {static_cast<uint32_t>(line), static_cast<uint32_t>(offset - starts_[line - 1] + 1)};
    }

private:
    std::vector<std::size_t> starts_;
};

/// pugixml's allocations, all told, held to `bytes` while one lives: a tree
/// takes a node of 64 bytes for every element and text however short, and
/// a document parsed only to say where it breaks may be a large one. Past
/// the allowance pugixml reports that it is out of memory.
class TreeAllowance {
public:
    explicit TreeAllowance(std::size_t bytes)
    {
        left_ = bytes;
        pugi::set_memory_management_functions(allocate, std::free);
    }
    ~TreeAllowance() { pugi::set_memory_management_functions(std::malloc, std::free); }
    TreeAllowance(const TreeAllowance&) = delete;
    TreeAllowance& operator=(const TreeAllowance&) = delete;

private:
    static void* allocate(std::size_t bytes)
    {
        if (bytes > left_)
            return nullptr;
        left_ -= bytes;
        return std::malloc(bytes);
    }
    static inline std::size_t left_ = 0;
};

bool looksLikeXml(std::string_view bytes)
{
    // A UTF-8 byte order mark may stand before the markup and is not a blank, so it is taken off
    // before blanks are skipped.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '<';
}

/// The offset of a character reference to U+0000 ("&#0;", "&#x00;"), which
/// no XML document may hold.
std::optional<std::size_t> nulReference(std::string_view bytes)
{
    for (std::size_t at = bytes.find("&#"); at != std::string_view::npos; at = bytes.find("&#", at + 2)) {
        std::size_t i = at + 2;
        const bool hex = i < bytes.size() && (bytes[i] == 'x' || bytes[i] == 'X');
        if (hex)
            ++i;
        const std::size_t digits = i;
        while (i < bytes.size() && bytes[i] == '0')
            ++i;
        // Needs at least one zero and then the semicolon at once. "&#x00;" matches, while "&#01;"
        // stops at the 1 and "&#;" has no digit, so the search goes on after them.
        if (i > digits && i < bytes.size() && bytes[i] == ';')
            return at;
    }
    return std::nullopt;
}

std::optional<std::size_t> invalidUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const auto sequence = base::decodeUtf8(bytes, at);
        if (!sequence)
            return at;
        at += sequence->length;
    }
    return std::nullopt;
}

/// Where the entries of an XML property list's root dictionary lie: the
/// first line of each name, and a note for each name given again.
class XmlLocations {
public:
    explicit XmlLocations(std::size_t listed) : listed_(listed) {}

    std::optional<ColourTableProblem> fault;        // where the document breaks
    std::vector<ColourTableProblem> duplicates;     // the first `listed`
    std::size_t duplicatesUnlisted = 0;             // and how many more

    /// An entry of the root dictionary, in file order; `text` only when it is a string.
    void entry(std::string_view name, std::optional<std::string_view> text, uint32_t line)
    {
        // The names only: the builder keeps them once each, with their places.
        const std::size_t before = names_.size();
        names_.addNonText(name, {});
        if (names_.size() > before) {
            firstLines_.push_back(line);
            return;
        }
        if (duplicates.size() >= listed_) {
            ++duplicatesUnlisted;
            return;
        }
        std::string detail = "first given on line " + std::to_string(*firstLineOf(name)) + "; this later value";
        if (text)
            detail += ", " + quotedText(*text) + ",";
        detail += " is the one kept, in the first place";
        ColourTableProblem duplicate {Kind::DuplicateName, std::string(name), std::move(detail)};
        duplicate.line = line;
        duplicates.push_back(std::move(duplicate));
    }

    std::optional<uint32_t> firstLineOf(std::string_view name) const
    {
        const std::optional<uint32_t> place = names_.placeOf(name);
        return place ? std::optional<uint32_t>(firstLines_[*place]) : std::nullopt;
    }

    void forget()
    {
        names_ = {};
        firstLines_ = {};
        duplicates.clear();
        duplicatesUnlisted = 0;
    }

private:
    std::size_t listed_;
    naming::ColourTableBuilder names_;
    std::vector<uint32_t> firstLines_;
};

/// The entries as the loader streams them, with the line of each key,
/// counted up to offsets that only grow.
class EntryLines final : public platform::PlistDictionaryVisitor {
public:
    EntryLines(std::string_view bytes, XmlLocations& into) : bytes_(bytes), into_(into) {}

    bool wantsEntryOffsets() const override { return true; }
    void entryAt(std::size_t offset) override
    {
        offset = std::min(offset, bytes_.size());
        // A line end lies before `offset` whole: a CR at its end is followed by what is at it.
        for (; counted_ < offset; ++counted_)
            line_ += endsXmlLine(bytes_, counted_) ? 1 : 0;
    }
    void stringEntry(std::string_view key, std::string_view text) override { into_.entry(key, text, line_); }
    void otherEntry(std::string_view key, platform::PlistValue::Kind) override { into_.entry(key, std::nullopt, line_); }

private:
    std::string_view bytes_;
    XmlLocations& into_;
    std::size_t counted_ = 0;
    uint32_t line_ = 1;
};

XmlLocations locateXml(std::string_view bytes, std::size_t listed)
{
    XmlLocations found(listed);
    const auto faultAt = [&](std::size_t offset, std::string detail) {
        ColourTableProblem fault{Kind::NotAPropertyList, {}, std::move(detail)};
        const auto [line, column] = LineMap(bytes).at(offset);
        fault.line = line;
        fault.column = column;
        found.fault = std::move(fault);
    };
    if (const auto at = invalidUtf8(bytes)) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned>(static_cast<unsigned char>(bytes[*at])));
        faultAt(*at, std::string("a byte that is not UTF-8 (") + hex + ")");
        return found;
    }
    if (const auto at = nulReference(bytes)) {
        faultAt(*at, "a NUL character (" + std::string(bytes.substr(*at, bytes.find(';', *at) - *at + 1)) + ")");
        return found;
    }

    // Read as the loader reads it, in one pass and without a tree, where it can.
    bool streamedAnError = false;
    {
        platform::PlistLimits limits;
        limits.maxBytes = ColourTableLimits {}.maxBytes;
        limits.maxDepth = 8;
        EntryLines visitor(bytes, found);
        const platform::PlistStreamResult::Outcome outcome
            = platform::streamPropertyListDictionary(bytes, limits, visitor).outcome;
        if (outcome == platform::PlistStreamResult::Outcome::Dictionary)
            return found;
        streamedAnError = outcome == platform::PlistStreamResult::Outcome::Error;
        found.forget();
    }

    // Otherwise as a document, which also says where a broken one breaks,
    // as long as its tree stays within what loading may take (the bytes
    // read here are the fourth time the file's size). One the loader would
    // not read as a tree is not read so here either.
    if (!xmlTreeFitsLoading(bytes) && !streamedAnError)
        return found;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = [&] {
        const TreeAllowance allowance(3 * bytes.size() + kXmlTreeAllowance);
        // A text kept in its element, not in a node of its own: half the nodes.
        return document.load_buffer(
            bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_embed_pcdata, pugi::encoding_utf8);
    }();
    if (parsed.status == pugi::status_out_of_memory)
        return found;
    if (!parsed) {
        faultAt(static_cast<std::size_t>(std::max<std::ptrdiff_t>(parsed.offset, 0)),
            std::string("malformed XML: ") + parsed.description());
        return found;
    }
    const LineMap lines(bytes);
    const pugi::xml_node dictionary = document.child("plist").child("dict");
    for (pugi::xml_node key = dictionary.child("key"); key; key = key.next_sibling("key")) {
        const uint32_t line = lines.at(static_cast<std::size_t>(std::max<std::ptrdiff_t>(key.offset_debug(), 0))).first;
        const pugi::xml_node value = key.next_sibling();
        found.entry(key.text().get(),
            std::string_view(value.name()) == "string" ? std::optional<std::string_view>(value.text().get())
                                                       : std::nullopt,
            line);
    }
    return found;
}

} // namespace

// Gives nothing for standard input, which cannot be read a second time, for anything but a regular
// file, and for a file above the byte limit. Callers then go without line numbers.
std::optional<std::string> bytesToLocateIn(const std::string& path)
{
    std::error_code error;
    if (path == "-" || !std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    // file_size is called before error is tested, so the second operand sees the outcome of this
    // very call.
    if (std::filesystem::file_size(path, error) > ColourTableLimits{}.maxBytes || error)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened sets the fail state without end of file, so it yields nothing
    // here and is not taken for an empty text.
    if (!in.good() && !in.eof())
        return std::nullopt;
    return bytes;
}

void addTableFindings(LoadedColourTable& loaded, std::optional<std::string_view> bytes)
{
    const std::size_t listed = ColourTableLimits {}.maxListedProblems;
    const auto entries = loaded.table.entries();
    const auto indexOf = [&](std::string_view name) -> uint32_t {
        const naming::ColourTable::Entry* entry = loaded.table.find(name);
        return entry ? static_cast<uint32_t>(entry - entries.data() + 1) : 0;
    };

    // A property list's names given again come last, after the notes made
    // here, from the XML's own lines where there are lines.
    std::vector<ColourTableProblem> givenAgain;
    std::size_t givenAgainUnlisted = 0;
    if (std::any_of(loaded.problems.begin(), loaded.problems.end(), [](const ColourTableProblem& problem) {
            return problem.kind == Kind::DuplicateName && problem.line == 0;
        })) {
        givenAgainUnlisted = std::exchange(loaded.unlisted.byKind[static_cast<std::size_t>(Kind::DuplicateName)], 0);
        std::vector<ColourTableProblem> others;
        for (ColourTableProblem& problem : loaded.problems)
            (problem.kind == Kind::DuplicateName ? givenAgain : others).push_back(std::move(problem));
        loaded.problems = std::move(others);
    }

    // The notes after the loader's, listed as far as the loader listed all of its own.
    std::vector<ColourTableProblem> added;
    const auto roomFor = [&] {
        return loaded.unlisted.total() == 0 && loaded.problems.size() + added.size() < listed;
    };
    const auto add = [&](Kind kind, const auto& make) {
        if (roomFor())
            added.push_back(make());
        else
            loaded.unlisted.count(kind);
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const naming::ColourTable::Entry& entry = entries[i];
        const auto index = static_cast<uint32_t>(i + 1);
        if (base::holdsTerminalUnsafe(entry.name())) {
            add(Kind::NameWithControl, [&] {
                ColourTableProblem note {Kind::NameWithControl, std::string(entry.name()), {}};
                note.index = index;
                return note;
            });
        }
        const std::string_view text = entry.colourText();
        if (text.size() > 7 || text.front() != '#') {
            add(Kind::UnusualColourText, [&] {
                std::string readAs = "#";
                readAs += text.substr(1, 6);
                std::string detail = quotedText(text) + " is read as " + quotedText(readAs);
                detail += text.front() != '#' ? ", its first character skipped" : "";
                detail += text.size() > 7 ? std::string(text.front() != '#' ? " and" : ",") + " the text after it ignored"
                                          : "";
                ColourTableProblem note {Kind::UnusualColourText, std::string(entry.name()), std::move(detail)};
                note.index = index;
                return note;
            });
        }
    }

    const bool unusable = std::any_of(loaded.problems.begin(), loaded.problems.end(), [](const auto& problem) {
        return problem.isError() && problem.name.empty() && problem.kind != Kind::TooManyEntries;
    });
    // Of the whole table: listed however many come before it.
    if (loaded.table.count() == 0 && !unusable)
        added.push_back({Kind::NoColours, {}, {}});

    std::optional<XmlLocations> located;
    if (bytes && looksLikeXml(*bytes)) {
        located = locateXml(*bytes, listed);
        for (ColourTableProblem& problem : loaded.problems) {
            if (problem.kind == Kind::NotAPropertyList && problem.line == 0 && located->fault) {
                problem.line = located->fault->line;
                problem.column = located->fault->column;
                problem.detail = located->fault->detail;
            }
        }
        const bool duplicatesNoted = std::any_of(loaded.problems.begin(), loaded.problems.end(),
            [](const auto& problem) { return problem.kind == Kind::DuplicateName; });
        if (!duplicatesNoted) {
            givenAgain = std::move(located->duplicates);
            givenAgainUnlisted = located->duplicatesUnlisted;
        }
    }
    for (ColourTableProblem& problem : givenAgain)
        add(Kind::DuplicateName, [&] { return std::move(problem); });
    loaded.unlisted.count(Kind::DuplicateName, givenAgainUnlisted);

    if (located) {
        for (auto* problems : {&loaded.problems, &added}) {
            for (ColourTableProblem& problem : *problems) {
                if (problem.line == 0 && !problem.name.empty()) {
                    if (const std::optional<uint32_t> line = located->firstLineOf(problem.name))
                        problem.line = *line;
                }
            }
        }
    }

    for (auto* problems : {&loaded.problems, &added}) {
        for (ColourTableProblem& problem : *problems) {
            if (problem.index == 0 && !problem.name.empty())
                problem.index = indexOf(problem.name);
        }
    }
    loaded.problems.insert(loaded.problems.end(), std::make_move_iterator(added.begin()),
        std::make_move_iterator(added.end()));
}

} // namespace tintaro::cli
