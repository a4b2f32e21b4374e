#include "OpenMeshUtils/SliceByParallelPlanes.h"

#include "cadcam/OpenMeshConversion.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <utility>

namespace OpenMeshUtils {

namespace {

constexpr std::uint32_t risingBit = 0x80000000u;

struct SectionPoint
{
    OpenMesh::Vec3d position;
    int successor = -1;
    int predecessor = -1;
    std::uint32_t edgeAndRising = 0;

    int Edge() const { return static_cast<int>(edgeAndRising & ~risingBit); }
    bool Rising() const { return (edgeAndRising & risingBit) != 0; }
};

struct SlicePlane
{
    double offset = 0;
    std::vector<SectionPoint> points;
    // Edge index per section point; points are made in edge-index order, so
    // this sorted list is the plane's map from edge to section point.
    std::vector<int> edges;
    std::vector<int> openEnds;
    int gapA = -1, gapB = -1;
    double gapLength2 = 0;

    int Find(int edge) const
    {
        const auto at = std::lower_bound(edges.begin(), edges.end(), edge);
        return at != edges.end() && *at == edge ? static_cast<int>(at - edges.begin()) : -1;
    }
};

class PlaneSlicer
{
public:
    PlaneSlicer(const TriMesh& mesh_, double tolerance, bool anyPair_)
        : mesh(mesh_), tolerance2(tolerance * tolerance), anyPair(anyPair_)
    {
    }

    std::vector<SlicePlane> planes;

    void ComputeSections(const std::vector<double>& heights, double d0, double s)
    {
        const int count = static_cast<int>(planes.size());
        const OpenMesh::Vec3d* points = mesh.points();
        // The status array read once: a per-element status lookup costs more
        // than the test itself on large meshes.
        const OpenMesh::Attributes::StatusInfo* status =
            mesh.has_edge_status() ? mesh.property(mesh.edge_status_pph()).data_vector().data() : nullptr;
        const int edgeCount = static_cast<int>(mesh.n_edges());
        for (int ei = 0; ei < edgeCount; ++ei) {
            if (status && status[ei].deleted())
                continue;
            const OpenMesh::EdgeHandle e(ei);
            const auto h0 = mesh.halfedge_handle(e, 0);
            auto a = mesh.to_vertex_handle(mesh.halfedge_handle(e, 1)), b = mesh.to_vertex_handle(h0);
            bool rising = true;
            if (heights[static_cast<std::size_t>(b.idx())] < heights[static_cast<std::size_t>(a.idx())]) {
                std::swap(a, b);
                rising = false;
            }
            const double lo = heights[static_cast<std::size_t>(a.idx())], hi = heights[static_cast<std::size_t>(b.idx())];
            if (!(lo < hi))
                continue;
            // The planes with lo <= d_k < hi, found from an estimate and
            // confirmed with the same expression as the plane offsets.
            int first = 0, last = count - 1;
            if (count > 1) {
                double k0 = (lo - d0) / s, k1 = (hi - d0) / s;
                if (k0 > k1)
                    std::swap(k0, k1);
                if (k1 < -1.0 || k0 > count)
                    continue;
                first = std::max(0, static_cast<int>(std::floor(k0)) - 1);
                last = std::min(count - 1, static_cast<int>(std::ceil(k1)) + 1);
            } else if (!(lo <= planes[0].offset && planes[0].offset < hi)) {
                continue;
            }
            const auto& pa = points[a.idx()];
            const OpenMesh::Vec3d delta = points[b.idx()] - pa;
            for (int k = first; k <= last; ++k) {
                SlicePlane& plane = planes[static_cast<std::size_t>(k)];
                const double d = plane.offset;
                if (!(lo <= d && d < hi))
                    continue;
                SectionPoint sp;
                sp.position = pa + delta * ((d - lo) / (hi - lo));
                sp.edgeAndRising = static_cast<std::uint32_t>(e.idx()) | (rising ? risingBit : 0u);
                plane.points.push_back(sp);
                plane.edges.push_back(e.idx());
            }
        }
    }

    void Link(SlicePlane& plane)
    {
        for (std::size_t i = 0; i < plane.points.size(); ++i) {
            SectionPoint& sp = plane.points[i];
            const OpenMesh::EdgeHandle e(sp.Edge());
            for (int side = 0; side < 2; ++side) {
                const auto h = mesh.halfedge_handle(e, side);
                if (!mesh.face_handle(h).is_valid())
                    continue;
                const auto n1 = mesh.next_halfedge_handle(h);
                int other = plane.Find(mesh.edge_handle(n1).idx());
                if (other < 0)
                    other = plane.Find(mesh.edge_handle(mesh.next_halfedge_handle(n1)).idx());
                if (other < 0)
                    continue;
                const bool upward = (side == 0) == sp.Rising();
                if (upward)
                    sp.predecessor = other;
                else
                    sp.successor = other;
            }
        }
    }

