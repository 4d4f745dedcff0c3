#include "naming/perceptual/Ciede2000Sweep.h"

#include <algorithm>
#include <cmath>

namespace tintaro::naming {
namespace {

// Below every true ΔE 2000 by far more than the formula's rounding error
// (about 1e-13 for colours of sRGB): a bound is trusted only past this.
double withMargin(double best)
{
    return best + 1e-9 + 1e-9 * best;
}

// ΔE 2000's lightness weight S_L at a mean lightness.
double lightnessWeight(double meanLightness)
{
    const double offset = (meanLightness - 50.0) * (meanLightness - 50.0);
    return 1.0 + 0.015 * offset / std::sqrt(20.0 + offset);
}

// ΔE 2000 is the root of (ΔL'/S_L)² + x² + y² + R_T x y, where x and y are
// the chroma and hue terms. |R_T| < 2 sin 60° = √3, so the last three are at
// least (1 - √3/2)(x² + y²); x² + y² is at least (ΔC'² + ΔH'²) / S_C², since
// S_H < S_C; ΔC'² + ΔH'² is the squared distance in the (a', b) plane, at
// least Δa² + Δb²; and S_C = 1 + 0.045 C̄' with C̄' at most 1.5 times the
// mean of the plain chromas. So the square of ΔE 2000 is at least:
double squaredLowerBound(const ColourPoint& query, double queryChroma, const ColourPoint& lab, double chroma)
{
    constexpr double kRotationAllowance = 0.1339;  // just under 1 - √3/2
    const double deltaL = lab.lightness - query.lightness;
    const double sl = lightnessWeight((lab.lightness + query.lightness) / 2.0);
    const double da = lab.a - query.a;
    const double db = lab.b - query.b;
    const double largestSc = 1.0 + 0.045 * 1.5 * (queryChroma + chroma) / 2.0;
    return (deltaL / sl) * (deltaL / sl) + kRotationAllowance * (da * da + db * db) / (largestSc * largestSc);
}

} // namespace

Ciede2000Sweep::Ciede2000Sweep(std::span<const Components> colours)
{
    byLightness_.reserve(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const ColourPoint lab = cieLabFromSrgb(colours[i]);
        byLightness_.push_back({lab, std::hypot(lab.a, lab.b), static_cast<uint32_t>(i)});
    }
    std::sort(byLightness_.begin(), byLightness_.end(), [](const Entry& x, const Entry& y) {
        return x.lab.lightness != y.lab.lightness ? x.lab.lightness < y.lab.lightness : x.index < y.index;
    });
}

template <typename Visitor>
void Ciede2000Sweep::sweep(const ColourPoint& query, Visitor& visitor) const
{
    if (byLightness_.empty())
        return;
    const double queryChroma = std::hypot(query.a, query.b);
    // S_L grows with the distance of the mean lightness from 50: over every
    // entry it is largest at one end of the table's lightness range.
    const double largestSl = std::max(lightnessWeight((query.lightness + byLightness_.front().lab.lightness) / 2.0),
        lightnessWeight((query.lightness + byLightness_.back().lab.lightness) / 2.0));

    const auto measure = [&](const Entry& entry) {
        const double limit = withMargin(visitor.bound());
        if (squaredLowerBound(query, queryChroma, entry.lab, entry.chroma) > limit * limit)
            return;
        visitor.visit(entry.index, deltaE2000(query, entry.lab));
    };
    const auto beyondReach = [&](const Entry& entry) {
        return std::fabs(entry.lab.lightness - query.lightness) / largestSl > withMargin(visitor.bound());
    };

    // Outward from the query's lightness, the nearer side first.
    const auto start = std::lower_bound(byLightness_.begin(), byLightness_.end(), query.lightness,
        [](const Entry& entry, double lightness) { return entry.lab.lightness < lightness; });
    auto up = start;
    auto down = start;  // the next one down is down - 1
    bool upOpen = up != byLightness_.end();
    bool downOpen = down != byLightness_.begin();
    while (upOpen || downOpen) {
        bool goUp = upOpen;
        if (upOpen && downOpen)
            goUp = up->lab.lightness - query.lightness <= query.lightness - (down - 1)->lab.lightness;
        if (goUp) {
            if (beyondReach(*up)) {
                upOpen = false;
                continue;
            }
            measure(*up);
            upOpen = ++up != byLightness_.end();
        } else {
            if (beyondReach(*(down - 1))) {
                downOpen = false;
                continue;
            }
            measure(*--down);
            downOpen = down != byLightness_.begin();
        }
    }
}

PerceptualCandidate Ciede2000Sweep::nearest(const ColourPoint& query) const
{
    NearestPerceptualVisitor visitor;
    sweep(query, visitor);
    return visitor.best;
}

void Ciede2000Sweep::rank(const ColourPoint& query, BestPerceptualCandidates& best) const
{
    RankingPerceptualVisitor visitor {best};
    sweep(query, visitor);
}

} // namespace tintaro::naming
