#include "picker/KeywordList.h"

#include "naming/ColourTable.h"
#include "platform/Text.h"

#include <algorithm>

namespace tintaro {

KeywordList::KeywordList(const naming::ColourTable& table)
{
    const auto entries = table.entries();
    names_.reserve(entries.size());
    folded_.reserve(entries.size());
    for (const auto& entry : entries) {
        names_.push_back(entry.name);
        folded_.push_back(platform::foldCase(entry.name));
    }
}

std::vector<std::string> KeywordList::completionsFor(std::string_view partialWord) const
{
    std::vector<std::string> matches;
    // Listing the whole table under an empty word would only get in the way.
    if (partialWord.empty())
        return matches;

    const std::string folded = platform::foldCase(partialWord);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (std::string_view(folded_[i]).starts_with(folded))
            matches.push_back(names_[i]);
    }
    std::sort(matches.begin(), matches.end(),
        [](const std::string& a, const std::string& b) { return platform::compareTexts(a, b) < 0; });
    return matches;
}

} // namespace tintaro
