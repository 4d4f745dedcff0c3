#pragma once

// The name lists shipped beside the colour table: their index, LISTS, a
// tab-separated file of one line per list (key, file, names, title, origin,
// licence, notice), and one property list of the table's form each.

#include "base/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::apps {

/// The key of the shipped table itself, the picker bundle's colors.plist:
/// the list named from when no other is chosen. No line of LISTS takes it.
inline constexpr std::string_view shippedNameListKey = "css";

/// One list as its index describes it. Every text is as the index gives it
/// (valid UTF-8, no control characters): escape it before it reaches a
/// terminal like any other outside text.
struct NameList {
    std::string key;   // a-z, 0-9 and '-', at most maxKeyBytes
    std::string file;  // a plain file name in the index's folder
    std::size_t names = 0;
    std::string title;
    std::string origin;
    std::string licence;
    std::string notice;
};

/// The lists of one folder, in the order of its index.
struct NameListIndex {
    std::filesystem::path folder;
    std::vector<NameList> lists;
    /// Lines that were no list (wrong fields, a bad key or file name, a key
    /// given again): left out.
    std::size_t skippedLines = 0;

    /// The list of that key; null when there is none.
    const NameList* find(std::string_view key) const;
    /// Where a list's property list lies.
    std::filesystem::path pathOf(const NameList& list) const { return folder / list.file; }
    /// Every key, in index order.
    std::vector<std::string_view> keys() const;
};

inline constexpr std::size_t maxKeyBytes = 64;
/// An index is a line per list; anything near this size is none.
inline constexpr std::size_t maxIndexBytes = std::size_t{1} << 20;

/// Reads text in the form of LISTS.
NameListIndex parseNameListIndex(std::string_view text, std::filesystem::path folder);

/// Reads `folder`/LISTS: a message saying why when it is not a regular
/// file, cannot be read or is larger than maxIndexBytes.
base::Result<NameListIndex, std::string> readNameListIndex(const std::filesystem::path& folder);

} // namespace tintaro::apps
