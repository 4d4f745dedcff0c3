/*
 * Files a table's colours into grid cells and finds the entries nearest a query. The constructor
 * converts the colours, sizes the cells from their bounding box and lays points_ and indices_ out
 * cell by cell, with cellStart_ marking where each cell begins. nearest and rank both run search
 * and differ only in the visitor they hand it; visits can lower the visitor's bound(), which then
 * rules out later cells.
 */
#include "naming/perceptual/OklabGrid.h"

#include <algorithm>
#include <cmath>

namespace tintaro::naming {
namespace {

constexpr double kPointsPerCell = 4.0;
constexpr int kMostCellsPerAxis = 128;
// Far above the error of a cell's placement or a distance's rounding, far
// below any difference of colours that matters.
constexpr double kGapMargin = 1e-9;
constexpr double kBoundShrink = 1.0 - 1e-12;

double axis(const ColourPoint& p, int a)
{
    return a == 0 ? p.lightness : a == 1 ? p.a : p.b;
}

} // namespace

OklabGrid::OklabGrid(std::span<const Components> colours)
{
    const std::size_t count = colours.size();
    std::vector<ColourPoint> points;
    points.reserve(count);
    for (const Components c : colours)
        points.push_back(oklabFromSrgb(c));
    if (count == 0) {
        cellStart_.assign(2, 0);
        return;
    }

    std::array<double, 3> high {};
    for (int a = 0; a < 3; ++a) {
        low_[a] = high[a] = axis(points[0], a);
        for (const ColourPoint& p : points) {
            low_[a] = std::min(low_[a], axis(p, a));
            high[a] = std::max(high[a], axis(p, a));
        }
    }
    // Cubic cells of about kPointsPerCell points each over the box; a flat
    // box (a grey table) takes its side from its widest axis alone.
    double volume = 1.0;
    int spanned = 0;
    double widest = 0.0;
    for (int a = 0; a < 3; ++a) {
        const double extent = high[a] - low_[a];
        widest = std::max(widest, extent);
        if (extent > 0) {
            volume *= extent;
            ++spanned;
        }
    }
    // The side is the root, of degree spanned, of the volume due to one cell. 400 points along one
    // axis of extent 1 want 100 cells, so the side is 0.01 and that axis gets 101 cells.
    const double wantedCells = std::max(1.0, static_cast<double>(count) / kPointsPerCell);
    cellSide_ = spanned == 0 ? 1.0 : std::pow(volume / wantedCells, 1.0 / spanned);
    // An almost flat box has a tiny volume and would get tiny cells; this floor holds the widest
    // axis to 128 sides.
    cellSide_ = std::max(cellSide_, widest / kMostCellsPerAxis);
    if (!(cellSide_ > 0))
        cellSide_ = 1.0;
    for (int a = 0; a < 3; ++a) {
        const double extent = high[a] - low_[a];
        // The extra cell takes the point on the upper edge: an extent of exactly 128 sides reaches
        // slab 128, the 129th.
        cells_[a] = std::clamp(static_cast<int>(extent / cellSide_) + 1, 1, kMostCellsPerAxis + 1);
    }

    // Folds in z first and x last, to match cellAt in search: with 4, 3 and 2 cells, slabs (1, 2,
    // 1) give (1 * 3 + 2) * 4 + 1 = 21.
    const auto cellOf = [this](const ColourPoint& p) {
        std::size_t cell = 0;
        for (int a = 2; a >= 0; --a) {
            const int i = std::clamp(static_cast<int>((axis(p, a) - low_[a]) / cellSide_), 0, cells_[a] - 1);
            cell = cell * static_cast<std::size_t>(cells_[a]) + static_cast<std::size_t>(i);
        }
        return cell;
    };
    const std::size_t cellCount = static_cast<std::size_t>(cells_[0]) * cells_[1] * cells_[2];
    cellStart_.assign(cellCount + 1, 0);
    std::vector<uint32_t> cellOfPoint(count);
    for (std::size_t i = 0; i < count; ++i) {
        cellOfPoint[i] = static_cast<uint32_t>(cellOf(points[i]));
        // Counts are stored one place up, so that the running sum below turns them into starts:
        // counts 2, 0, 3 become 0, 2, 2, 5.
        ++cellStart_[cellOfPoint[i] + 1];
    }
    for (std::size_t c = 0; c < cellCount; ++c)
        cellStart_[c + 1] += cellStart_[c];
    // A write position per cell, copied so that cellStart_ keeps the starts; filling in ascending
    // i keeps each cell in enumeration order.
    std::vector<uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    points_.resize(count);
    indices_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t at = next[cellOfPoint[i]]++;
        points_[at] = points[i];
        indices_[at] = static_cast<uint32_t>(i);
    }
}

