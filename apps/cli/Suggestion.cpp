/*
 * Finds the known word closest to a mistyped one. nearestWord scores the words with editDistance
 * and turns to prefixes only when none is close enough.
 */
#include "apps/cli/Suggestion.h"

#include <algorithm>
#include <vector>

namespace tintaro::cli {

std::size_t editDistance(std::string_view a, std::string_view b)
{
    // d[i][j] holds the edits between the first i characters of `a` and the first j of `b`; the
    // extra row and column stand for empty prefixes.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap counts once: "gerp" to "grep" costs 1, not two substitutions. The bounds keep
            // i - 2 and j - 2 from wrapping.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

std::optional<std::size_t> nearestWord(std::string_view typed, std::span<const std::string_view> words)
{
    // Long typed texts are no typo of ours; nor worth the work.
    if (typed.size() > 64)
        return std::nullopt;
    std::optional<std::size_t> nearest;
    // One past the largest distance accepted; the strict comparison below keeps the earlier word
    // on a tie.
    std::size_t best = 3;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t distance = editDistance(typed, words[i]);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    // Every word begins with an empty text, so that must not reach the prefix search.
    if (nearest || typed.empty())
        return nearest;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].starts_with(typed))
            return i;
    }
    return std::nullopt;
}

} // namespace tintaro::cli
