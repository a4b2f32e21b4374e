#include "cadcam/DistCalcPolyLineOpt.h"

#include "cadcam/MinSquaredDistance.h"
#include "cadcam/SegmentProjection.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <limits>
#include <stdexcept>
#include <utility>

namespace cadcam {

namespace {

using OptBox = G3dBoundingBox<double>;

constexpr std::uint64_t ignoreMark = std::numeric_limits<std::uint64_t>::max();
constexpr int treeDepth = 8;
constexpr std::size_t kOptLeafSize = 5;
constexpr std::int32_t noChild = -1;
// The single-precision value of 1e-6, kept as the grid has always used it.
constexpr double inflation = 9.999999974752427e-7;

int Outcode(const Point3d& p, const OptBox& box)
{
    int code = 0;
    if (p.GetX() < box.GetMinX())
        code |= 1;
    else if (p.GetX() >= box.GetMaxX())
        code |= 2;
    if (p.GetY() < box.GetMinY())
        code |= 4;
    else if (p.GetY() >= box.GetMaxY())
        code |= 8;
    if (p.GetZ() < box.GetMinZ())
        code |= 16;
    else if (p.GetZ() >= box.GetMaxZ())
        code |= 32;
    return code;
}

bool InHalfOpen(double v, double lo, double hi)
{
    return lo <= v && v < hi;
}

// Whether the box of a segment with ends p and q overlaps the half-open box
// on one axis. Where it does not, both ends lie on one side and the segment
// test fails as well, so this only saves work.
bool MayMeet(double p, double q, double lo, double hi)
{
    return std::max(p, q) >= lo && std::min(p, q) < hi;
}

OptBox OctantBox(const OptBox& box, int octant)
{
    const Point3d center = (box.GetMin() + box.GetMax()) * 0.5;
    const auto half = [](double lo, double mid, double hi, bool upper) {
        return upper ? std::pair(mid, hi) : std::pair(lo, mid);
    };
    const auto [x0, x1] = half(box.GetMinX(), center.GetX(), box.GetMaxX(), octant & 1);
    const auto [y0, y1] = half(box.GetMinY(), center.GetY(), box.GetMaxY(), octant & 2);
    const auto [z0, z1] = half(box.GetMinZ(), center.GetZ(), box.GetMaxZ(), octant & 4);
    return OptBox::FromPoints(Point3d(x0, y0, z0), Point3d(x1, y1, z1));
}

inline double BoxDistance2(const Point3d& p, const OptBox& box)
{
    const auto axis = [](double v, double lo, double hi) {
        if (v <= lo)
            return lo - v;
        if (v >= hi)
            return v - hi;
        return 0.0;
    };
    const double dx = axis(p.GetX(), box.GetMinX(), box.GetMaxX());
    const double dy = axis(p.GetY(), box.GetMinY(), box.GetMaxY());
    const double dz = axis(p.GetZ(), box.GetMinZ(), box.GetMaxZ());
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

bool SegmentIntersectsBox(const Point3d& p, const Point3d& q, const OptBox& box)
{
    const int cp = Outcode(p, box), cq = Outcode(q, box);
    if (cp == 0 || cq == 0)
        return true;
    if (cp & cq)
        return false;
    const int f = cp ^ cq;
    const Point3d d = q - p;
    // Against each plane that the segment crosses: x, then y, then z, the
    // lower plane before the upper one, each hit checked on the other two
    // axes in order. Ends beyond opposite faces of an axis cross both of its
    // planes, and the segment may enter through either.
    for (int axis = 0; axis < 3; ++axis) {
        const int lowBit = 1 << (2 * axis), highBit = lowBit << 1;
        if (!(f & (lowBit | highBit)))
            continue;
        const Point3d s = d / d[axis];
        const int u = axis == 0 ? 1 : 0, v = axis == 2 ? 1 : 2;
        for (const int bit : {lowBit, highBit}) {
            if (!(f & bit))
                continue;
            const double plane = bit == lowBit ? box.GetMin()[axis] : box.GetMax()[axis];
            const Point3d hit = p + s * (plane - p[axis]);
            if (InHalfOpen(hit[u], box.GetMin()[u], box.GetMax()[u])
                && InHalfOpen(hit[v], box.GetMin()[v], box.GetMax()[v]))
                return true;
        }
    }
    return false;
}

double PointBoxSquaredDistance(const Point3d& p, const OptBox& box)
{
    return BoxDistance2(p, box);
}

std::shared_ptr<DistCalcPolyLineOpt::PolylineOctree>
DistCalcPolyLineOpt::PolylineOctree::Build(const std::vector<Line>& lines, const OptBox& box,
                                           std::vector<std::uint64_t> indices, int depth, std::size_t leafSize)
{
    if (indices.empty())
        return nullptr;
    auto node = std::make_shared<PolylineOctree>();
    node->box = box;
    node->lines = &lines;
    node->firstIndex = indices.front();
    node->endIndex = indices.back() + 1;
    if (depth != 0 && indices.size() > leafSize) {
        node->children.reserve(8);
        for (int octant = 0; octant < 8; ++octant) {
            const OptBox sub = OctantBox(box, octant);
            std::vector<std::uint64_t> inside;
            for (std::uint64_t s : indices)
                if (SegmentIntersectsBox(lines[s].GetStartPoint(), lines[s].GetEndPoint(), sub))
                    inside.push_back(s);
            node->children.push_back(Build(lines, sub, std::move(inside), depth - 1, leafSize));
        }
    } else {
        node->indices = std::move(indices);
    }
    return node;
}

DistCalcPolyLineOpt::DistCalcPolyLineOpt(const G3dPolyLine<double>& polyline)
{
    AddPolyLine(polyline);
    Init();
}

void DistCalcPolyLineOpt::CheckInitDone() const
{
    if (!initDone)
        throw std::logic_error("initDone");
}

void DistCalcPolyLineOpt::CheckNotInitDone() const
{
    if (initDone)
        throw std::logic_error("!initDone");
}

void DistCalcPolyLineOpt::CheckIndex(std::uint64_t index) const
{
    if (index >= lines.size())
        throw std::out_of_range("segment index out of range");
}

void DistCalcPolyLineOpt::AddPolyLine(const G3dPolyLine<double>& polyline)
{
    CheckNotInitDone();
    box.Merge(polyline.GetBoundingBox());
    const auto& points = polyline.GetPoints();
    lines.reserve(lines.size() + points.size());
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        lines.emplace_back(points[i], points[i + 1]);
}

void DistCalcPolyLineOpt::AddLine(const Line& line)
{
    CheckNotInitDone();
    box.Merge(line.GetBoundingBox());
    lines.push_back(line);
}

struct DistCalcPolyLineOpt::Index
{
    // Boxes rounded outwards to single precision: lower bounds that pass
    // over most of what a query need not look at.
    struct Bounds
    {
        float lo[3];
        float hi[3];
    };
    // The octant boxes are not stored: a child's box follows from its
    // parent's. The bounds hold the whole segments listed below the node.
    struct Node
    {
        Bounds bounds;
        // An inner node's first child, the others following in octant
        // order; a leaf's first entry.
        std::uint32_t first = 0;
        std::uint16_t count = 0;
        std::uint8_t childMask = 0;
    };
    struct Entry
    {
        Bounds bounds;
        std::uint32_t segment;
    };

    std::vector<Node> nodes;
    std::vector<Entry> entries;
    std::vector<std::int32_t> cellRoots;
    // The segments' end points in index order.
    std::vector<std::array<Point3d, 2>> ends;
    // Bounds are widened by this much before they bound a query, so that
    // rounding in the foot point never lets them cut off a nearer segment.
    double boxSlack = 0;

    // A second hierarchy, for the nearest distance alone: the segments in
    // the order of their midpoints along a Morton curve, so that neighbours
    // in space are neighbours in memory, eight to a leaf and eight nodes to
    // a parent. Each segment is in it once, where the octree lists a long
    // segment in every leaf it crosses.
    static constexpr std::uint32_t fanOut = 8;
    // The bounds of eight nodes or segments side by side, per axis, for
    // measuring them at once.
    struct alignas(64) Group
    {
        float lo[3][fanOut];
        float hi[3][fanOut];
    };
    std::vector<std::uint32_t> sorted;
    std::vector<std::array<Point3d, 2>> sortedEnds;
    // Group g holds the segments of leaf g, sorted[8g] on.
    std::vector<Group> segmentGroups;
    std::vector<std::uint32_t> leafSizes;
    struct Capsule
    {
        Point3d a, b;
        double radius = 0;
    };
    std::vector<Capsule> capsules;
    // Level 0 holds the leaves' bounds, group g leaves 8g to 8g + 7; the
    // children of node i of level k + 1 are group i of level k. The last
    // level is one group.
    std::vector<std::vector<Group>> levels;
    std::vector<std::uint32_t> levelSizes;

    class Builder;
    void BuildLevels(const OptBox& box);
};

namespace {

using IndexList = std::vector<std::uint32_t>;

// The next float towards minus or plus infinity from a finite f.
float NextFloat(float f, bool up)
{
    if (f == 0)
        return up ? std::numeric_limits<float>::denorm_min() : -std::numeric_limits<float>::denorm_min();
    const auto bits = std::bit_cast<std::uint32_t>(f);
    return std::bit_cast<float>((f > 0) == up ? bits + 1 : bits - 1);
}

// The largest float not above v; beyond the float range the largest finite
// one, which still is not above v.
float Below(double v)
{
    const float f = static_cast<float>(v);
    if (!(static_cast<double>(f) > v))
        return f;
    return std::isfinite(f) ? NextFloat(f, false) : std::numeric_limits<float>::max();
}

float Above(double v)
{
    const float f = static_cast<float>(v);
    if (!(static_cast<double>(f) < v))
        return f;
    return std::isfinite(f) ? NextFloat(f, true) : -std::numeric_limits<float>::max();
}

} // namespace

// Builds the trees of the grid cells in the same shape as
// PolylineOctree::Build, straight into flat arrays.
class DistCalcPolyLineOpt::Index::Builder
{
public:
    Builder(const std::vector<G3dLine<double>>& lines_, Index& index_)
        : lines(lines_), index(index_), octants(treeDepth + 1)
    {
        segmentBounds.reserve(index.ends.size());
        for (const auto& [p, q] : index.ends)
            segmentBounds.push_back(Of(p, q));
    }

    std::int32_t Root(const OptBox& box, const IndexList& indices)
    {
        if (indices.empty())
            return noChild;
        const auto at = static_cast<std::int32_t>(index.nodes.size());
        index.nodes.emplace_back();
        Fill(at, box, indices, treeDepth);
        return at;
    }

    static Bounds Of(const Point3d& p, const Point3d& q)
    {
        return {{Below(std::min(p.GetX(), q.GetX())), Below(std::min(p.GetY(), q.GetY())), Below(std::min(p.GetZ(), q.GetZ()))},
                {Above(std::max(p.GetX(), q.GetX())), Above(std::max(p.GetY(), q.GetY())), Above(std::max(p.GetZ(), q.GetZ()))}};
    }

private:
    static void Grow(Bounds& bounds, const Bounds& more)
    {
        for (int a = 0; a < 3; ++a) {
            bounds.lo[a] = std::min(bounds.lo[a], more.lo[a]);
            bounds.hi[a] = std::max(bounds.hi[a], more.hi[a]);
        }
    }

    // Gives the node its bounds, from its entries or its children's.
    void Fill(std::int32_t at, const OptBox& box, const IndexList& indices, int depth)
    {
        if (depth == 0 || indices.size() <= kOptLeafSize) {
            if (indices.size() > std::numeric_limits<std::uint16_t>::max())
                throw std::length_error("too many segments in one place");
            Bounds bounds = segmentBounds[indices.front()];
            index.nodes[at].first = static_cast<std::uint32_t>(index.entries.size());
            index.nodes[at].count = static_cast<std::uint16_t>(indices.size());
            for (std::uint32_t s : indices) {
                Grow(bounds, segmentBounds[s]);
                index.entries.push_back({segmentBounds[s], s});
            }
            index.nodes[at].bounds = bounds;
            return;
        }
        std::array<IndexList, 8>& parts = octants[depth];
        std::array<OptBox, 8> boxes;
        for (int o = 0; o < 8; ++o) {
            parts[o].clear();
            boxes[o] = OctantBox(box, o);
        }
        const double cx = boxes[7].GetMinX(), cy = boxes[7].GetMinY(), cz = boxes[7].GetMinZ();
        for (std::uint32_t s : indices) {
            const Point3d& p = lines[s].GetStartPoint();
            const Point3d& q = lines[s].GetEndPoint();
            // The octants in the lower and upper halves of each axis.
            const unsigned x = (MayMeet(p.GetX(), q.GetX(), box.GetMinX(), cx) ? 0x55u : 0u)
                               | (MayMeet(p.GetX(), q.GetX(), cx, box.GetMaxX()) ? 0xaau : 0u);
            const unsigned y = (MayMeet(p.GetY(), q.GetY(), box.GetMinY(), cy) ? 0x33u : 0u)
                               | (MayMeet(p.GetY(), q.GetY(), cy, box.GetMaxY()) ? 0xccu : 0u);
            const unsigned z = (MayMeet(p.GetZ(), q.GetZ(), box.GetMinZ(), cz) ? 0x0fu : 0u)
                               | (MayMeet(p.GetZ(), q.GetZ(), cz, box.GetMaxZ()) ? 0xf0u : 0u);
            for (unsigned candidates = x & y & z; candidates; candidates &= candidates - 1) {
                const int o = __builtin_ctz(candidates);
                if (SegmentIntersectsBox(p, q, boxes[o]))
                    parts[o].push_back(s);
            }
        }
        std::uint32_t mask = 0;
        for (int o = 0; o < 8; ++o)
            if (!parts[o].empty())
                mask |= 1u << o;
        if (index.nodes.size() + std::popcount(mask) > std::size_t(std::numeric_limits<std::int32_t>::max()))
            throw std::length_error("too many octree nodes");
        const auto firstChild = static_cast<std::int32_t>(index.nodes.size());
        index.nodes[at].first = static_cast<std::uint32_t>(firstChild);
        index.nodes[at].childMask = static_cast<std::uint8_t>(mask);
        index.nodes.resize(index.nodes.size() + std::popcount(mask));
        std::int32_t child = firstChild;
        // The children fill the lists of the levels below only.
        for (int o = 0; o < 8; ++o)
            if (mask & (1u << o))
                Fill(child++, boxes[o], parts[o], depth - 1);
        Bounds bounds = index.nodes[firstChild].bounds;
        for (std::int32_t c = firstChild + 1; c < child; ++c)
            Grow(bounds, index.nodes[c].bounds);
        index.nodes[at].bounds = bounds;
    }

    const std::vector<G3dLine<double>>& lines;
    Index& index;
    std::vector<std::array<IndexList, 8>> octants;
    std::vector<Bounds> segmentBounds;
};

namespace {

// The bits of v spread to every third place.
std::uint64_t Spread(std::uint64_t v)
{
    v &= 0x1fffff;
    v = (v | v << 32) & 0x1f00000000ffffull;
    v = (v | v << 16) & 0x1f0000ff0000ffull;
    v = (v | v << 8) & 0x100f00f00f00f00full;
    v = (v | v << 4) & 0x10c30c30c30c30c3ull;
    v = (v | v << 2) & 0x1249249249249249ull;
    return v;
}

} // namespace

void DistCalcPolyLineOpt::Index::BuildLevels(const OptBox& box)
{
    const std::size_t n = ends.size();
    const auto groupsOf = [](std::size_t count) { return (count + fanOut - 1) / fanOut; };
    const std::size_t leaves = groupsOf(n);
    // Leaf c holds segments 8c to 8c + 7: along a polyline, one short piece
    // of it. The leaves are ordered by their boxes' centres.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keys(leaves);
    const double scale = double((1 << 21) - 1) / std::max({box.GetSizeX(), box.GetSizeY(), box.GetSizeZ()});
    for (std::uint32_t c = 0; c < leaves; ++c) {
        Point3d lo = ends[c * fanOut][0], hi = lo;
        for (std::size_t s = c * fanOut; s < std::min<std::size_t>(n, (c + 1) * fanOut); ++s)
            for (const Point3d& p : ends[s])
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], p[a]);
                    hi[a] = std::max(hi[a], p[a]);
                }
        std::uint64_t code = 0;
        for (int a = 0; a < 3; ++a) {
            const double cell =
                std::clamp(((lo[a] + hi[a]) * 0.5 - box.GetMin()[a]) * scale, 0.0, double((1 << 21) - 1));
            code |= Spread(static_cast<std::uint64_t>(cell)) << a;
        }
        keys[c] = {code, c};
    }
    std::sort(keys.begin(), keys.end());
    sorted.assign(leaves * fanOut, 0);
    sortedEnds.assign(leaves * fanOut, {});
    segmentGroups.assign(leaves, Group{});
    leafSizes.assign(leaves, 0);
    capsules.assign(leaves, {});
    for (std::size_t g = 0; g < leaves; ++g) {
        const std::uint32_t first = keys[g].second * fanOut;
        const auto size = static_cast<std::uint32_t>(std::min<std::size_t>(fanOut, n - first));
        leafSizes[g] = size;
        for (std::uint32_t k = 0; k < size; ++k) {
            const std::uint32_t s = first + k;
            sorted[g * fanOut + k] = s;
            sortedEnds[g * fanOut + k] = ends[s];
            const Bounds bounds = Builder::Of(ends[s][0], ends[s][1]);
            for (int a = 0; a < 3; ++a) {
                segmentGroups[g].lo[a][k] = bounds.lo[a];
                segmentGroups[g].hi[a][k] = bounds.hi[a];
            }
        }
        // The capsule round the chord from the piece's first point to its
        // last that holds every end point, and so every segment; widened
        // for the rounding of the distances measured against it.
        Capsule& capsule = capsules[g];
        capsule.a = ends[first][0];
        capsule.b = ends[first + size - 1][1];
        double widest = 0;
        for (std::uint32_t k = 0; k < size; ++k)
            for (const Point3d& p : ends[first + k]) {
                double t;
                Point3d foot;
                widest = std::max(widest, ProjectOnSegment(p, capsule.a, capsule.b, t, foot));
            }
        capsule.radius = std::sqrt(widest) * (1 + 1e-9) + 4 * boxSlack;
    }
    // Each group of the level below becomes one node of the next.
    const auto above = [&](const std::vector<Group>& below, const auto& valid) {
        std::vector<Group> nodes(groupsOf(below.size()));
        for (std::size_t i = 0; i < below.size(); ++i) {
            Group& to = nodes[i / fanOut];
            for (int a = 0; a < 3; ++a) {
                to.lo[a][i % fanOut] = *std::min_element(below[i].lo[a], below[i].lo[a] + valid(i));
                to.hi[a][i % fanOut] = *std::max_element(below[i].hi[a], below[i].hi[a] + valid(i));
            }
        }
        return nodes;
    };
    levels.clear();
    levelSizes.clear();
    if (n == 0)
        return;
    levels.push_back(above(segmentGroups, [this](std::size_t i) { return leafSizes[i]; }));
    levelSizes.push_back(static_cast<std::uint32_t>(leaves));
    while (levels.back().size() > 1) {
        const std::size_t count = levelSizes.back();
        std::vector<Group> next = above(levels.back(), [count](std::size_t i) {
            return std::min<std::size_t>(fanOut, count - i * fanOut);
        });
        levelSizes.push_back(static_cast<std::uint32_t>(levels.back().size()));
        levels.push_back(std::move(next));
    }
}