// Works on squared distances throughout. It relies on a visitor whose bound() never rises, since a
// cell skipped as too far is not looked at again.
template <typename Visitor>
void OklabGrid::search(const ColourPoint& query, Visitor& visitor) const
{
    if (points_.empty())
        return;
    const double q[3] = {query.lightness, query.a, query.b};
    // Only to pick cells: every bound below is measured from the cells' edges.
    const double inverseSide = 1.0 / cellSide_;
    int home[3];
    for (int a = 0; a < 3; ++a) {
        const double at = (q[a] - low_[a]) * inverseSide;
        // The range is tested before the cast, as converting a double outside int's range is
        // undefined. A query outside the box gets the edge slab: 12.3 among 10 cells gives 9.
        home[a] = at < 0 ? 0 : at >= cells_[a] ? cells_[a] - 1 : static_cast<int>(at);
    }
    // The gap from the query to slab i of an axis, a little short of the truth.
    const auto gap = [&](int a, int i) {
        const double from = low_[a] + i * cellSide_;
        const double to = from + cellSide_;
        // Zero when the query lies within the slab's span. For a slab from 0.25 to 0.5 and a query
        // at 0.75 the gap is 0.25, less the margin.
        const double g = std::max(0.0, std::max(from - q[a], q[a] - to) - kGapMargin);
        return g * g;
    };
    const auto visitCell = [&](std::size_t cell, double cellBound) {
        const uint32_t first = cellStart_[cell], last = cellStart_[cell + 1];
        // Strictly beyond only: a cell exactly at the bound may hold an equal key with an earlier
        // index.
        if (first == last || cellBound * kBoundShrink > visitor.bound())
            return;
        for (uint32_t i = first; i < last; ++i) {
            const double key = squaredOklabDistance(points_[i], query);
            if (key <= visitor.bound())
                visitor.visit(indices_[i], key);
        }
    };
    const auto cellAt = [this](int x, int y, int z) {
        return (static_cast<std::size_t>(z) * cells_[1] + static_cast<std::size_t>(y)) * cells_[0]
            + static_cast<std::size_t>(x);
    };

    // Rings of cells around the query's until something is found...
    const int mostRings = std::max({cells_[0], cells_[1], cells_[2]});
    int ringsDone = -1;
    visitCell(cellAt(home[0], home[1], home[2]), 0.0);
    ringsDone = 0;
    for (int ring = 1; ring < mostRings && !(visitor.bound() < INFINITY); ++ring) {
        {
            // Every cell of this ring and beyond is at least this far.
            double nearest = INFINITY;
            for (int a = 0; a < 3; ++a) {
                if (home[a] - ring >= 0)
                    nearest = std::min(nearest, gap(a, home[a] - ring));
                if (home[a] + ring < cells_[a])
                    nearest = std::min(nearest, gap(a, home[a] + ring));
            }
            // Infinity means that home ± ring leaves the grid on each axis, so no cell is left to
            // see: with 5 cells an axis and home 2, ring 3 asks for slabs -1 and 5.
            if (nearest == INFINITY)
                return;
        }
        const int x0 = std::max(0, home[0] - ring), x1 = std::min(cells_[0] - 1, home[0] + ring);
        const int y0 = std::max(0, home[1] - ring), y1 = std::min(cells_[1] - 1, home[1] + ring);
        const int z0 = std::max(0, home[2] - ring), z1 = std::min(cells_[2] - 1, home[2] + ring);
        // The ring is finished even when an entry turns up midway, so that ringsDone can stand for
        // every cell up to that distance.
        for (int z = z0; z <= z1; ++z)
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (std::max({std::abs(x - home[0]), std::abs(y - home[1]), std::abs(z - home[2])}) == ring)
                        visitCell(cellAt(x, y, z), gap(0, x) + gap(1, y) + gap(2, z));
        ringsDone = ring;
    }
    if (!(visitor.bound() < INFINITY))
        return;

    // ... then every further cell that meets the ball of the bound found,
    // its radius taken a little long.
    const double radius = std::sqrt(visitor.bound()) * (1.0 + 1e-9) + kGapMargin;
    int from[3], to[3];
    bool withinRings = true;
    for (int a = 0; a < 3; ++a) {
        const double lowAt = (q[a] - radius - low_[a]) * inverseSide;
        const double highAt = (q[a] + radius - low_[a]) * inverseSide;
        from[a] = lowAt < 0 ? 0 : lowAt >= cells_[a] ? cells_[a] - 1 : static_cast<int>(lowAt);
        to[a] = highAt < 0 ? 0 : highAt >= cells_[a] ? cells_[a] - 1 : static_cast<int>(highAt);
        withinRings = withinRings && from[a] >= home[a] - ringsDone && to[a] <= home[a] + ringsDone;
    }
    if (withinRings)
        return;  // the ball lies in cells already seen
    double gapsX[kMostCellsPerAxis + 1];
    for (int x = from[0]; x <= to[0]; ++x)
        gapsX[x] = gap(0, x);
    for (int z = from[2]; z <= to[2]; ++z) {
        const double gz = gap(2, z);
        // Skips this slab but does not end the loop, because gaps shrink towards the query before
        // they grow again.
        if (gz * kBoundShrink > visitor.bound())
            continue;
        for (int y = from[1]; y <= to[1]; ++y) {
            const double gyz = gap(1, y) + gz;
            if (gyz * kBoundShrink > visitor.bound())
                continue;
            const bool nearInYZ = std::abs(y - home[1]) <= ringsDone && std::abs(z - home[2]) <= ringsDone;
            const std::size_t row = cellAt(0, y, z);
            for (int x = from[0]; x <= to[0]; ++x) {
                if (nearInYZ && std::abs(x - home[0]) <= ringsDone)
                    continue;  // a cell of the rings, already seen
                visitCell(row + static_cast<std::size_t>(x), gapsX[x] + gyz);
            }
        }
    }
}

PerceptualCandidate OklabGrid::nearest(const ColourPoint& query) const
{
    NearestPerceptualVisitor visitor;
    search(query, visitor);
    return visitor.best;
}

void OklabGrid::rank(const ColourPoint& query, BestPerceptualCandidates& best) const
{
    RankingPerceptualVisitor visitor {best};
    search(query, visitor);
}

} // namespace tintaro::naming
