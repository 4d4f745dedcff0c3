/*
 * Answers nearest-colour queries on a table by OKLab or ΔE 2000. The constructor builds one index
 * from the table's colours; each query is converted to that index's colour space, searched there,
 * and the positions found are turned back into table entries with their distances.
 */
#include "naming/perceptual/PerceptualSearch.h"

#include "naming/perceptual/Ciede2000Sweep.h"
#include "naming/perceptual/OklabGrid.h"

#include <cassert>
#include <cmath>
#include <optional>

namespace tintaro::naming {

// The constructor fills exactly one of the two, and queries test oklab to learn which.
class PerceptualSearch::Index {
public:
    Index(std::span<const Components> colours, ColourMetric metric)
    {
        if (metric == ColourMetric::Oklab)
            oklab.emplace(colours);
        else
            ciede2000.emplace(colours);
    }

    std::optional<OklabGrid> oklab;
    std::optional<Ciede2000Sweep> ciede2000;
};

// Keeps a pointer to the table, and the index stores positions in its entries, so the table must
// outlive this object and keep its order.
PerceptualSearch::PerceptualSearch(const ColourTable& table, ColourMetric metric)
    : table_(&table), metric_(metric)
{
    assert(metric != ColourMetric::Rgb && "the RGB metric is the picker's own search");
    std::vector<Components> colours;
    colours.reserve(table.entries().size());
    for (const ColourTable::Entry& entry : table.entries())
        colours.push_back(entry.components());
    index_ = std::make_unique<Index>(colours, metric == ColourMetric::Oklab ? ColourMetric::Oklab
                                                                             : ColourMetric::Ciede2000);
}

// Defaulted here, where Index is a complete type, as deleting it through its owning pointer
// requires.
PerceptualSearch::~PerceptualSearch() = default;
PerceptualSearch::PerceptualSearch(PerceptualSearch&&) noexcept = default;
PerceptualSearch& PerceptualSearch::operator=(PerceptualSearch&&) noexcept = default;

PerceptualMatch PerceptualSearch::nearest(Components colour) const
{
    PerceptualCandidate found;
    if (index_->oklab)
        found = index_->oklab->nearest(oklabFromSrgb(colour));
    else
        found = index_->ciede2000->nearest(cieLabFromSrgb(colour));
    // The index keeps its initial value only when the search met no entry, as with an empty table.
    if (found.index == UINT32_MAX)
        return {};
    // The grid's keys are squared distances, so a key of 0.0004 is reported as 0.02; ΔE 2000 needs
    // no root.
    return {&table_->entries()[found.index], index_->oklab ? std::sqrt(found.key) : found.key};
}

std::vector<PerceptualMatch> PerceptualSearch::nearestEntries(Components colour, std::size_t n) const
{
    n = std::min(n, table_->entries().size());
    if (n == 0)
        return {};
    BestPerceptualCandidates best(n);
    if (index_->oklab)
        index_->oklab->rank(oklabFromSrgb(colour), best);
    else
        index_->ciede2000->rank(cieLabFromSrgb(colour), best);
    std::vector<PerceptualMatch> ranking;
    ranking.reserve(n);
    for (const PerceptualCandidate& c : best.takeSorted())
        ranking.push_back({&table_->entries()[c.index], index_->oklab ? std::sqrt(c.key) : c.key});
    return ranking;
}

} // namespace tintaro::naming
