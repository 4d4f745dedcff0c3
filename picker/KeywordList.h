#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tintaro {

namespace naming {
class ColourTable;
}

/// The keyword list of name completion: the colour table's names in its
/// enumeration order, each with its case-folded form prepared once.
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
};

} // namespace tintaro
