#pragma once

// A k-d tree over the triangles of a mesh, built once so that the nearest
// triangle to a point is found quickly, and the exact point-to-triangle
// computation it answers with.

#include "OpenMeshAdapters/MeshTraits.h"
#include "misc/FloatException.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace mh {

// One face with copies of its corner positions (face-vertex circulator
// order) taken when the record is made. The side tests read the mesh's
// current positions; the mesh must outlive the record.
template <class MeshT>
class RegTriangle
{
public:
    using Point = OpenMesh::Vec3d;

    RegTriangle(const MeshT& mesh, OpenMesh::FaceHandle face);

    // The closest point of the triangle to p. False, with closest left
    // alone, when the computation raised invalid operation, division by
    // zero, overflow or underflow (a zero-area triangle whose interior is
    // nearest, for one). The caller's floating-point state is kept.
    bool ClosestPoint(const Point& p, Point& closest) const;
    // 0 with *ok false when ClosestPoint fails.
    double Distance(const Point& p, bool* ok = nullptr) const;

    // Held around a whole search: the guard of ClosestPoint once, not once
    // per triangle (saving and restoring the environment costs more than
    // the computation).
    struct SearchScope
    {
        misc::FloatExceptionGuard guard{true};
    };
    // Distance, for calls inside a SearchScope only.
    double DistanceInScope(const Point& p, bool* ok) const;

    bool IsOnLowerSide(int axis, double x) const;
    bool IsOnUpperSide(int axis, double x) const;
    // The range of the current vertex positions per axis: the face is on
    // the lower side of x when min <= x, on the upper side when max >= x
    // (coordinates that are not numbers count for neither).
    void CurrentRange(std::array<double, 3>& min, std::array<double, 3>& max) const;
    void WidenBounds(std::array<double, 3>& min, std::array<double, 3>& max) const;

    OpenMesh::FaceHandle face;
    std::array<Point, 3> corners;
    const MeshT* mesh;

private:
    // The computation of ClosestPoint; false when a trapping flag was raised.
    bool Closest(const Point& p, Point& closest) const;
};

} // namespace mh

// A k-d tree over items with bounds, side tests and a distance (see
// mh::RegTriangle). The tree owns a copy of the items; a node at depth
// maxDepth is always a leaf. Nodes and leaf lists live in two flat arrays
// of the tree, so a build allocates a few times, not per node.
template <class Item, int Dim>
class KDTree
{
public:
    using Point = typename Item::Point;
    using Bounds = std::array<double, Dim>;

    struct Node
    {
        // Filled only in a leaf.
        std::span<Item* const> items;
        // Lower and upper side of the split; either may be null.
        const Node* children[2] = {nullptr, nullptr};
        std::int32_t axis = 0;
        double split = 0;
        Bounds boxMin{};
        Bounds boxMax{};
        // The bounds of the items beneath: a query passes over a node whose
        // items are all farther than the best so far.
        Bounds itemMin{};
        Bounds itemMax{};
    };

    explicit KDTree(int maxDepth_) : maxDepth(maxDepth_) {}
    KDTree(const KDTree&) = delete;
    KDTree& operator=(const KDTree&) = delete;

    // Keeps a copy of the items and rebuilds; an empty list changes nothing.
    void Build(const std::vector<Item>& newItems)
    {
        if (newItems.empty())
            return;
        items = newItems;
        Rebuild();
    }

