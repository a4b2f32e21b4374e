#include "cadcam/DistCalcPolyLineOpt.h"

#include "cadcam/MinSquaredDistance.h"
#include "cadcam/SegmentProjection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace cadcam {

namespace {

using Point = TPoint3d<double>;
using Box = G3dBoundingBox<double>;

constexpr std::uint64_t ignoreMark = std::numeric_limits<std::uint64_t>::max();
constexpr int treeDepth = 8;
constexpr std::size_t leafSize = 5;
constexpr std::int32_t noChild = -1;
// The single-precision value of 1e-6, kept as the grid has always used it.
constexpr double inflation = 9.999999974752427e-7;

int Outcode(const Point& p, const Box& box)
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

Box OctantBox(const Box& box, int octant)
{
    const Point center = (box.GetMin() + box.GetMax()) * 0.5;
    const auto half = [](double lo, double mid, double hi, bool upper) {
        return upper ? std::pair(mid, hi) : std::pair(lo, mid);
    };
    const auto [x0, x1] = half(box.GetMinX(), center.GetX(), box.GetMaxX(), octant & 1);
    const auto [y0, y1] = half(box.GetMinY(), center.GetY(), box.GetMaxY(), octant & 2);
    const auto [z0, z1] = half(box.GetMinZ(), center.GetZ(), box.GetMaxZ(), octant & 4);
    return Box::FromPoints(Point(x0, y0, z0), Point(x1, y1, z1));
}

// The octant of the node box nearest to q.
int OctantCode(const Point& q, const Box& box)
{
    int k = 0;
    if (box.GetMaxX() - q.GetX() < q.GetX() - box.GetMinX())
        k |= 1;
    if (box.GetMaxY() - q.GetY() < q.GetY() - box.GetMinY())
        k |= 2;
    if (box.GetMaxZ() - q.GetZ() < q.GetZ() - box.GetMinZ())
        k |= 4;
    return k;
}

inline double BoxDistance2(const Point& p, const Box& box)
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

bool SegmentIntersectsBox(const Point& p, const Point& q, const Box& box)
{
    const int cp = Outcode(p, box), cq = Outcode(q, box);
    if (cp == 0 || cq == 0)
        return true;
    if (cp & cq)
        return false;
    const int f = cp ^ cq;
    const Point d = q - p;
    // Against each plane that the segment crosses: x, then y, then z, each
    // hit checked on the other two axes in order.
    for (int axis = 0; axis < 3; ++axis) {
        const int lowBit = 1 << (2 * axis), highBit = lowBit << 1;
        if (!(f & (lowBit | highBit)))
            continue;
        const Point s = d / d[axis];
        const double plane = (f & lowBit) ? box.GetMin()[axis] : box.GetMax()[axis];
        const Point hit = p + s * (plane - p[axis]);
        const int u = axis == 0 ? 1 : 0, v = axis == 2 ? 1 : 2;
        if (InHalfOpen(hit[u], box.GetMin()[u], box.GetMax()[u]) && InHalfOpen(hit[v], box.GetMin()[v], box.GetMax()[v]))
            return true;
    }
    return false;
}

double PointBoxSquaredDistance(const Point& p, const Box& box)
{
    return BoxDistance2(p, box);
}

std::shared_ptr<DistCalcPolyLineOpt::PolylineOctree>
DistCalcPolyLineOpt::PolylineOctree::Build(const std::vector<Line>& lines, const Box& box,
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
            const Box sub = OctantBox(box, octant);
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

void DistCalcPolyLineOpt::Init()
{
    if (initDone)
        return;
    Box grid = box;
    if (!grid.IsInitialized())
        for (const Line& line : lines) {
            grid.Enlarge(line.GetStartPoint());
            grid.Enlarge(line.GetEndPoint());
        }
    // Throws for a calculator without anything added; it then stays
    // collecting.
    grid.Inflate(inflation);
    box = grid;
    cellSize = std::max({box.GetSizeX(), box.GetSizeY(), box.GetSizeZ()}) / 3;
    const auto count = [this](double size) { return std::min(static_cast<int>(std::ceil(size / cellSize)), 3); };
    nx = std::max(count(box.GetSizeX()), 1);
    ny = std::max(count(box.GetSizeY()), 1);
    nz = std::max(count(box.GetSizeZ()), 1);
    cells.clear();
    cellBoxes.clear();
    ends.clear();
    ends.reserve(lines.size());
    for (const Line& line : lines)
        ends.push_back({line.GetStartPoint(), line.GetEndPoint()});
    const Point& m = box.GetMin();
    for (int iz = 0; iz < nz; ++iz)
        for (int iy = 0; iy < ny; ++iy)
            for (int ix = 0; ix < nx; ++ix) {
                const Point lo(m.GetX() + ix * cellSize, m.GetY() + iy * cellSize, m.GetZ() + iz * cellSize);
                const Point hi(m.GetX() + (ix + 1) * cellSize, m.GetY() + (iy + 1) * cellSize,
                               m.GetZ() + (iz + 1) * cellSize);
                const Box cell = Box::FromPoints(lo, hi);
                cellBoxes.push_back(cell);
                std::vector<std::uint64_t> inside;
                for (std::uint64_t s = 0; s < lines.size(); ++s)
                    if (SegmentIntersectsBox(lines[s].GetStartPoint(), lines[s].GetEndPoint(), cell))
                        inside.push_back(s);
                cells.push_back(PolylineOctree::Build(lines, cell, std::move(inside), treeDepth, leafSize));
            }
    if (lines.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many segments");
    packedNodes.clear();
    packedIndices.clear();
    packedCells.clear();
    for (const auto& tree : cells)
        packedCells.push_back(Pack(tree.get()));
    initDone = true;
}

std::int32_t DistCalcPolyLineOpt::Pack(const PolylineOctree* node)
{
    if (!node)
        return noChild;
    if (packedNodes.size() >= std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("too many octree nodes");
    const auto at = static_cast<std::int32_t>(packedNodes.size());
    packedNodes.push_back({node->box, {noChild, noChild, noChild, noChild, noChild, noChild, noChild, noChild},
                           static_cast<std::uint32_t>(packedIndices.size()),
                           static_cast<std::uint32_t>(node->indices.size())});
    for (std::uint64_t s : node->indices)
        packedIndices.push_back(static_cast<std::uint32_t>(s));
    for (std::size_t c = 0; c < node->children.size(); ++c) {
        const std::int32_t child = Pack(node->children[c].get());
        packedNodes[at].children[c] = child;
    }
    return at;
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

// The state of one query: the best squared distance so far and its segment.
struct DistCalcPolyLineOpt::Search
{
    const Point& q;
    const std::vector<std::array<Point, 2>>& ends;
    std::vector<std::uint64_t>& stamps;
    std::uint64_t stamp;
    bool foundSomething;
    double best;
    bool accepted = false;
    std::uint64_t& index;

    const std::vector<PackedNode>& nodes;
    const std::vector<std::uint32_t>& nodeIndices;

    void Visit(const PackedNode& node)
    {
        {
            static constexpr int order[8] = {0, 1, 2, 4, 3, 6, 5, 7};
            const int k = OctantCode(q, node.box);
            // A child's box follows from its parent's, so a pruned child is
            // never loaded.
            const Point& lo = node.box.GetMin();
            const Point& hi = node.box.GetMax();
            const Point center = (lo + hi) * 0.5;
            const auto axis = [](double v, double low, double mid, double high, bool upper) {
                const double a = upper ? mid : low, b = upper ? high : mid;
                return v <= a ? a - v : v >= b ? v - b : 0.0;
            };
            for (int o : order) {
                const int octant = o ^ k;
                const std::int32_t child = node.children[octant];
                if (child < 0)
                    continue;
                if (foundSomething) {
                    const double dx = axis(q.GetX(), lo.GetX(), center.GetX(), hi.GetX(), octant & 1);
                    const double dy = axis(q.GetY(), lo.GetY(), center.GetY(), hi.GetY(), octant & 2);
                    const double dz = axis(q.GetZ(), lo.GetZ(), center.GetZ(), hi.GetZ(), octant & 4);
                    if (!(dx * dx + dy * dy + dz * dz < best))
                        continue;
                }
                Visit(nodes[child]);
            }
        }
        for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
            const std::uint32_t s = nodeIndices[i];
            if (!(stamps[s] < stamp))
                continue;
            stamps[s] = stamp;
            double t;
            Point foot;
            const double d2 = ProjectOnSegment(q, ends[s][0], ends[s][1], t, foot);
            if (!foundSomething || d2 < best) {
                foundSomething = true;
                accepted = true;
                index = s;
                best = d2;
            }
        }
    }
};

double DistCalcPolyLineOpt::CalcMinDistance(const Point& q, Point& foot, double& parameter, std::uint64_t& index)
{
    CheckInitDone();
    GrowStamps();
    if (++query.stampCounter == ignoreMark) {
        query.stampCounter = 1;
        for (std::uint64_t& s : query.stamps)
            if (s != ignoreMark)
                s = 0;
    }
    if (query.limit)
        index = ignoreMark;

    int start[3];
    const int sizes[3] = {nx, ny, nz};
    for (int a = 0; a < 3; ++a) {
        const double cell = std::floor((q[a] - box.GetMin()[a]) / cellSize);
        // Far points clamp before the conversion, which would overflow.
        start[a] = static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(sizes[a] - 1)));
    }

    Search search{q, ends, query.stamps, query.stampCounter, query.limit,
                  query.limit ? query.maxDistance * query.maxDistance : 0, false, index, packedNodes, packedIndices};
    const int maxShell = std::max({start[0], nx - 1 - start[0], start[1], ny - 1 - start[1], start[2],
                                   nz - 1 - start[2]});
    for (int shell = 0; shell <= maxShell; ++shell) {
        bool foundInShell = false;
        for (int iz = std::max(start[2] - shell, 0); iz <= std::min(start[2] + shell, nz - 1); ++iz)
            for (int iy = std::max(start[1] - shell, 0); iy <= std::min(start[1] + shell, ny - 1); ++iy)
                for (int ix = std::max(start[0] - shell, 0); ix <= std::min(start[0] + shell, nx - 1); ++ix) {
                    if (std::max({std::abs(ix - start[0]), std::abs(iy - start[1]), std::abs(iz - start[2])}) != shell)
                        continue;
                    if (!search.foundSomething)
                        foundInShell = true;
                    const std::size_t cellIndex = std::size_t(nx) * (ny * iz + iy) + ix;
                    const std::int32_t tree = packedCells[cellIndex];
                    if (tree < 0)
                        continue;
                    if (search.foundSomething) {
                        if (!(BoxDistance2(q, cellBoxes[cellIndex]) < search.best))
                            continue;
                        foundInShell = true;
                    }
                    search.Visit(packedNodes[tree]);
                }
        if (search.foundSomething && !foundInShell)
            break;
    }

    if (search.accepted) {
        const Line& line = lines[index];
        ProjectPointOnSegment(q, line.GetStartPoint(), line.GetEndPoint(), parameter, foot);
        return std::sqrt(search.best);
    }
    foot = q;
    parameter = 0;
    index = 0;
    return query.limit ? query.maxDistance : 0;
}

double DistCalcPolyLineOpt::GetDistance(const Point& q)
{
    Point foot;
    double parameter;
    std::uint64_t index;
    return CalcMinDistance(q, foot, parameter, index);
}

void DistCalcPolyLineOpt::IgnoreLine(std::uint64_t index)
{
    CheckInitDone();
    CheckIndex(index);
    GrowStamps();
    query.stamps[index] = ignoreMark;
}

void DistCalcPolyLineOpt::UnignoreLine(std::uint64_t index)
{
    CheckInitDone();
    CheckIndex(index);
    GrowStamps();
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