void DistCalcPolyLineOpt::Init()
{
    if (initDone)
        return;
    OptBox grid = box;
    if (!grid.IsInitialized())
        for (const Line& line : lines) {
            grid.Enlarge(line.GetStartPoint());
            grid.Enlarge(line.GetEndPoint());
        }
    // Throws for a calculator without anything added; it then stays
    // collecting.
    grid.Inflate(inflation);
    if (lines.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many segments");
    box = grid;
    cellSize = std::max({box.GetSizeX(), box.GetSizeY(), box.GetSizeZ()}) / 3;
    const auto count = [this](double size) { return std::min(static_cast<int>(std::ceil(size / cellSize)), 3); };
    nx = std::max(count(box.GetSizeX()), 1);
    ny = std::max(count(box.GetSizeY()), 1);
    nz = std::max(count(box.GetSizeZ()), 1);
    cellBoxes.clear();
    const Point3d& m = box.GetMin();
    for (int iz = 0; iz < nz; ++iz)
        for (int iy = 0; iy < ny; ++iy)
            for (int ix = 0; ix < nx; ++ix) {
                const Point3d lo(m.GetX() + ix * cellSize, m.GetY() + iy * cellSize, m.GetZ() + iz * cellSize);
                const Point3d hi(m.GetX() + (ix + 1) * cellSize, m.GetY() + (iy + 1) * cellSize,
                               m.GetZ() + (iz + 1) * cellSize);
                cellBoxes.push_back(OptBox::FromPoints(lo, hi));
            }
    // Every segment goes to the cells it meets, in ascending order per cell;
    // only the cells its box overlaps are tested.
    std::vector<std::vector<std::uint32_t>> inside(cellBoxes.size());
    const int sizes[3] = {nx, ny, nz};
    for (std::uint32_t s = 0; s < lines.size(); ++s) {
        const Point3d& p = lines[s].GetStartPoint();
        const Point3d& q = lines[s].GetEndPoint();
        int from[3], to[3];
        for (int a = 0; a < 3; ++a) {
            from[a] = sizes[a];
            to[a] = -1;
            for (int i = 0; i < sizes[a]; ++i) {
                const OptBox& cell = cellBoxes[a == 0 ? i : a == 1 ? std::size_t(nx) * i : std::size_t(nx) * ny * i];
                if (MayMeet(p[a], q[a], cell.GetMin()[a], cell.GetMax()[a])) {
                    from[a] = std::min(from[a], i);
                    to[a] = i;
                }
            }
        }
        for (int iz = from[2]; iz <= to[2]; ++iz)
            for (int iy = from[1]; iy <= to[1]; ++iy)
                for (int ix = from[0]; ix <= to[0]; ++ix) {
                    const std::size_t c = std::size_t(nx) * (ny * iz + iy) + ix;
                    if (SegmentIntersectsBox(p, q, cellBoxes[c]))
                        inside[c].push_back(s);
                }
    }
    auto built = std::make_shared<Index>();
    built->ends.reserve(lines.size());
    for (const Line& line : lines)
        built->ends.push_back({line.GetStartPoint(), line.GetEndPoint()});
    Index::Builder builder(lines, *built);
    for (std::size_t c = 0; c < cellBoxes.size(); ++c)
        built->cellRoots.push_back(builder.Root(cellBoxes[c], inside[c]));
    const double extent = std::max({std::abs(box.GetMinX()), std::abs(box.GetMinY()), std::abs(box.GetMinZ()),
                                    std::abs(box.GetMaxX()), std::abs(box.GetMaxY()), std::abs(box.GetMaxZ())});
    built->boxSlack = 1e-9 * (1 + extent);
    built->BuildLevels(box);
    trees = std::move(built);
    initDone = true;
}

void DistCalcPolyLineOpt::SetMaxDistance(double distance)
{
    query.limit = true;
    query.maxDistance = distance;
}

void DistCalcPolyLineOpt::GrowStamps()
{
    if (query.stamps.size() < lines.size())
        query.stamps.resize(lines.size(), 0);
}

namespace {

// The octants in visiting order: the point's own first, then those
// differing in one axis, then two, then the opposite one.
constexpr int visitOrder[8] = {0, 1, 2, 4, 3, 6, 5, 7};

// For a child mask: how many children come before each octant.
constexpr std::array<std::array<std::uint8_t, 8>, 256> childRanks = [] {
    std::array<std::array<std::uint8_t, 8>, 256> ranks{};
    for (int mask = 0; mask < 256; ++mask)
        for (int octant = 0, n = 0; octant < 8; ++octant) {
            ranks[mask][octant] = static_cast<std::uint8_t>(n);
            n += (mask >> octant) & 1;
        }
    return ranks;
}();

// For the octant code k of a point and a child mask: the children present,
// as bits in visiting order.
constexpr std::array<std::array<std::uint8_t, 256>, 8> childrenInOrder = [] {
    std::array<std::array<std::uint8_t, 256>, 8> table{};
    for (int k = 0; k < 8; ++k)
        for (int mask = 0; mask < 256; ++mask) {
            int bits = 0;
            for (int j = 0; j < 8; ++j)
                if ((mask >> (visitOrder[j] ^ k)) & 1)
                    bits |= 1 << j;
            table[k][mask] = static_cast<std::uint8_t>(bits);
        }
    return table;
}();

// An octree box as plain bounds; halving it gives exactly the boxes that
// OctantBox gives.
struct Cell
{
    double lo[3];
    double hi[3];
};

} // namespace

// The state of one query: the best squared distance so far and its segment.
struct DistCalcPolyLineOpt::Search
{
    const Point3d& q;
    const Index& trees;
    const std::vector<std::uint64_t>& stamps;
    bool skipIgnored;
    bool foundSomething;
    double best;
    bool accepted = false;
    std::uint64_t& index;
    // What bounds must stay below for their contents to count.
    double cut = best * (1 + 1e-12);
    // The query point moved by the slack either way.
    const double above[3] = {q[0] + trees.boxSlack, q[1] + trees.boxSlack, q[2] + trees.boxSlack};
    const double below[3] = {q[0] - trees.boxSlack, q[1] - trees.boxSlack, q[2] - trees.boxSlack};
    // The smallest distance, when known beforehand: the first segment at it
    // that the walk meets is the answer, and the walk ends there.
    double settled = -1;
    bool done = false;
#if defined(__SSE2__)
    const __m128d aboveXY = _mm_set_pd(above[1], above[0]);
    const __m128d belowXY = _mm_set_pd(below[1], below[0]);
#endif

    static void Prefetch(const void* from, const void* to)
    {
        for (auto at = static_cast<const char*>(from); at < static_cast<const char*>(to); at += 64)
            __builtin_prefetch(at);
    }

    // Asks for what a visit of the node reads first: its children or its
    // entries.
    void PrefetchBelow(const Index::Node& node) const
    {
        if (node.childMask)
            Prefetch(&trees.nodes[node.first], &trees.nodes[node.first] + childRanks[node.childMask][7] + 1);
        else
            Prefetch(&trees.entries[node.first], &trees.entries[node.first] + node.count);
    }

    void Visit(const Index::Node& node, const Cell& box)
    {
        // The children, or the entries, are on their way while the tests
        // below run and while the first child's subtree is searched.
        PrefetchBelow(node);
        if (node.childMask) {
            // Per axis: the box's planes, and the squared distances to its
            // lower and upper half as the box distance takes them.
            double planes[3][3], halves[3][2];
            int k = 0;
            for (int a = 0; a < 3; ++a) {
                const double v = q[a], lo = box.lo[a], hi = box.hi[a], mid = (lo + hi) * 0.5;
                planes[a][0] = lo;
                planes[a][1] = mid;
                planes[a][2] = hi;
                k |= int(hi - v < v - lo) << a;
                const double dl = v <= lo ? lo - v : v >= mid ? v - mid : 0.0;
                const double du = v <= mid ? mid - v : v >= hi ? v - hi : 0.0;
                halves[a][0] = dl * dl;
                halves[a][1] = du * du;
            }
            for (unsigned present = childrenInOrder[k][node.childMask]; present; present &= present - 1) {
                const int octant = visitOrder[__builtin_ctz(present)] ^ k;
                const int bx = octant & 1, by = (octant >> 1) & 1, bz = octant >> 2;
                if (foundSomething && !(halves[0][bx] + halves[1][by] + halves[2][bz] < best))
                    continue;
                const Index::Node& child = trees.nodes[node.first + childRanks[node.childMask][octant]];
                if (foundSomething && !Nearer(child.bounds))
                    continue;
                if (!child.childMask) {
                    SearchLeaf(child);
                } else {
                    const Cell sub{{planes[0][bx], planes[1][by], planes[2][bz]},
                                   {planes[0][bx + 1], planes[1][by + 1], planes[2][bz + 1]}};
                    Visit(child, sub);
                }
                if (done)
                    return;
            }
            return;
        }
        SearchLeaf(node);
    }

    void SearchLeaf(const Index::Node& node)
    {
        const Index::Entry* const entries = trees.entries.data() + node.first;
        // The segments that may be nearer, a few at a time: their end points
        // are asked for before any of them is measured.
        constexpr std::uint32_t batch = 8;
        std::uint32_t near[batch];
        for (std::uint32_t from = 0; from < node.count; from += batch) {
            std::uint32_t count = 0;
            for (std::uint32_t i = from; i < std::min(from + batch, std::uint32_t(node.count)); ++i) {
                if (foundSomething && !Nearer(entries[i].bounds))
                    continue;
                const std::uint32_t s = entries[i].segment;
                if (skipIgnored && stamps[s] == ignoreMark)
                    continue;
                __builtin_prefetch(&trees.ends[s]);
                near[count++] = s;
            }
            // A segment listed in several leaves is measured again: its
            // distance is the same and only a strictly nearer one replaces
            // the best, so the answer is that of a walk that measures it
            // once.
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint32_t s = near[i];
                double t;
                Point3d foot;
                const double d2 = ProjectOnSegment(q, trees.ends[s][0], trees.ends[s][1], t, foot);
                if (!foundSomething || d2 < best) {
                    foundSomething = true;
                    accepted = true;
                    index = s;
                    best = d2;
                    cut = best * (1 + 1e-12);
                    if (best <= settled) {
                        done = true;
                        return;
                    }
                }
            }
        }
    }

    // Whether the bounds may hold a segment nearer than the best, on the
    // safe side of rounding.
    bool Nearer(const Index::Bounds& bounds) const { return Lower(bounds) < cut; }

    // A squared distance from the query point that no segment within the
    // bounds undercuts, rounding included.
    double Lower(const Index::Bounds& bounds) const
    {
#if defined(__SSE2__)
        // x and y side by side.
        const __m128d low = _mm_cvtps_pd(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(bounds.lo)));
        const __m128d high = _mm_cvtps_pd(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(bounds.hi)));
        const __m128d d = _mm_max_pd(_mm_max_pd(_mm_sub_pd(low, aboveXY), _mm_sub_pd(belowXY, high)), _mm_setzero_pd());
        const __m128d squares = _mm_mul_pd(d, d);
        const double dz = std::max(std::max(bounds.lo[2] - above[2], below[2] - bounds.hi[2]), 0.0);
        return _mm_cvtsd_f64(_mm_add_sd(squares, _mm_unpackhi_pd(squares, squares))) + dz * dz;
