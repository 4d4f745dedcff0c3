#pragma once

#include <string>
#include <string_view>

namespace tintaro::cli {

/// The manual page tintaro(1) in roff, made from the same texts as --help
/// and the help of every subcommand, so the two cannot drift apart.
std::string manPage(std::string_view version);

} // namespace tintaro::cli
