#include "picker/KeywordList.h"

#include "naming/ColourTable.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <numeric>

namespace tintaro {

KeywordList::KeywordList(const naming::ColourTable& table)
{
    const auto entries = table.entries();
    names_.reserve(entries.size());
    folded_.reserve(entries.size());
    for (const auto& entry : entries) {
        names_.emplace_back(entry.name());
        folded_.push_back(platform::foldCase(entry.name()));
    }
    byFolded_.resize(names_.size());
    std::iota(byFolded_.begin(), byFolded_.end(), std::size_t{0});
    std::sort(byFolded_.begin(), byFolded_.end(),
        [this](std::size_t a, std::size_t b) { return folded_[a] < folded_[b]; });
}

std::vector<std::string> KeywordList::completionsFor(std::string_view partialWord) const
{
    std::vector<std::string> matches;
    // Listing the whole table under an empty word would only get in the way.
    if (partialWord.empty())
        return matches;

    const std::string folded = platform::foldCase(partialWord);
    auto match = std::lower_bound(byFolded_.begin(), byFolded_.end(), folded,
        [this](std::size_t index, const std::string& prefix) { return folded_[index] < prefix; });
    for (; match != byFolded_.end() && std::string_view(folded_[*match]).starts_with(folded); ++match)
        matches.push_back(names_[*match]);
    std::sort(matches.begin(), matches.end(),
        [](const std::string& a, const std::string& b) { return platform::compareTexts(a, b) < 0; });
    return matches;
}

} // namespace tintaro