    void Rebuild()
    {
        if (items.empty())
            return;
        nodes.clear();
        links.clear();
        leafItems.clear();
        // The tree comes close to full down to its depth limit: room for a
        // full one (at most eight nodes an item) at once, so the arrays are
        // not moved and copied as they grow.
        const std::size_t full = maxDepth >= 0 && maxDepth < 40 ? (std::size_t(2) << maxDepth) - 1 : 0;
        const std::size_t room = std::min(full, 8 * items.size() + 1);
        nodes.reserve(room);
        links.reserve(room);
        // Each item's bounds and side ranges once: the levels below compare
        // numbers instead of walking round faces.
        ranges.resize(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            Range& r = ranges[i];
            r.boundsMin.fill(1e308);
            r.boundsMax.fill(-1e308);
            items[i].WidenBounds(r.boundsMin, r.boundsMax);
            items[i].CurrentRange(r.sideMin, r.sideMax);
        }
        std::vector<std::uint32_t> scratch;
        scratch.reserve(4 * items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            scratch.push_back(std::uint32_t(i));
        const auto [min, max] = BoundsOf(scratch, 0, scratch.size());
        try {
            BuildNode(0, scratch, 0, scratch.size(), min, max);
        } catch (...) {
            Link();
            throw;
        }
        Link();
    }

    // Copies the nearest item into item; does nothing without a root.
    // Throws std::logic_error "itemPtr is not correctly set." when no item
    // yields a distance.
    void FindNearest(const Point& p, Item& item) const
    {
        if (nodes.empty())
            return;
        const Item* best = nullptr;
        {
            const typename Item::SearchScope scope;
            double distance = 1e308;
            Search(&nodes.front(), p, distance, best);
        }
        if (best == nullptr)
            throw std::logic_error("itemPtr is not correctly set.");
        item = *best;
    }

    const Node* Root() const { return nodes.empty() ? nullptr : &nodes.front(); }
    const std::vector<Item>& Items() const { return items; }

    int maxDepth;

private:
    // Where a node's children and leaf list are while the arrays still grow.
    struct Links
    {
        std::int32_t children[2] = {-1, -1};
        std::size_t begin = 0, end = 0;
    };

    // Bounds of the stored corners, and the range of the current vertex
    // positions for the side tests, of one item.
    struct Range
    {
        Bounds boundsMin, boundsMax, sideMin, sideMax;
    };

    std::pair<Bounds, Bounds> BoundsOf(const std::vector<std::uint32_t>& list, std::size_t begin,
                                       std::size_t end) const
    {
        Bounds min, max;
        min.fill(1e308);
        max.fill(-1e308);
        for (std::size_t i = begin; i < end; ++i) {
            const Range& r = ranges[list[i]];
            for (int k = 0; k < Dim; ++k) {
                min[k] = std::min(min[k], r.boundsMin[k]);
                max[k] = std::max(max[k], r.boundsMax[k]);
            }
        }
        return {min, max};
    }

    // The node's list is scratch[begin, end); the children's lists are
    // appended behind it and dropped again once their subtrees are built.
    std::int32_t BuildNode(int depth, std::vector<std::uint32_t>& scratch, std::size_t begin, std::size_t end,
                           const Bounds& min, const Bounds& max)
    {
        const auto index = std::int32_t(nodes.size());
        nodes.emplace_back();
        links.emplace_back();
        nodes[std::size_t(index)].boxMin = min;
        nodes[std::size_t(index)].boxMax = max;
        auto [lo, hi] = BoundsOf(scratch, begin, end);
        nodes[std::size_t(index)].itemMin = lo;
        nodes[std::size_t(index)].itemMax = hi;
        if (end - begin < 3 || depth == maxDepth) {
            links[std::size_t(index)].begin = leafItems.size();
            for (std::size_t i = begin; i < end; ++i)
                leafItems.push_back(&items[scratch[i]]);
            links[std::size_t(index)].end = leafItems.size();
            return index;
        }
        for (int k = 0; k < Dim; ++k) {
            lo[k] = std::max(lo[k], min[k]);
            hi[k] = std::min(hi[k], max[k]);
        }
        int axis = -1;
        double largest = -1e308;
        for (int k = 0; k < Dim; ++k)
            if (hi[k] - lo[k] > largest) {
                largest = hi[k] - lo[k];
                axis = k;
            }
        if (axis < 0)
            throw std::logic_error("Geodesic maxAxis undefined");
        const double split = (hi[axis] + lo[axis]) / 2;
        nodes[std::size_t(index)].axis = axis;
        nodes[std::size_t(index)].split = split;
        // The lower list first, then the upper list, behind the node's own.
        const std::size_t top = scratch.size();
        for (std::size_t i = begin; i < end; ++i)
            if (ranges[scratch[i]].sideMin[axis] <= split)
                scratch.push_back(scratch[i]);
        const std::size_t lowerEnd = scratch.size();
        for (std::size_t i = begin; i < end; ++i)
            if (ranges[scratch[i]].sideMax[axis] >= split)
                scratch.push_back(scratch[i]);
        if (lowerEnd > top) {
            Bounds childMax = hi;
            childMax[axis] = split;
            const std::int32_t child = BuildNode(depth + 1, scratch, top, lowerEnd, lo, childMax);
            links[std::size_t(index)].children[0] = child;
        }
        if (scratch.size() > lowerEnd) {
            Bounds childMin = lo;
            childMin[axis] = split;
            const std::int32_t child = BuildNode(depth + 1, scratch, lowerEnd, scratch.size(), childMin, hi);
            links[std::size_t(index)].children[1] = child;
        }
        scratch.resize(top);
        return index;
    }

    // The arrays are complete: nodes point at their children and lists.
    void Link()
    {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            for (int side = 0; side < 2; ++side) {
                const std::int32_t child = links[i].children[side];
                nodes[i].children[side] = child < 0 ? nullptr : &nodes[std::size_t(child)];
            }
            nodes[i].items = std::span<Item* const>(leafItems.data() + links[i].begin, links[i].end - links[i].begin);
        }
        links = {};
        ranges = {};
    }

