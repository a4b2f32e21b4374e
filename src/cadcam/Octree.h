/*
 * Sorts values into a box's grid of 2^depth cubes per axis, so that those stored near a point or a
 * segment are found without scanning them all. Points and segments are first turned into integer
 * cubes, and ExpandCubes widens that list when a radius or tolerance asks for it. The bits of a
 * cube's coordinates then steer the walk from the root to a leaf, where insertion appends and a
 * query copies. Both walks must take the same path, so they share GetChildIndex and stop after
 * depth - 1 steps. Queries return whole leaves: the values are candidates whose real distance is
 * not tested here.
 */
#pragma once

#include "cadcam/G3dBoundingBox.h"
#include "cadcam/TPoint3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace cadcam {

// The integer address of one cube of an octree grid.
struct Cube
{
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::uint64_t z = 0;

    // Fieldwise equality, which both the scan and the hash set in RemoveRepeats rely on.
    friend bool operator==(const Cube&, const Cube&) = default;
};

using CubeList = std::vector<Cube>;

// Multiplying x and y by different odd constants keeps permuted coordinates apart: a plain xor
// would hash (1, 2, 0) and (2, 1, 0) alike.
struct CubeHash
{
    std::size_t operator()(const Cube& c) const
    {
        return std::hash<std::uint64_t>()((c.x * 0x9E3779B97F4A7C15ull) ^ (c.y * 0xC2B2AE3D27D4EB4Full) ^ c.z);
    }
};

// A sparse, fixed uniform grid of side x side x side cubes (side = 2^depth)
// whose occupied parts hang in a tree of nodes made on demand. Values are
// only added. The leaves sit one level above the cubes: a leaf collects the
// values of the 2 x 2 x 2 cubes that differ in bit 0 of their coordinates.
template <typename V>
class SimpleOctree
{
public:
    // One node owns up to eight subtrees; a null child means that nothing was ever stored below
    // it. Values can sit in a node of any level.
    class OctreeNode
    {
    public:
        OctreeNode* GetChild(unsigned index) const
        {
            CheckIndex(index);
            return children[index].get();
        }
        // Replacing an existing child destroys its whole subtree, so InsertAtLevel calls this only
        // after GetChild gave null.
        void SetChild(unsigned index, std::unique_ptr<OctreeNode> child)
        {
            CheckIndex(index);
            children[index] = std::move(child);
        }
        void AddValue(const V& value) { values.push_back(value); }
        const std::vector<V>& GetValues() const { return values; }

    private:
        static void CheckIndex(unsigned index)
        {
            if (index > 7)
                throw std::logic_error("Incorrect Node Index");
        }

        std::array<std::unique_ptr<OctreeNode>, 8> children;
        std::vector<V> values;
    };

    explicit SimpleOctree(std::uint64_t depth_) : root(std::make_unique<OctreeNode>()), depth(depth_)
    {
        // Depth 0 would leave no level to store at. The cap of 31 keeps side at 2^31 or less,
        // which a double holds exactly when cube sizes are computed.
        if (depth == 0 || depth > 31)
            throw std::logic_error("Cannot create Octree with Deep = 0  or Deep > 31 !!!");
        side = std::uint64_t(1) << depth;
    }
    virtual ~SimpleOctree() = default;
    SimpleOctree(const SimpleOctree&) = delete;
    SimpleOctree& operator=(const SimpleOctree&) = delete;

    std::uint64_t GetSide() const { return side; }
    std::uint64_t GetDepth() const { return depth; }

    // Level 0 reads the highest coordinate bit, later levels the lower ones; x, y and z supply
    // bits 0, 1 and 2 of the index. With depth 3, cube (5, 2, 1) takes child 1 at level 0 and
    // child 2 at level 1, which is its leaf. The level must be below depth, or the shift count
    // wraps.
    unsigned GetChildIndex(const Cube& cube, std::uint64_t level) const
    {
        const std::uint64_t bit = depth - 1 - level;
        return unsigned(((cube.x >> bit) & 1) | (((cube.y >> bit) & 1) << 1) | (((cube.z >> bit) & 1) << 2));
    }