    // The next point of a walk: the successor, or the predecessor when the
    // successor is where the walk came from.
    static int Next(const SlicePlane& plane, int current, int previous)
    {
        const SectionPoint& sp = plane.points[static_cast<std::size_t>(current)];
        return sp.successor == previous ? sp.predecessor : sp.successor;
    }

    bool IsStraightChain(const SlicePlane& plane, int a, int b) const
    {
        const auto& pa = plane.points[static_cast<std::size_t>(a)].position;
        const auto& pb = plane.points[static_cast<std::size_t>(b)].position;
        if (pa == pb)
            return false;
        const OpenMesh::Vec3d u = (pb - pa).normalized();
        int previous = -1, current = a;
        for (std::size_t steps = 0; current != -1 && steps <= plane.points.size(); ++steps) {
            const auto& p = plane.points[static_cast<std::size_t>(current)].position;
            if (OpenMesh::cross(p - pa, u).sqrnorm() > 1e-6)
                return false;
            if (current == b)
                return true;
            const int next = Next(plane, current, previous);
            previous = current;
            current = next;
            if (current == a)
                return false;
        }
        return false;
    }

    bool FindBestGap(SlicePlane& plane) const
    {
        plane.gapA = plane.gapB = -1;
        const auto& ends = plane.openEnds;
        double best = tolerance2;
        for (std::size_t i = 0; i < ends.size(); ++i)
            for (std::size_t j = anyPair ? i + 1 : 0; j < ends.size(); ++j) {
                int a = ends[i], b = ends[j];
                if (!anyPair) {
                    if (i == j || plane.points[static_cast<std::size_t>(a)].predecessor != -1
                        || plane.points[static_cast<std::size_t>(b)].successor != -1)
                        continue;
                }
                const double d2 = (plane.points[static_cast<std::size_t>(a)].position
                                   - plane.points[static_cast<std::size_t>(b)].position)
                                      .sqrnorm();
                if (!(d2 < best) || IsStraightChain(plane, a, b))
                    continue;
                best = d2;
                plane.gapA = a;
                plane.gapB = b;
            }
        plane.gapLength2 = best;
        return plane.gapA != -1;
    }

    static void Join(SlicePlane& plane, int from, int to)
    {
        SectionPoint& sp = plane.points[static_cast<std::size_t>(from)];
        if (sp.successor != -1)
            sp.predecessor = to;
        else
            sp.successor = to;
        if (sp.successor != -1 && sp.predecessor != -1)
            plane.openEnds.erase(std::find(plane.openEnds.begin(), plane.openEnds.end(), from));
    }

    void CloseGaps()
    {
        std::set<std::pair<double, int>> gaps;
        for (std::size_t k = 0; k < planes.size(); ++k) {
            SlicePlane& plane = planes[k];
            for (std::size_t i = 0; i < plane.points.size(); ++i)
                if (plane.points[i].successor == -1 || plane.points[i].predecessor == -1)
                    plane.openEnds.push_back(static_cast<int>(i));
            if (FindBestGap(plane))
                gaps.emplace(plane.gapLength2, static_cast<int>(k));
        }
        while (!gaps.empty()) {
            const int k = gaps.begin()->second;
            gaps.erase(gaps.begin());
            SlicePlane& plane = planes[static_cast<std::size_t>(k)];
            const int a = plane.gapA, b = plane.gapB;
            Join(plane, b, a);
            Join(plane, a, b);
            if (FindBestGap(plane))
                gaps.emplace(plane.gapLength2, k);
        }
    }

