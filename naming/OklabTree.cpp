#include "naming/OklabTree.h"

#include <algorithm>

namespace tintaro::naming {
namespace {

constexpr uint32_t kLeafSize = 8;

double coordinate(const ColourPoint& p, int axis)
{
    return axis == 0 ? p.lightness : axis == 1 ? p.a : p.b;
}

// The gap between a coordinate and a span, worked out the way a point's
// difference is, so that a box's bound never exceeds the squared distance
// of a point inside it, rounding included.
double axisGap(double query, double low, double high)
{
    // At most one of the two differences is positive; without branches.
    return std::max(0.0, std::max(low - query, query - high));
}

} // namespace

OklabTree::OklabTree(std::span<const Components> colours)
{
    points_.reserve(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i)
        points_.push_back({oklabFromSrgb(colours[i]), static_cast<uint32_t>(i)});
    if (!points_.empty()) {
        nodes_.reserve(2 * (points_.size() / kLeafSize + 1));
        build(0, static_cast<uint32_t>(points_.size()));
    }
}

// Depth is about log2(count / kLeafSize): the recursion stays shallow.
uint32_t OklabTree::build(uint32_t first, uint32_t last)
{
    Node node {points_[first].at, points_[first].at, first, last};
    for (uint32_t i = first + 1; i < last; ++i) {
        const ColourPoint& p = points_[i].at;
        node.low = {std::min(node.low.lightness, p.lightness), std::min(node.low.a, p.a), std::min(node.low.b, p.b)};
        node.high = {std::max(node.high.lightness, p.lightness), std::max(node.high.a, p.a), std::max(node.high.b, p.b)};
    }
    const auto at = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back(node);
    if (last - first <= kLeafSize)
        return at;

    int axis = 0;
    double widest = -1.0;
    for (int a = 0; a < 3; ++a) {
        const double width = coordinate(node.high, a) - coordinate(node.low, a);
        if (width > widest) {
            widest = width;
            axis = a;
        }
    }
    if (widest == 0.0)
        return at;  // every point the same colour: one leaf, however many
    const uint32_t middle = first + (last - first) / 2;
    std::nth_element(points_.begin() + first, points_.begin() + middle, points_.begin() + last,
        [axis](const Point& x, const Point& y) { return coordinate(x.at, axis) < coordinate(y.at, axis); });
    const uint32_t left = build(first, middle);
    const uint32_t right = build(middle, last);
    nodes_[at].left = left;
    nodes_[at].right = right;
    nodes_[at].axis = axis;
    nodes_[at].split = coordinate(points_[middle].at, axis);
    return at;
}

template <typename Visitor>
void OklabTree::search(const ColourPoint& query, Visitor& visitor) const
{
    if (nodes_.empty())
        return;
    const auto boxBound = [&query](const Node& node) {
        const double gl = axisGap(query.lightness, node.low.lightness, node.high.lightness);
        const double ga = axisGap(query.a, node.low.a, node.high.a);
        const double gb = axisGap(query.b, node.low.b, node.high.b);
        return (gl * gl + ga * ga) + gb * gb;
    };
    struct Pending {
        uint32_t node;
        double bound;
    };
    // A path from the root is at most about 2 * log2(count) nodes deep, and
    // each step leaves one sibling behind.
    Pending stack[128];
    std::size_t depth = 0;
    stack[depth++] = {0, boxBound(nodes_[0])};
    while (depth > 0) {
        const Pending pending = stack[--depth];
        if (pending.bound > visitor.bound())
            continue;
        const Node& node = nodes_[pending.node];
        if (node.left == 0) {
            for (uint32_t i = node.first; i < node.last; ++i)
                visitor.visit(points_[i].index, squaredOklabDistance(points_[i].at, query));
            continue;
        }
        const double leftBound = boxBound(nodes_[node.left]);
        const double rightBound = boxBound(nodes_[node.right]);
        // The nearer child goes on top, to be searched first; where both
        // boxes hold the query, the side of the split it lies on.
        const bool leftFirst = leftBound != rightBound ? leftBound < rightBound
                                                       : coordinate(query, node.axis) < node.split;
        if (leftFirst) {
            stack[depth++] = {node.right, rightBound};
            stack[depth++] = {node.left, leftBound};
        } else {
            stack[depth++] = {node.left, leftBound};
            stack[depth++] = {node.right, rightBound};
        }
    }
}

PerceptualCandidate OklabTree::nearest(const ColourPoint& query) const
{
    struct NearestVisitor {
        PerceptualCandidate best;
        double bound() const { return best.key; }
        void visit(uint32_t index, double key)
        {
            const PerceptualCandidate candidate {key, index};
            if (candidate < best)
                best = candidate;
        }
    } visitor;
    search(query, visitor);
    return visitor.best;
}

void OklabTree::rank(const ColourPoint& query, BestPerceptualCandidates& best) const
{
    struct RankVisitor {
        BestPerceptualCandidates& best;
        double bound() const { return best.bound(); }
        void visit(uint32_t index, double key)
        {
            if (key <= best.bound())
                best.offer({key, index});
        }
    } visitor {best};
    search(query, visitor);
}

} // namespace tintaro::naming