    // The level counts the steps down from the root, so 0 stores in the root itself. CollectCube
    // and CollectCubes read just the nodes at level depth - 1 and do not see values put higher up.
    // A cube outside the grid gives false and creates no nodes.
    bool InsertAtLevel(const Cube& cube, std::uint64_t level, const V& value)
    {
        if (level >= depth)
            throw std::logic_error("Incorrect depth used");
        if (!IsInside(cube))
            return false;
        OctreeNode* node = root.get();
        for (std::uint64_t i = 0; i < level; ++i) {
            const unsigned index = GetChildIndex(cube, i);
            OctreeNode* child = node->GetChild(index);
            if (!child) {
                auto fresh = std::make_unique<OctreeNode>();
                // The raw pointer is taken before the move, since fresh is empty afterwards; the
                // parent owns the node from then on.
                child = fresh.get();
                node->SetChild(index, std::move(fresh));
            }
            node = child;
        }
        node->AddValue(value);
        return true;
    }

    bool Insert(const Cube& cube, const V& value) { return InsertAtLevel(cube, depth - 1, value); }

    // Appends to out without dropping repeats. A cube outside the grid or in a branch never
    // created adds nothing.
    void CollectCube(const Cube& cube, std::vector<V>& out) const
    {
        if (const OctreeNode* leaf = FindLeaf(cube))
            out.insert(out.end(), leaf->GetValues().begin(), leaf->GetValues().end());
    }

    // Cubes of one leaf are visited once, and repeated values are dropped
    // (first occurrence kept).
    void CollectCubes(const CubeList& cubes, std::vector<V>& out) const
    {
        std::vector<const OctreeNode*> seen;
        for (const Cube& cube : cubes) {
            const OctreeNode* leaf = FindLeaf(cube);
            if (!leaf || std::find(seen.begin(), seen.end(), leaf) != seen.end())
                continue;
            seen.push_back(leaf);
            out.insert(out.end(), leaf->GetValues().begin(), leaf->GetValues().end());
        }
        // This covers the whole of out, so repeats among values the caller had there before the
        // call go too.
        RemoveRepeats(out);
    }

    // Adds, around every cube of the list, the box of neighbours reaching
    // the given counts up and down per axis; a side that already has a
    // listed neighbour is not grown, since that neighbour grows it.
    void ExpandCubes(CubeList& cubes, std::uint64_t upX, std::uint64_t downX, std::uint64_t upY, std::uint64_t downY,
                     std::uint64_t upZ, std::uint64_t downZ) const
    {
        if (upX == 0 && downX == 0 && upY == 0 && downY == 0 && upZ == 0 && downZ == 0)
            return;
        // The count is fixed before the list grows, so cubes appended below are not expanded in
        // their turn. The marking compares each pair of listed cubes, a cost that rises with the
        // square of the list's length.
        const std::size_t count = cubes.size();
        // Per cube: neighbour below / above in x, y, z.
        std::vector<std::array<bool, 6>> marks(count, std::array<bool, 6>{});
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t j = i + 1; j < count; ++j) {
                const Cube& a = cubes[i];
                const Cube& b = cubes[j];
                // Marks both cubes of a pair that touch along one axis and agree on the other two.
                // For x = 3 in a and x = 4 in b, b gets slot 0 (neighbour below) and a gets slot 1
                // (neighbour above).
                const auto mark = [&](std::uint64_t ca, std::uint64_t cb, bool sameRest, int axis) {
                    if (!sameRest)
                        return;
                    if (cb == ca + 1) {
                        marks[j][2 * axis] = true;
                        marks[i][2 * axis + 1] = true;
                    } else if (ca == cb + 1) {
                        marks[i][2 * axis] = true;
                        marks[j][2 * axis + 1] = true;
                    }
                };
                mark(a.x, b.x, a.y == b.y && a.z == b.z, 0);
                mark(a.y, b.y, a.x == b.x && a.z == b.z, 1);
                mark(a.z, b.z, a.x == b.x && a.y == b.y, 2);
            }
        // Both ends are inclusive. The step down is capped at c so that the unsigned subtraction
        // cannot wrap, and the top stops at the last cube: with side 4, c = 1 and 3 either way the
        // range is 0 to 3.
        const auto range = [this](std::uint64_t c, std::uint64_t down, std::uint64_t up, bool below, bool above) {
            const std::uint64_t lo = below ? c : c - std::min(c, down);
            const std::uint64_t hi = above ? c : std::min(c + up, side - 1);
            return std::pair{lo, hi};
        };
        for (std::size_t i = 0; i < count; ++i) {
            // A copy, because push_back below may reallocate the list and leave a reference
            // dangling.
            const Cube c = cubes[i];
            const auto [x0, x1] = range(c.x, downX, upX, marks[i][0], marks[i][1]);
            const auto [y0, y1] = range(c.y, downY, upY, marks[i][2], marks[i][3]);
            const auto [z0, z1] = range(c.z, downZ, upZ, marks[i][4], marks[i][5]);
            for (std::uint64_t x = x0; x <= x1; ++x)
                for (std::uint64_t y = y0; y <= y1; ++y)
                    for (std::uint64_t z = z0; z <= z1; ++z)
                        cubes.push_back(Cube{x, y, z});
        }
        RemoveOutsideCubes(cubes);
        // Each box contains its own centre cube again, and neighbouring boxes overlap. The first
        // occurrence stays, so the cubes originally listed remain in front.
        RemoveDuplicateCubes(cubes);
    }

    void RemoveOutsideCubes(CubeList& cubes) const
    {
        std::erase_if(cubes, [this](const Cube& c) { return !IsInside(c); });
    }

    static void RemoveDuplicateCubes(CubeList& cubes) { RemoveRepeats<Cube, CubeHash>(cubes); }