    void Chain(const SlicePlane& plane, std::vector<cadcam::G3dPolyLine<double>>& out)
    {
        // Stamps above planeStart mark points visited in this plane; the
        // walk's own stamp tells a point met twice in one walk, which only
        // links that do not pair up can cause.
        const std::uint32_t planeStart = stamp;
        if (visited.size() < plane.points.size())
            visited.resize(plane.points.size(), 0);
        auto walk = [&](int c) {
            ++stamp;
            cadcam::G3dPolyLine<double> polyline;
            int previous = -1, current = c;
            while (current != -1) {
                const auto& p = plane.points[static_cast<std::size_t>(current)].position;
                polyline.AddPoint(cadcam::TPoint3d<double>(p[0], p[1], p[2]));
                visited[static_cast<std::size_t>(current)] = stamp;
                const int next = Next(plane, current, previous);
                previous = current;
                current = next;
                if (current == c) {
                    polyline.AddPoint(cadcam::TPoint3d<double>(polyline.GetStartPoint()));
                    break;
                }
                if (current != -1 && visited[static_cast<std::size_t>(current)] == stamp)
                    break;
            }
            out.push_back(std::move(polyline));
        };
        for (std::size_t i = 0; i < plane.points.size(); ++i) {
            const auto& sp = plane.points[i];
            if (sp.successor != -1 && sp.predecessor == -1 && visited[i] <= planeStart)
                walk(static_cast<int>(i));
        }
        for (std::size_t i = 0; i < plane.points.size(); ++i)
            if (visited[i] <= planeStart)
                walk(static_cast<int>(i));
    }

private:
    const TriMesh& mesh;
    double tolerance2;
    bool anyPair;
    std::vector<std::uint32_t> visited;
    std::uint32_t stamp = 0;
};

// A NaN distance passes every comparison and would become plane offsets of
// NaN, and plane numbers of NaN converted to integers.
void requireFinitePlanes(const cadcam::TPoint3d<double>& n, const cadcam::TPoint3d<double>& p, double planeDist)
{
    if (!std::isfinite(planeDist))
        throw std::invalid_argument("the plane distance is not a finite number");
    for (const double v : {n.GetX(), n.GetY(), n.GetZ(), p.GetX(), p.GetY(), p.GetZ()})
        if (!std::isfinite(v))
            throw std::invalid_argument("the plane's normal or point is not finite");
}

} // namespace

void SliceByParallelPlanes(const TriMesh& mesh, const cadcam::TPoint3d<double>& n, const cadcam::TPoint3d<double>& p,
                           double planeDist, std::uint32_t planeCount, bool closeGaps, double gapTolerance,
                           bool orientedGaps, std::vector<std::vector<cadcam::G3dPolyLine<double>>>& out)
{
    requireFinitePlanes(n, p, planeDist);
    if (std::fabs(planeDist) <= 1e-16 && planeCount > 1)
        throw std::logic_error("planeDist can't be 0");
    out.clear();
    if (planeCount == 0)
        return;

    const OpenMesh::Vec3d direction(n.GetX(), n.GetY(), n.GetZ());
    // Heights of all vertices, deleted ones included (no live edge reads them).
    std::vector<double> heights(mesh.n_vertices());
    const OpenMesh::Vec3d* points = mesh.points();
    for (std::size_t v = 0; v < heights.size(); ++v)
        heights[v] = OpenMesh::dot(direction, points[v]);
    const double d0 = n.GetX() * p.GetX() + n.GetY() * p.GetY() + n.GetZ() * p.GetZ();

    PlaneSlicer slicer(mesh, gapTolerance, !orientedGaps);
    slicer.planes.resize(planeCount);
    for (std::uint32_t k = 0; k < planeCount; ++k)
        slicer.planes[k].offset = planeCount == 1 ? d0 : d0 + k * planeDist;
    slicer.ComputeSections(heights, d0, planeDist);
    for (auto& plane : slicer.planes)
        slicer.Link(plane);
    if (closeGaps)
        slicer.CloseGaps();
    out.resize(planeCount);
    for (std::uint32_t k = 0; k < planeCount; ++k)
        slicer.Chain(slicer.planes[k], out[k]);
}

void SliceTMeshByParallelPlanes(const cadcam::TMesh<double>& mesh, const cadcam::TPoint3d<double>& n,
                                const cadcam::TPoint3d<double>& p, double planeDist, std::uint32_t planeCount,
                                bool closeGaps, double gapTolerance, bool orientedGaps,
                                std::vector<std::vector<cadcam::G3dPolyLine<double>>>& out)
{
    requireFinitePlanes(n, p, planeDist);
    if (std::fabs(planeDist) <= 1e-16)
        throw std::logic_error("planeDist can't be 0");
    TriMesh converted;
    cadcam::ConvertTMeshToOpenMesh(converted, mesh);
    SliceByParallelPlanes(converted, n, p, planeDist, planeCount, closeGaps, gapTolerance, orientedGaps, out);
}

} // namespace OpenMeshUtils
