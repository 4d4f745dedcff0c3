#include "picker/KeywordList.h"

#include "naming/table/ColourTable.h"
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
    // A table's count fits in 32 bits.
    const auto count = static_cast<uint32_t>(names_.size());
    byFolded_.resize(count);
    std::iota(byFolded_.begin(), byFolded_.end(), uint32_t {0});
    std::sort(byFolded_.begin(), byFolded_.end(),
        [this](uint32_t a, uint32_t b) { return folded_[a] < folded_[b]; });

    // The order of the offers: a strict total order over distinct names, so
    // every name has its own place.
    byRank_.resize(count);
    std::iota(byRank_.begin(), byRank_.end(), uint32_t {0});
    std::sort(byRank_.begin(), byRank_.end(),
        [this](uint32_t a, uint32_t b) { return platform::compareTexts(names_[a], names_[b]) < 0; });
    rank_.resize(count);
    for (uint32_t place = 0; place < count; ++place)
        rank_[byRank_[place]] = place;
}

std::vector<std::string> KeywordList::completionsFor(std::string_view partialWord) const
{
    std::vector<std::string> matches;
    // Listing the whole table under an empty word would only get in the way.
    if (partialWord.empty())
        return matches;

    const std::string folded = platform::foldCase(partialWord);
    const auto first = std::lower_bound(byFolded_.begin(), byFolded_.end(), folded,
        [this](uint32_t index, const std::string& prefix) { return folded_[index] < prefix; });
    auto last = first;
    while (last != byFolded_.end() && std::string_view(folded_[*last]).starts_with(folded))
        ++last;

    std::vector<uint32_t> places;
    places.reserve(static_cast<std::size_t>(last - first));
    for (auto match = first; match != last; ++match)
        places.push_back(rank_[*match]);
    std::sort(places.begin(), places.end());
    matches.reserve(places.size());
    for (const uint32_t place : places)
        matches.push_back(names_[byRank_[place]]);
    return matches;
}

} // namespace tintaro
