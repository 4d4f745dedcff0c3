#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace tintaro::cli {

/// Edits (insertions, deletions, substitutions, swaps of neighbours) that
/// turn `a` into `b`.
std::size_t editDistance(std::string_view a, std::string_view b);

/// The index of the word a mistyped one most likely meant: the nearest
/// within two edits, or else the first that begins with what was typed.
std::optional<std::size_t> nearestWord(std::string_view typed, std::span<const std::string_view> words);

} // namespace tintaro::cli