protected:
    // Checking the upper bound is enough: an index of -1 read as unsigned is 2^64 - 1 and fails
    // the same test.
    bool IsInside(const Cube& c) const { return c.x < side && c.y < side && c.z < side; }

    // Later repeats go, the order stays. Short lists are scanned; long ones
    // (many values in the leaves of a long segment) go through a hash set.
    template <typename E, typename Hash = std::hash<E>>
    static void RemoveRepeats(std::vector<E>& list)
    {
        // The first kept entries are the distinct ones found so far. As kept never passes i, the
        // list is compacted in place without overwriting an entry still to be read.
        std::size_t kept = 0;
        if (list.size() <= 32) {
            for (std::size_t i = 0; i < list.size(); ++i)
                if (std::find(list.begin(), list.begin() + std::ptrdiff_t(kept), list[i])
                    == list.begin() + std::ptrdiff_t(kept))
                    list[kept++] = list[i];
        } else {
            std::unordered_set<E, Hash> seen;
            seen.reserve(list.size());
            for (std::size_t i = 0; i < list.size(); ++i)
                if (seen.insert(list[i]).second)
                    list[kept++] = list[i];
        }
        list.resize(kept);
    }

private:
    // Takes the same depth - 1 steps as Insert, and gives null outside the grid or where the
    // branch ends early. With depth 1 the root is the leaf.
    const OctreeNode* FindLeaf(const Cube& cube) const
    {
        if (!IsInside(cube))
            return nullptr;
        const OctreeNode* node = root.get();
        for (std::uint64_t i = 0; i + 1 < depth && node; ++i)
            node = node->GetChild(GetChildIndex(cube, i));
        return node;
    }

    std::unique_ptr<OctreeNode> root;
    std::uint64_t depth;
    std::uint64_t side = 0;
};

// The grid laid over an axis-aligned box; values are stored at points.
template <typename C, typename V>
class Point3dOctree : public SimpleOctree<V>
{
public:
    using Point = TPoint3d<double>;

    Point3dOctree(const G3dBoundingBox<double>& box, std::uint64_t depth)
        : SimpleOctree<V>(depth), maxCorner(box.GetMax()), minCorner(box.GetMin())
    {
        const double side = double(this->GetSide());
        cubeSize = Point((maxCorner.GetX() - minCorner.GetX()) / side, (maxCorner.GetY() - minCorner.GetY()) / side,
                         (maxCorner.GetZ() - minCorner.GetZ()) / side);
        // Index divides by these sizes, so a box that is flat on an axis is refused.
        if (cubeSize.GetX() == 0 || cubeSize.GetY() == 0 || cubeSize.GetZ() == 0)
            throw std::logic_error("Cannot create octree with zero dimension");
    }

