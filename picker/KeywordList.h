#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro {

namespace naming {
class ColourTable;
}

/// The keyword list of name completion: the colour table's names in its
/// enumeration order, with their case-folded forms sorted once so that a
/// request finds the names of a prefix without visiting every name, and each
/// name's place in the order completions are offered in worked out once, so
/// that a request sorts small integers rather than texts.
class KeywordList {
public:
    KeywordList() = default;
    /// Every name of the table, once each, in enumeration order.
    explicit KeywordList(const naming::ColourTable& table);

    const std::vector<std::string>& names() const { return names_; }
    bool empty() const { return names_.empty(); }

    /// The names that begin with `partialWord`, case ignored, sorted by
    /// plain code-unit comparison. An empty partial word offers nothing.
    std::vector<std::string> completionsFor(std::string_view partialWord) const;

private:
    std::vector<std::string> names_;
    std::vector<std::string> folded_;
    // Indices of names_, in byte order of their folded forms: the names that
    // begin with a folded prefix lie next to each other.
    std::vector<uint32_t> byFolded_;
    // rank_[i]: the place of names_[i] in plain code-unit order; byRank_ is
    // its inverse.
    std::vector<uint32_t> rank_;
    std::vector<uint32_t> byRank_;
};

} // namespace tintaro