#else
        double sum = 0;
        for (int a = 0; a < 3; ++a) {
            const double d = std::max(std::max(bounds.lo[a] - above[a], below[a] - bounds.hi[a]), 0.0);
            sum += d * d;
        }
        return sum;
#endif
    }

    // The smallest squared distance, found nearest bounds first, which
    // prunes far sooner than the walk. With the limit, only a distance below
    // it counts. Every segment at that distance is measured, so that a tie
    // between two segments is seen: which of them the walk finds first is
    // the walk's to say. Gives whether any segment was found.
    bool Probe(double& nearest, std::uint32_t& segment, bool& tie) const
    {
        Probing probing;
        probing.nearest = foundSomething ? best : std::numeric_limits<double>::infinity();
        Tighten(probing);
        for (int a = 0; a < 3; ++a) {
            probing.above[a] = Above(q[a] + trees.boxSlack);
            probing.below[a] = Below(q[a] - trees.boxSlack);
        }
        if (!trees.levels.empty())
            ProbeNodes(probing, static_cast<int>(trees.levels.size()) - 1, 0);
        nearest = probing.nearest;
        segment = probing.found ? trees.sorted[probing.segment] : 0;
        tie = probing.tie;
        return probing.found;
    }

    struct Probing
    {
        double nearest = 0;
        std::uint32_t segment = 0;
        bool found = false;
        bool tie = false;
        // What the bounds' lower distances must stay below, rounded up for
        // single precision, with room for the rounding of those distances.
        double reach = 0;
        float reachF = 0;
        float above[3];
        float below[3];
    };

    static void Tighten(Probing& probing)
    {
        probing.reach = Reach(probing.nearest);
        probing.reachF = Above(probing.reach * (1 + 1e-5));
    }

    // Squared distances, in single precision, from the query point to the
    // eight bounds of a group; each axis' gap is capped so that the sum stays
    // finite, which keeps far bounds from looking infinitely far.
    static void Lowers(const Probing& probing, const Index::Group& group, float (&lower)[Index::fanOut])
    {
        constexpr float cap = 1e18f;
#if defined(__SSE2__)
        for (std::uint32_t h = 0; h < Index::fanOut; h += 4) {
            __m128 sum = _mm_setzero_ps();
            for (int a = 0; a < 3; ++a) {
                const __m128 lo = _mm_load_ps(group.lo[a] + h), hi = _mm_load_ps(group.hi[a] + h);
                const __m128 gap = _mm_max_ps(_mm_sub_ps(lo, _mm_set1_ps(probing.above[a])),
                                              _mm_sub_ps(_mm_set1_ps(probing.below[a]), hi));
                const __m128 d = _mm_min_ps(_mm_max_ps(gap, _mm_setzero_ps()), _mm_set1_ps(cap));
                sum = _mm_add_ps(sum, _mm_mul_ps(d, d));
            }
            _mm_store_ps(lower + h, sum);
        }
#else
        for (std::uint32_t i = 0; i < Index::fanOut; ++i) {
            float sum = 0;
            for (int a = 0; a < 3; ++a) {
                const float gap = std::max(group.lo[a][i] - probing.above[a], probing.below[a] - group.hi[a][i]);
                const float d = std::min(std::max(gap, 0.0f), cap);
                sum += d * d;
            }
            lower[i] = sum;
        }
#endif
    }

    double CapsuleLower(const Index::Capsule& capsule) const
    {
        double t;
        Point3d foot;
        const double gap = std::sqrt(ProjectOnSegment(q, capsule.a, capsule.b, t, foot)) - capsule.radius;
        return gap > 0 ? gap * gap : 0;
    }

    static std::uint32_t Valid(std::uint32_t group, std::uint32_t count)
    {
        return std::min(Index::fanOut, count - group * Index::fanOut);
    }

    // The nodes of one group of a level, nearest first.
    void ProbeNodes(Probing& probing, int level, std::uint32_t group) const
    {
        float boxLower[Index::fanOut];
        Lowers(probing, trees.levels[level][group], boxLower);
        const std::uint32_t valid = Valid(group, trees.levelSizes[level]);
        // For a leaf its capsule's distance, which hugs a piece of a
        // polyline far closer than a box.
        double lower[Index::fanOut];
        std::uint32_t order[Index::fanOut];
        std::uint32_t count = 0;
        for (std::uint32_t i = 0; i < valid; ++i) {
            if (!(boxLower[i] < probing.reachF))
                continue;
            lower[i] = level == 0 ? CapsuleLower(trees.capsules[group * Index::fanOut + i]) : boxLower[i];
            if (level == 0 && !(lower[i] < probing.reach))
                continue;
            std::uint32_t at = count++;
            for (; at > 0 && lower[order[at - 1]] > lower[i]; --at)
                order[at] = order[at - 1];
            order[at] = i;
        }
        // What the nearer children read is asked for while the first is
        // searched.
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint32_t child = group * Index::fanOut + order[k];
            if (level == 0) {
                __builtin_prefetch(&trees.segmentGroups[child]);
                __builtin_prefetch(reinterpret_cast<const char*>(&trees.segmentGroups[child]) + 64);
                __builtin_prefetch(reinterpret_cast<const char*>(&trees.segmentGroups[child]) + 128);
                const auto ends = &trees.sortedEnds[child * Index::fanOut];
                Search::Prefetch(ends, ends + trees.leafSizes[child]);
            } else {
                __builtin_prefetch(&trees.levels[level - 1][child]);
                __builtin_prefetch(reinterpret_cast<const char*>(&trees.levels[level - 1][child]) + 64);
                __builtin_prefetch(reinterpret_cast<const char*>(&trees.levels[level - 1][child]) + 128);
            }
        }
        for (std::uint32_t k = 0; k < count; ++k) {
            if (!(lower[order[k]] < (level == 0 ? probing.reach : double(probing.reachF))))
                break;
            const std::uint32_t child = group * Index::fanOut + order[k];
            if (level == 0)
                ProbeSegments(probing, child);
            else
                ProbeNodes(probing, level - 1, child);
        }
    }

    void ProbeSegments(Probing& probing, std::uint32_t group) const
    {
        float lower[Index::fanOut];
        Lowers(probing, trees.segmentGroups[group], lower);
        const std::uint32_t valid = trees.leafSizes[group];
        for (std::uint32_t i = 0; i < valid; ++i) {
            if (!(lower[i] < probing.reachF))
                continue;
            const std::uint32_t at = group * Index::fanOut + i;
            // The segment's index is looked up only where it matters.
            if (skipIgnored && stamps[trees.sorted[at]] == ignoreMark)
                continue;
            double t;
            Point3d foot;
            const double d2 = ProjectOnSegment(q, trees.sortedEnds[at][0], trees.sortedEnds[at][1], t, foot);
            if (d2 < probing.nearest) {
                probing.found = true;
                probing.tie = false;
                probing.nearest = d2;
                probing.segment = at;
                Tighten(probing);
            } else if (probing.found && d2 == probing.nearest) {
                probing.tie = true;
            }
        }
    }

    static double Reach(double squared)
    {
        return squared * (1 + 1e-12) + std::numeric_limits<double>::denorm_min();
    }
};

