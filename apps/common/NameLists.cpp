/*
 * Turns the index of a folder's name lists, a text with one tab-separated line per list, into
 * records that can be looked up by key. readNameListIndex checks and loads the file whole, then
 * hands its text to parseNameListIndex, which cuts it into lines and lets parseLine accept or
 * refuse each. A refused line is only counted, so it costs no other line its place; an error comes
 * back when the file itself is missing, too large or unreadable.
 */
#include "apps/common/NameLists.h"

#include "base/TextEscape.h"
#include "base/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <optional>
#include <system_error>

namespace tintaro::apps {

namespace {

constexpr std::size_t fieldCount = 7;

bool isKey(std::string_view key)
{
    // A '-' may stand anywhere but first: "dark-2" passes, "-dark" does not.
    return !key.empty() && key.size() <= maxKeyBytes && key.front() != '-'
        && std::all_of(key.begin(), key.end(),
            [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

bool isPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

/// Valid UTF-8 without anything that could steer a terminal.
bool isShowableText(std::string_view text)
{
    // Steps by whole sequences, so a multi-byte character is judged by its code point. An empty
    // text passes.
    for (std::size_t at = 0; at < text.size();) {
        const auto decoded = base::decodeUtf8(text, at);
        if (!decoded || base::isTerminalUnsafe(decoded->codePoint))
            return false;
        at += decoded->length;
    }
    return true;
}

std::optional<std::size_t> parseCount(std::string_view text)
{
    // Digits only, at most nine of them: no sign, no space, no overflow.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    std::size_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be reached too: "12a" parses as 12 but stops before the "a".
    if (failure != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<NameList> parseLine(std::string_view line)
{
    std::array<std::string_view, fieldCount> fields;
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        // Tested before the store, so an eighth field is refused rather than written past the
        // array.
        if (count == fieldCount)
            return std::nullopt;
        fields[count++] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    if (count != fieldCount)
        return std::nullopt;
    const auto names = parseCount(fields[2]);
    // The shipped list's key is reserved: no line of an index can take it.
    if (!isKey(fields[0]) || fields[0] == shippedNameListKey || !isPlainFileName(fields[1]) || !names)
        return std::nullopt;
    if (!std::all_of(fields.begin() + 3, fields.end(), isShowableText))
        return std::nullopt;
    return NameList{std::string(fields[0]), std::string(fields[1]), *names, std::string(fields[3]),
        std::string(fields[4]), std::string(fields[5]), std::string(fields[6])};
}

} // namespace

const NameList* NameListIndex::find(std::string_view key) const
{
    // The pointer goes into `lists`: it holds only while the index lives and its lists are not
    // changed.
    const auto found = std::find_if(lists.begin(), lists.end(), [&](const NameList& list) { return list.key == key; });
    return found == lists.end() ? nullptr : &*found;
}

std::vector<std::string_view> NameListIndex::keys() const
{
    std::vector<std::string_view> all;
    for (const NameList& list : lists)
        all.push_back(list.key);
    return all;
}

NameListIndex parseNameListIndex(std::string_view text, std::filesystem::path folder)
{
    NameListIndex index;
    index.folder = std::move(folder);
    while (!text.empty()) {
        // Without a final line break `end` is npos: the rest is the last line, and `text` becomes
        // empty, which ends the loop.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Goes before the empty test, so that a blank line ending in "\r\n" is passed over, not
        // counted as skipped.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        std::optional<NameList> list = parseLine(line);
        // The first line with a key wins; later ones count as skipped.
        if (!list || index.find(list->key)) {
            ++index.skippedLines;
            continue;
        }
        index.lists.push_back(std::move(*list));
    }
    return index;
}

base::Result<NameListIndex, std::string> readNameListIndex(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / "LISTS";
    const std::string shown = base::escapedText(path.string());
    std::error_code error;
    // Only a regular file: a pipe or a device could block or never end.
    if (!std::filesystem::is_regular_file(path, error))
        return "the index of the name lists " + shown + " is missing or not a regular file";
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return "cannot read the index of the name lists " + shown + ": " + error.message();
    // Checked before the buffer of that size is allocated.
    if (size > maxIndexBytes)
        return "the index of the name lists " + shown + " is larger than " + std::to_string(maxIndexBytes) + " bytes";
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // Fails too if the file could not be opened or has shrunk since it was measured. An empty file
    // gives an empty index.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
        return "cannot read the index of the name lists " + shown;
    return parseNameListIndex(text, folder);
}

} // namespace tintaro::apps
