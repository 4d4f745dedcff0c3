#pragma once

#include <string>
#include <vector>

namespace tintaro::cli {

/// One place the tool takes its colour table from, for --help and the
/// manual page's FILES: where, in the words a user reads, and what it is.
struct SearchPlace {
    std::string where;
    std::string what;
};

/// Where the colour table comes from, in the order the places are tried:
/// the options and variable that name a file, then the picker's bundle in
/// the folders the tool looks in (its own copy, beside the program, the
/// path it was built for).
std::vector<SearchPlace> tableSearchOrder();

} // namespace tintaro::cli