double DistCalcPolyLineOpt::CalcMinDistance(const Point3d& q, Point3d& foot, double& parameter, std::uint64_t& index)
{
    CheckInitDone();
    GrowStamps();
    if (query.limit)
        index = ignoreMark;

    int start[3];
    const int sizes[3] = {nx, ny, nz};
    for (int a = 0; a < 3; ++a) {
        const double cell = std::floor((q[a] - box.GetMin()[a]) / cellSize);
        // Far points clamp before the conversion, which would overflow.
        start[a] = static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(sizes[a] - 1)));
    }

    Search search{q,           *trees, query.stamps, query.ignoredCount != 0, query.limit,
                  query.limit ? query.maxDistance * query.maxDistance : 0, false, index};
    double nearest = 0;
    std::uint32_t segment = 0;
    bool tie = false, probed = false;
    // Beyond the single-precision range the probe's bounds say nothing.
    if (std::abs(q[0]) < 1e30 && std::abs(q[1]) < 1e30 && std::abs(q[2]) < 1e30) {
        probed = search.Probe(nearest, segment, tie);
        if (!probed)
            return Unanswered(q, foot, parameter, index);
        if (!tie)
            return Answer(q, nearest, segment, foot, parameter, index);
    }
    // Which of the tied segments the answer names is the walk's to say: the
    // first it meets. It meets them in leaves that a nearer bound would cut
    // off, so it runs as it always has, up to that segment.
    if (probed)
        search.settled = nearest;
    const int maxShell = std::max({start[0], nx - 1 - start[0], start[1], ny - 1 - start[1], start[2],
                                   nz - 1 - start[2]});
    for (int shell = 0; shell <= maxShell; ++shell) {
        bool foundInShell = false;
        for (int iz = std::max(start[2] - shell, 0); iz <= std::min(start[2] + shell, nz - 1); ++iz)
            for (int iy = std::max(start[1] - shell, 0); iy <= std::min(start[1] + shell, ny - 1); ++iy)
                for (int ix = std::max(start[0] - shell, 0); ix <= std::min(start[0] + shell, nx - 1); ++ix) {
                    if (std::max({std::abs(ix - start[0]), std::abs(iy - start[1]), std::abs(iz - start[2])}) != shell)
                        continue;
                    const std::size_t cellIndex = std::size_t(nx) * (ny * iz + iy) + ix;
                    // An empty cell nearer than the best keeps the walk
                    // going too: a nearer segment may lie in the cells
                    // behind it.
                    if (search.foundSomething && !(BoxDistance2(q, cellBoxes[cellIndex]) < search.best))
                        continue;
                    foundInShell = true;
                    const std::int32_t tree = trees->cellRoots[cellIndex];
                    if (tree >= 0 && (!search.foundSomething || search.Nearer(trees->nodes[tree].bounds))) {
                        const OptBox& cell = cellBoxes[cellIndex];
                        search.Visit(trees->nodes[tree], {{cell.GetMinX(), cell.GetMinY(), cell.GetMinZ()},
                                                          {cell.GetMaxX(), cell.GetMaxY(), cell.GetMaxZ()}});
                        if (search.done)
                            return Answer(q, search.best, index, foot, parameter, index);
                    }
                }
        if (search.foundSomething && !foundInShell)
            break;
    }

    // A walk that ended above the probe's distance met none of the tied
    // segments; the probe's own is nearer than anything the walk found.
    if (search.accepted && !(probed && search.best > nearest))
        return Answer(q, search.best, index, foot, parameter, index);
    if (probed)
        return Answer(q, nearest, segment, foot, parameter, index);
    return Unanswered(q, foot, parameter, index);
}

