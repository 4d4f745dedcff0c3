// The index of the name lists (LISTS) and `tintaro names`'s columns of it:
// every list read has a key of a-z, 0-9 and '-', a plain file name and
// texts of valid UTF-8 with nothing that steers a terminal; no key comes
// twice; every line is a list or counted as left out; and the columns made
// of the lists are one line a list under the header, valid UTF-8, with no
// control character but the line ends.

#include "FuzzCheck.h"

#include "apps/cli/NameListTable.h"
#include "apps/common/NameLists.h"
#include "base/TextEscape.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using tintaro::fuzzing::isWellFormedUtf8;
using tintaro::fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tintaro::apps::NameListIndex index = tintaro::apps::parseNameListIndex(text, "/lists");

    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    require(index.lists.size() + index.skippedLines <= lines, "more lists and left-out lines than lines");
    std::set<std::string> keys;
    std::vector<tintaro::cli::NameListRow> rows;
    for (const tintaro::apps::NameList& list : index.lists) {
        require(!list.key.empty() && list.key.size() <= tintaro::apps::maxKeyBytes, "a key of no allowed length");
        require(std::all_of(list.key.begin(), list.key.end(),
                    [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }),
            "a key of other characters");
        require(list.key != tintaro::apps::shippedNameListKey, "a list takes the shipped table's key");
        require(keys.insert(list.key).second, "a key comes twice");
        require(!list.file.empty() && list.file.find('/') == std::string::npos && list.file != ".."
                && list.file != "." && list.file.find('\0') == std::string::npos,
            "a file name that leaves the folder");
        require(index.pathOf(list).parent_path() == "/lists", "a list's path outside the folder");
        for (const std::string* shown : {&list.title, &list.origin, &list.licence, &list.notice}) {
            require(isWellFormedUtf8(*shown), "a text that is not UTF-8");
            require(!tintaro::base::holdsTerminalUnsafe(*shown), "a text that steers a terminal");
        }
        require(index.find(list.key) == &list, "a list not found by its key");
        rows.push_back({list.key, list.names, list.title, list.origin, list.licence});
    }

    const std::string columns = tintaro::cli::alignedNameLists(rows);
    require(isWellFormedUtf8(columns), "columns that are not UTF-8");
    require(static_cast<std::size_t>(std::count(columns.begin(), columns.end(), '\n')) == rows.size() + 1,
        "not one line a list under the header");
    require(std::none_of(columns.begin(), columns.end(),
                [](char c) { return c != '\n' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7f); }),
        "a control character in the columns");
    return 0;
}
