#include "apps/cli/TableFindings.h"

#include "apps/cli/Diagnostics.h"
#include "base/TextEscape.h"
#include "base/Utf8.h"
#include "naming/ColourTable.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace tintaro::cli {

namespace {

using Kind = ColourTableProblem::Kind;

/// Line and column (from 1, column in bytes) of byte offsets in a text.
class LineMap {
public:
    explicit LineMap(std::string_view text)
    {
        starts_.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n')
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

bool looksLikeXml(std::string_view bytes)
{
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
        if (i > digits && i < bytes.size() && bytes[i] == ';')
            return at;
    }
    return std::nullopt;
}

std::optional<std::size_t> invalidUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const auto sequence = platform::decodeUtf8(bytes, at);
        if (!sequence)
            return at;
        at += sequence->length;
    }
    return std::nullopt;
}

/// Where the entries of an XML property list's root dictionary lie.
struct XmlLocations {
    std::optional<ColourTableProblem> fault;              // where the document breaks
    std::unordered_map<std::string, uint32_t> firstLine;  // name -> line of its first key
    std::vector<ColourTableProblem> duplicates;
};

XmlLocations locateXml(std::string_view bytes)
{
    XmlLocations found;
    const LineMap lines(bytes);
    const auto faultAt = [&](std::size_t offset, std::string detail) {
        const auto [line, column] = lines.at(offset);
        ColourTableProblem fault{Kind::NotAPropertyList, {}, std::move(detail)};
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

    pugi::xml_document document;
    const pugi::xml_parse_result parsed
        = document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        faultAt(static_cast<std::size_t>(std::max<std::ptrdiff_t>(parsed.offset, 0)),
            std::string("malformed XML: ") + parsed.description());
        return found;
    }
    const pugi::xml_node dictionary = document.child("plist").child("dict");
    std::unordered_map<std::string, uint32_t> lastLine;
    for (pugi::xml_node key = dictionary.child("key"); key; key = key.next_sibling("key")) {
        const std::string name = key.text().get();
        const uint32_t line = lines.at(static_cast<std::size_t>(std::max<std::ptrdiff_t>(key.offset_debug(), 0))).first;
        const auto [first, isNew] = found.firstLine.try_emplace(name, line);
        if (!isNew) {
            const pugi::xml_node value = key.next_sibling();
            std::string detail = "first given on line " + std::to_string(first->second) + "; this later value";
            if (std::string_view(value.name()) == "string")
                detail += ", " + quotedText(value.text().get()) + ",";
            detail += " is the one kept, in the first place";
            ColourTableProblem duplicate{Kind::DuplicateName, name, std::move(detail)};
            duplicate.line = line;
            found.duplicates.push_back(std::move(duplicate));
        }
    }
    return found;
}

} // namespace

std::optional<std::string> bytesToLocateIn(const std::string& path)
{
    std::error_code error;
    if (path == "-" || !std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    if (std::filesystem::file_size(path, error) > ColourTableLimits{}.maxBytes || error)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return std::nullopt;
    return bytes;
}

void addTableFindings(LoadedColourTable& loaded, std::optional<std::string_view> bytes)
{
    const auto entries = loaded.table.entries();
    const auto indexOf = [&](std::string_view name) -> uint32_t {
        const naming::ColourTable::Entry* entry = loaded.table.find(name);
        return entry ? static_cast<uint32_t>(entry - entries.data() + 1) : 0;
    };

    std::vector<ColourTableProblem> added;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const naming::ColourTable::Entry& entry = entries[i];
        const auto index = static_cast<uint32_t>(i + 1);
        if (platform::holdsTerminalUnsafe(entry.name())) {
            ColourTableProblem note{Kind::NameWithControl, std::string(entry.name()), {}};
            note.index = index;
            added.push_back(std::move(note));
        }
        const std::string_view text = entry.colourText();
        if (text.size() > 7 || text.front() != '#') {
            std::string readAs = "#";
            readAs += text.substr(1, 6);
            std::string detail = quotedText(text) + " is read as " + quotedText(readAs);
            detail += text.front() != '#' ? ", its first character skipped" : "";
            detail += text.size() > 7 ? std::string(text.front() != '#' ? " and" : ",") + " the text after it ignored" : "";
            ColourTableProblem note{Kind::UnusualColourText, std::string(entry.name()), std::move(detail)};
            note.index = index;
            added.push_back(std::move(note));
        }
    }

    const bool unusable = std::any_of(loaded.problems.begin(), loaded.problems.end(), [](const auto& problem) {
        return problem.isError() && problem.name.empty() && problem.kind != Kind::TooManyEntries;
    });
    if (loaded.table.count() == 0 && !unusable)
        added.push_back({Kind::NoColours, {}, {}});

    if (bytes && looksLikeXml(*bytes)) {
        XmlLocations located = locateXml(*bytes);
        for (ColourTableProblem& problem : loaded.problems) {
            if (problem.kind == Kind::NotAPropertyList && problem.line == 0 && located.fault) {
                problem.line = located.fault->line;
                problem.column = located.fault->column;
                problem.detail = located.fault->detail;
            }
        }
        const bool duplicatesNoted = std::any_of(loaded.problems.begin(), loaded.problems.end(),
            [](const auto& problem) { return problem.kind == Kind::DuplicateName; });
        if (!duplicatesNoted)
            added.insert(added.end(), located.duplicates.begin(), located.duplicates.end());
        for (ColourTableProblem& problem : loaded.problems) {
            if (problem.line == 0 && !problem.name.empty()) {
                if (const auto found = located.firstLine.find(problem.name); found != located.firstLine.end())
                    problem.line = found->second;
            }
        }
        for (ColourTableProblem& problem : added) {
            if (problem.line == 0 && !problem.name.empty()) {
                if (const auto found = located.firstLine.find(problem.name); found != located.firstLine.end())
                    problem.line = found->second;
            }
        }
    }

    for (ColourTableProblem& problem : loaded.problems) {
        if (problem.index == 0 && !problem.name.empty())
            problem.index = indexOf(problem.name);
    }
    for (ColourTableProblem& problem : added) {
        if (problem.index == 0 && !problem.name.empty())
            problem.index = indexOf(problem.name);
    }
    loaded.problems.insert(loaded.problems.end(), std::make_move_iterator(added.begin()),
        std::make_move_iterator(added.end()));
}

} // namespace tintaro::cli
