#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tintaro::cli {

/// One line of `tintaro names`.
struct NameListRow {
    std::string key;
    std::size_t names = 0;
    std::string title;
    std::string origin;
    std::string licence;
};

/// The rows under a header, KEY NAMES TITLE ORIGIN LICENCE, in columns two
/// spaces apart, aligned by the columns a terminal shows (wide characters
/// take two), the counts right-aligned; every text escaped for the
/// terminal first. The last column is not padded.
std::string alignedNameLists(const std::vector<NameListRow>& rows);

} // namespace tintaro::cli