    // Lowers best and found by the items below node. Near side first; a
    // face replaces the best only when strictly nearer, so of equally near
    // faces the first reached wins, and a subtree is passed over only when
    // none of its items can be strictly nearer.
    static void Search(const Node* root, const Point& p, double& best, const Item*& found)
    {
        // Depth first with a stack: a far side waits below its near side
        // with the split distance that must still be under the best when
        // its turn comes, as in the recursive form.
        struct Pending
        {
            const Node* node;
            double offset; // 0: no condition
        };
        Pending stack[2 * 64 + 2];
        std::size_t depth = 0;
        stack[depth++] = {root, 0};
        while (depth > 0) {
            const Pending next = stack[--depth];
            const Node* node = next.node;
            if (node == nullptr || !(next.offset < best))
                continue;
            // The search runs inside one guard: its own arithmetic must raise
            // no flag, or the next triangle would count as failed. Hence no
            // square of the best while it is huge, and no square of a tiny
            // gap. A little slack: rounding must not pass over a face level
            // with the best.
            double boxSqr = 0, widest = 0;
            for (int k = 0; k < Dim; ++k) {
                const double below = node->itemMin[k] - p[k], above = p[k] - node->itemMax[k];
                const double d = below > 1e-150 ? below : above > 1e-150 ? above : 0;
                widest = std::max(widest, d);
                boxSqr += d * d;
            }
            if (widest * (1 - 1e-12) > best || (best < 1e150 && boxSqr * (1 - 1e-12) > best * best))
                continue;
            if (!node->items.empty()) {
                for (const Item* item : node->items) {
                    bool ok = false;
                    const double d = item->DistanceInScope(p, &ok);
                    if (ok && d < best) {
                        best = d;
                        found = item;
                    }
                }
                continue;
            }
            const double offset = std::abs(node->split - p[node->axis]);
            const int near = p[node->axis] > node->split ? 1 : 0;
            // A node deeper than the stack allows is searched recursively.
            if (depth + 2 > sizeof(stack) / sizeof(stack[0])) {
                Search(node->children[near], p, best, found);
                if (offset < best)
                    Search(node->children[1 - near], p, best, found);
                continue;
            }
            stack[depth++] = {node->children[1 - near], offset};
            stack[depth++] = {node->children[near], 0};
        }
    }

    std::vector<Node> nodes; // the root first
    std::vector<Links> links;
    std::vector<Range> ranges; // per item, while building
    std::vector<Item*> leafItems;
    std::vector<Item> items;
};

namespace mh {

template <class MeshT>
using TriangleTree = KDTree<RegTriangle<MeshT>, 3>;

// A record per face (index order, deleted faces included) in a new tree of
// the given depth limit.
template <class MeshT>
std::shared_ptr<TriangleTree<MeshT>> MakeTriangleTree(const MeshT& mesh, int maxDepth);

} // namespace mh

namespace OpenMeshUtils {

// The tree depth for looking up pointCount points: 15 plus the logarithm
// of points per face (truncated), within 10 to 20; 10 without faces or
// points.
template <class MeshT>
int CalcLevelForPointCount(const MeshT& mesh, std::uint64_t pointCount);

} // namespace OpenMeshUtils