double DistCalcPolyLineOpt::Answer(const Point& q, double squared, std::uint64_t segment, Point& foot,
                                   double& parameter, std::uint64_t& index) const
{
    index = segment;
    const Line& line = lines[index];
    ProjectPointOnSegment(q, line.GetStartPoint(), line.GetEndPoint(), parameter, foot);
    return std::sqrt(squared);
}

double DistCalcPolyLineOpt::Unanswered(const Point& q, Point& foot, double& parameter, std::uint64_t& index) const
{
    foot = q;
    parameter = 0;
    index = 0;
    return query.limit ? query.maxDistance : 0;
}

double DistCalcPolyLineOpt::GetDistance(const Point3d& q)
{
    Point3d foot;
    double parameter;
    std::uint64_t index;
    return CalcMinDistance(q, foot, parameter, index);
}

void DistCalcPolyLineOpt::IgnoreLine(std::uint64_t index)
{
    CheckInitDone();
    CheckIndex(index);
    GrowStamps();
    if (query.stamps[index] != ignoreMark)
        ++query.ignoredCount;
    query.stamps[index] = ignoreMark;
}

void DistCalcPolyLineOpt::UnignoreLine(std::uint64_t index)
{
    CheckInitDone();
    CheckIndex(index);
    GrowStamps();
    if (query.stamps[index] == ignoreMark)
        --query.ignoredCount;
    query.stamps[index] = 0;
}