    // A point below the minimum by a whole cube or more gets an index
    // outside the grid; points on the max faces belong to the last cubes.
    Cube GetCube(const Point& p) const
    {
        const std::uint64_t side = this->GetSide();
        // With minimum 0, cube size 2 and side 4, both x = 8 and x = 9.5 give index 4 and move to
        // cube 3, while x = 10 gives 5 and stays outside. At the low end x = -1 truncates to 0,
        // and x = -2 becomes -1, which wraps.
        const auto clamp = [side](std::uint64_t c) { return c == side ? side - 1 : c; };
        return Cube{clamp(Index(p, 0)), clamp(Index(p, 1)), clamp(Index(p, 2))};
    }

    bool InsertPoint(const Point& p, const V& value) { return this->Insert(GetCube(p), value); }

    CubeList GetCubesAround(const Point& p, double radius) const
    {
        // This cube may lie outside the grid, and it is returned unfiltered if nothing is
        // expanded; CollectCubes then finds no leaf for it.
        CubeList cubes{GetCube(p)};
        if (radius != 0) {
            const auto n = [radius](double size) { return std::uint64_t(radius / size); };
            const std::uint64_t nx = n(cubeSize.GetX()), ny = n(cubeSize.GetY()), nz = n(cubeSize.GetZ());
            this->ExpandCubes(cubes, nx, nx, ny, ny, nz, nz);
        }
        return cubes;
    }

    // Radius 0: the values of the point's leaf as stored, repeats included.
    void Query(const Point& p, std::vector<V>& out, double radius) const
    {
        if (radius != 0)
            this->CollectCubes(GetCubesAround(p, radius), out);
        else
            this->CollectCube(GetCube(p), out);
    }

    double GetMinX() const { return minCorner.GetX(); }
    double GetMinY() const { return minCorner.GetY(); }
    double GetMinZ() const { return minCorner.GetZ(); }
    double GetCubeSizeX() const { return cubeSize.GetX(); }
    double GetCubeSizeY() const { return cubeSize.GetY(); }
    double GetCubeSizeZ() const { return cubeSize.GetZ(); }

protected:
    // The unclamped cube index on one axis: truncated toward zero as a
    // signed integer, then read as unsigned.
    std::uint64_t Index(const Point& p, std::size_t axis) const
    {
        // The signed step is needed because converting a negative double straight to an unsigned
        // type is undefined.
        return std::uint64_t(std::int64_t((p[axis] - minCorner[axis]) / cubeSize[axis]));
    }

    Point maxCorner;
    Point minCorner;
    Point cubeSize;
};

// Values stored along segments; queries find the values stored near one.
template <typename C, typename V>
class Line3dOctree : public Point3dOctree<C, V>
{
public:
    using Point = TPoint3d<double>;
    using Point3dOctree<C, V>::Point3dOctree;

    // The cubes that segment ab touches, widened by the tolerance.
    void GetSegmentCubes(const Point& a, const Point& b, CubeList& cubes, double tolerance) const
    {
        cubes.clear();
        const std::uint64_t side = this->GetSide();
        const Point d = b - a;
        std::uint64_t begin[3], end[3];
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint64_t ia = this->Index(a, k), ib = this->Index(b, k);
            // The planes between the two ends start one above the lower index. From x = 1 to x = 5
            // with minimum 0, cube size 2 and side 4, the indices are 0 and 2, so planes 1 and 2
            // (x = 2 and x = 4) are tried.
            begin[k] = std::min(ia, ib) + 1;
            end[k] = std::min(std::max(ia, ib), side - 1);
            begin[k] = std::min(begin[k], side - 1);
        }
        // Where the segment crosses the grid planes, x planes first.
        std::vector<Point> crossings;
        for (std::size_t k = 0; k < 3; ++k) {
            // A segment parallel to these planes crosses none of them, and d[k] is the divisor
            // below.
            if (d[k] == 0)
                continue;
            for (std::uint64_t i = begin[k]; i <= end[k]; ++i) {
                const double plane = double(i) * this->cubeSize[k] + this->minCorner[k];
                const double s = (plane - a[k]) / d[k];
                // The small slack keeps a crossing at an end of the segment that rounding pushed
                // just past 0 or 1.
                if (s < -1e-12 || s > 1 + 1e-12)
                    continue;
                Point p(a.GetX() + s * d.GetX(), a.GetY() + s * d.GetY(), a.GetZ() + s * d.GetZ());
                // Undoes the rounding of the interpolation, so that the test for lying on a plane
                // holds on this axis.
                p[k] = plane;
                crossings.push_back(p);
            }
        }
        // A crossing on a grid plane belongs to the cubes on both sides.
        CubeList local;
        for (const Point& p : crossings) {
            std::uint64_t c[3];
            // The nudge makes a point on a plane truncate to the upper of its two cubes; the loop
            // below then adds the lower one.
            for (std::size_t k = 0; k < 3; ++k)
                c[k] = std::uint64_t(std::int64_t((p[k] + 1e-12 - this->minCorner[k]) / this->cubeSize[k]));
            local.assign(1, Cube{c[0], c[1], c[2]});
            for (std::size_t k = 0; k < 3; ++k) {
                if (!(std::fabs(double(c[k]) * this->cubeSize[k] + this->minCorner[k] - p[k]) <= 1e-12))
                    continue;
                // The list doubles for each axis on a plane, giving 2, 4 or 8 cubes for a face, an
                // edge or a corner. At x = 4 with minimum 0 and cube size 2, c is 2 and cube 1 is
                // added. Below cube 0 the subtraction wraps, and RemoveOutsideCubes drops the
                // result.
                const std::size_t n = local.size();
                for (std::size_t j = 0; j < n; ++j) {
                    Cube lower = local[j];
                    (k == 0 ? lower.x : k == 1 ? lower.y : lower.z) -= 1;
                    local.push_back(lower);
                }
            }
            cubes.insert(cubes.end(), local.begin(), local.end());
        }
        // A segment within one cube crosses no plane, and this entry is then the only one.
        cubes.push_back(Cube{end[0], end[1], end[2]});
        this->RemoveOutsideCubes(cubes);
        this->RemoveDuplicateCubes(cubes);
        if (tolerance == 0 || cubes.empty())
            return;

