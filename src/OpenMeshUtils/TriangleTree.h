#pragma once

// A k-d tree over the triangles of a mesh, built once so that the nearest
// triangle to a point is found quickly, and the exact point-to-triangle
// computation it answers with.

#include "OpenMeshAdapters/MeshTraits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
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

    bool IsOnLowerSide(int axis, double x) const;
    bool IsOnUpperSide(int axis, double x) const;
    void WidenBounds(std::array<double, 3>& min, std::array<double, 3>& max) const;

    OpenMesh::FaceHandle face;
    std::array<Point, 3> corners;
    const MeshT* mesh;
};

} // namespace mh

// A k-d tree over items with bounds, side tests and a distance (see
// mh::RegTriangle). The tree owns a copy of the items; a node at depth
// maxDepth is always a leaf.
template <class Item, int Dim>
class KDTree
{
public:
    using Point = typename Item::Point;
    using Bounds = std::array<double, Dim>;

    struct Node
    {
        // Filled only in a leaf.
        std::vector<Item*> items;
        // Lower and upper side of the split; either may be null.
        std::unique_ptr<Node> children[2];
        std::int32_t axis = 0;
        double split = 0;
        Bounds boxMin{};
        Bounds boxMax{};
    };

    explicit KDTree(int maxDepth_) : maxDepth(maxDepth_) {}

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
        root.reset();
        std::vector<Item*> all;
        all.reserve(items.size());
        for (Item& item : items)
            all.push_back(&item);
        const auto [min, max] = BoundsOf(all);
        root = BuildNode(0, all, min, max);
    }

    // Copies the nearest item into item; does nothing without a root.
    // Throws std::logic_error "itemPtr is not correctly set." when no item
    // yields a distance.
    void FindNearest(const Point& p, Item& item) const
    {
        if (!root)
            return;
        const auto [distance, best] = Search(root.get(), p);
        (void)distance;
        if (best == nullptr)
            throw std::logic_error("itemPtr is not correctly set.");
        item = *best;
    }

    const Node* Root() const { return root.get(); }
    const std::vector<Item>& Items() const { return items; }

    int maxDepth;

private:
    static std::pair<Bounds, Bounds> BoundsOf(const std::vector<Item*>& list)
    {
        Bounds min, max;
        min.fill(1e308);
        max.fill(-1e308);
        for (const Item* item : list)
            item->WidenBounds(min, max);
        return {min, max};
    }

    std::unique_ptr<Node> BuildNode(int depth, const std::vector<Item*>& list, const Bounds& min, const Bounds& max)
    {
        auto node = std::make_unique<Node>();
        node->boxMin = min;
        node->boxMax = max;
        if (list.size() < 3 || depth == maxDepth) {
            node->items = list;
            return node;
        }
        auto [lo, hi] = BoundsOf(list);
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
        node->axis = axis;
        node->split = split;
        std::vector<Item*> lower, upper;
        for (Item* item : list) {
            if (item->IsOnLowerSide(axis, split))
                lower.push_back(item);
            if (item->IsOnUpperSide(axis, split))
                upper.push_back(item);
        }
        if (!lower.empty()) {
            Bounds childMax = hi;
            childMax[axis] = split;
            node->children[0] = BuildNode(depth + 1, lower, lo, childMax);
        }
        if (!upper.empty()) {
            Bounds childMin = lo;
            childMin[axis] = split;
            node->children[1] = BuildNode(depth + 1, upper, childMin, hi);
        }
        return node;
    }

    // The best distance and item below node; ties keep the first found.
    static std::pair<double, const Item*> Search(const Node* node, const Point& p)
    {
        if (node == nullptr)
            return {1e308, nullptr};
        if (!node->items.empty()) {
            double best = 1e308;
            const Item* found = nullptr;
            for (const Item* item : node->items) {
                bool ok = false;
                const double d = item->Distance(p, &ok);
                if (ok && d < best) {
                    best = d;
                    found = item;
                }
            }
            return {best, found};
        }
        const double offset = node->split - p[node->axis];
        const int near = p[node->axis] > node->split ? 1 : 0;
        auto result = Search(node->children[near].get(), p);
        if (std::abs(offset) < result.first) {
            const auto other = Search(node->children[1 - near].get(), p);
            if (other.first < result.first)
                result = other;
        }
        return result;
    }

    std::unique_ptr<Node> root;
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