bool DistCalcPolyLineOpt::IsLineIgnored(std::uint64_t index) const
{
    CheckInitDone();
    return index < query.stamps.size() && query.stamps[index] == ignoreMark;
}

const G3dLine<double>& DistCalcPolyLineOpt::GetLine(std::uint64_t index) const
{
    CheckIndex(index);
    return lines[index];
}

std::uint64_t DistCalcPolyLineOpt::GetActiveLineCount() const
{
    return static_cast<std::uint64_t>(
        std::count_if(query.stamps.begin(), query.stamps.end(), [](std::uint64_t s) { return s != ignoreMark; }));
}

bool DistCalcPolyLineOpt::IsClosed() const
{
    if (lines.size() < 2)
        return false;
    return (lines.back().GetEndPoint() - lines.front().GetStartPoint()).Length2() <= 1e-16;
}

void UpdateMinDistance(DistCalcPolyLineOpt& calculator, const TPoint3d<double>& point, double& minimum)
{
    minimum = std::min(minimum, calculator.GetDistance(point));
}

double MinVertexDistance(const G3dPolyLine<double>& a, const G3dPolyLine<double>& b)
{
    DistCalcPolyLineOpt calculator(a);
    double minimum = 1e308;
    for (const TPoint3d<double>& p : b)
        UpdateMinDistance(calculator, p, minimum);
    return minimum;
}

double PolyLineDistance(const G3dPolyLine<double>& polyline1, const G3dPolyLine<double>& polyline2)
{
    if (polyline1.GetPointCount() == 0)
        throw std::logic_error("polyline1 must not be empty!");
    if (polyline2.GetPointCount() == 0)
        throw std::logic_error("polyline2 must not be empty!");
    return std::min(MinVertexDistance(polyline2, polyline1), MinVertexDistance(polyline1, polyline2));
}

double PolyLineSetDistance(const std::vector<G3dPolyLine<double>>& a, const std::vector<G3dPolyLine<double>>& b)
{
    double result = -1e308;
    for (const G3dPolyLine<double>& polylineA : a) {
        double nearest = 1e308;
        for (const G3dPolyLine<double>& polylineB : b) {
            const double d = PolyLineDistance(polylineB, polylineA);
            if (d < nearest - 1e-12)
                nearest = d;
        }
        if (nearest > result + 1e-12)
            result = nearest;
    }
    return result;
}

} // namespace cadcam