        std::uint64_t up[3], down[3];
        for (std::size_t k = 0; k < 3; ++k) {
            const double size = this->cubeSize[k];
            // Adding 1 before truncating makes even a small tolerance reach one neighbour: 0.5
            // over size 2 gives 1. The cap at side bounds the value before it is converted to an
            // integer.
            up[k] = down[k] = std::uint64_t(std::min(tolerance / size + 1, double(side)));
            const std::uint64_t first = Coordinate(cubes.front(), k);
            const bool oneSlab = std::all_of(cubes.begin(), cubes.end(),
                                             [&](const Cube& c) { return Coordinate(c, k) == first; });
            // If all cubes share one layer on this axis, a side is left alone when the segment
            // stays further from that face than the tolerance. Layer 1 of size 2 spans 2 to 4: a
            // segment between 2.8 and 3.0 with tolerance 0.5 has gaps of 0.8 and 1.0, so neither
            // side grows.
            if (oneSlab && tolerance < size) {
                const double ra = a[k] - this->minCorner[k], rb = b[k] - this->minCorner[k];
                const double lo = std::min(ra, rb), hi = std::max(ra, rb);
                if (tolerance < lo - size * double(first))
                    down[k] = 0;
                if (tolerance < size * double(first + 1) - hi)
                    up[k] = 0;
            }
        }
        this->ExpandCubes(cubes, up[0], down[0], up[1], down[1], up[2], down[2]);
    }

    // The value is stored once per cube, so a leaf holding several of these cubes gets it several
    // times. CollectCubes removes such repeats on the way out.
    void InsertSegment(const Point& a, const Point& b, const V& value, double tolerance)
    {
        CubeList cubes;
        GetSegmentCubes(a, b, cubes, tolerance);
        for (const Cube& c : cubes)
            this->Insert(c, value);
    }

    // Appends the values of each leaf reached by the widened segment, without repeats.
    void QuerySegment(const Point& a, const Point& b, std::vector<V>& out, double tolerance) const
    {
        CubeList cubes;
        GetSegmentCubes(a, b, cubes, tolerance);
        this->CollectCubes(cubes, out);
    }

private:
    static std::uint64_t Coordinate(const Cube& c, std::size_t k) { return k == 0 ? c.x : k == 1 ? c.y : c.z; }
};

// Keeps including files from instantiating these three themselves; Octree.cpp does it once. Other
// value types are instantiated where used and need equality, std::hash and a default constructor
// for RemoveRepeats.
extern template class SimpleOctree<std::uint64_t>;
extern template class Point3dOctree<double, std::uint64_t>;
extern template class Line3dOctree<double, std::uint64_t>;

} // namespace cadcam
