/*
 * Turns a triangle mesh into section polylines, one list per plane, by working on edges: an edge
 * that spans a plane yields one point, and a face links the points of its two cut edges.
 * PrepareSliceEdges builds plain edge arrays from a TMesh, while OpenMeshEdges and PreparedEdges
 * give PlaneSlicer the same view of either source. SliceEdgesByParallelPlanes sets the plane
 * offsets and then runs ComputeSections, Link, CloseGaps if asked for, and Chain; the order is
 * fixed because each step reads what the earlier ones left in the SlicePlane records.
 */
#include "OpenMeshUtils/SliceByParallelPlanes.h"

#include "cadcam/MergeCoincidentPoints.h"
#include "cadcam/OpenMeshConversion.h"

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>
#include <set>
#include <stdexcept>
#include <utility>

namespace OpenMeshUtils {

namespace {

// The top bit of edgeAndRising; the lower 31 bits hold the edge index, which fits because it comes
// from a non-negative int. Edge 5, cut while its halfedge 0 rises, is stored as 0x80000005.
constexpr std::uint32_t risingBit = 0x80000000u;

// One cut of one edge by one plane. Both links are indices into the same plane's points, -1 where
// the chain is open.
struct SectionPoint
{
    OpenMesh::Vec3d position;
    int successor = -1;
    int predecessor = -1;
    std::uint32_t edgeAndRising = 0;

    int Edge() const { return static_cast<int>(edgeAndRising & ~risingBit); }
    bool Rising() const { return (edgeAndRising & risingBit) != 0; }
};

// One plane's working state. points and edges run in parallel, so they must be appended together,
// or Find would return the index of another edge's point.
struct SlicePlane
{
    double offset = 0;
    std::vector<SectionPoint> points;
    // Edge index per section point; points are made in edge-index order, so
    // this sorted list is the plane's map from edge to section point.
    std::vector<int> edges;
    // Points that lack at least one link; CloseGaps fills the list and Join takes a point out once
    // both its links are set.
    std::vector<int> openEnds;
    // The pair last chosen by FindBestGap, -1 when it found none, kept here until CloseGaps
    // reaches this plane.
    int gapA = -1, gapB = -1;
    double gapLength2 = 0;

    // Binary search, so it relies on edges being in ascending order; -1 means that this plane does
    // not cut the edge.
    int Find(int edge) const
    {
        const auto at = std::lower_bound(edges.begin(), edges.end(), edge);
        return at != edges.end() && *at == edge ? static_cast<int>(at - edges.begin()) : -1;
    }
};

// What the slicer reads of an OpenMesh mesh: its edges, the vertices at
// their ends and, per side, whether a face is there and the face's other
// two edges in the order of its halfedges.
class OpenMeshEdges
{
public:
    explicit OpenMeshEdges(const TriMesh& mesh_)
        : mesh(mesh_),
          status(mesh.has_edge_status() ? mesh.property(mesh.edge_status_pph()).data_vector().data() : nullptr)
    {
    }
    int EdgeCount() const { return static_cast<int>(mesh.n_edges()); }
    // A mesh without edge status has a null array, and then no edge counts as deleted.
    bool Deleted(int e) const { return status && status[e].deleted(); }
    // The start of halfedge 0 and its end.
    int From(int e) const { return mesh.to_vertex_handle(mesh.halfedge_handle(OpenMesh::EdgeHandle(e), 1)).idx(); }
    int To(int e) const { return mesh.to_vertex_handle(mesh.halfedge_handle(OpenMesh::EdgeHandle(e), 0)).idx(); }
    bool HasFace(int e, int side) const
    {
        return mesh.face_handle(mesh.halfedge_handle(OpenMesh::EdgeHandle(e), side)).is_valid();
    }
    // Needs HasFace(e, side): on a boundary side the next halfedge runs along the hole, not around
    // a face, and would link points that share no triangle.
    int NextEdge(int e, int side) const
    {
        return mesh.edge_handle(mesh.next_halfedge_handle(mesh.halfedge_handle(OpenMesh::EdgeHandle(e), side))).idx();
    }
    int NextNextEdge(int e, int side) const
    {
        const auto n1 = mesh.next_halfedge_handle(mesh.halfedge_handle(OpenMesh::EdgeHandle(e), side));
        return mesh.edge_handle(mesh.next_halfedge_handle(n1)).idx();
    }

private:
    const TriMesh& mesh;
    // The status array read once: a per-element status lookup costs more
    // than the test itself on large meshes.
    const OpenMesh::Attributes::StatusInfo* status;
};

// The same interface over the arrays of SliceEdges, where 2 * e + side is the halfedge index. It
// keeps only a reference, so the arrays must outlive it.
class PreparedEdges
{
public:
    explicit PreparedEdges(const SliceEdges& edges_) : edges(edges_) {}
    int EdgeCount() const { return static_cast<int>(edges.from.size()); }
    bool Deleted(int) const { return false; }
    int From(int e) const { return edges.from[std::size_t(e)]; }
    int To(int e) const { return edges.to[std::size_t(e)]; }
    bool HasFace(int e, int side) const { return edges.next[2 * std::size_t(e) + std::size_t(side)] >= 0; }
    int NextEdge(int e, int side) const { return edges.next[2 * std::size_t(e) + std::size_t(side)]; }
    int NextNextEdge(int e, int side) const { return edges.nextNext[2 * std::size_t(e) + std::size_t(side)]; }

private:
    const SliceEdges& edges;
};

// Cuts, links and chains for a whole stack of planes. The caller sizes planes and sets the offsets
// before ComputeSections. CloseGaps appends to openEnds without clearing it, so it is meant to run
// once per set of sections.
template <typename Edges>
class PlaneSlicer
{
public:
    PlaneSlicer(const Edges& mesh_, double tolerance, bool anyPair_)
        : mesh(mesh_), tolerance2(tolerance * tolerance), anyPair(anyPair_)
    {
    }

    std::vector<SlicePlane> planes;

    // Goes over the edges once and gives each its range of planes, instead of scanning the mesh
    // per plane. Expects at least one plane, since the single-plane branch reads planes[0].
    void ComputeSections(const OpenMesh::Vec3d* points, const std::vector<double>& heights, double d0, double s)
    {
        const int count = static_cast<int>(planes.size());
        const int edgeCount = mesh.EdgeCount();
        for (int ei = 0; ei < edgeCount; ++ei) {
            if (mesh.Deleted(ei))
                continue;
            int a = mesh.From(ei), b = mesh.To(ei);
            bool rising = true;
            // Orders the ends by height so that interpolation runs from the lower vertex; rising
            // remembers whether that is also the direction of halfedge 0, which Link needs.
            if (heights[static_cast<std::size_t>(b)] < heights[static_cast<std::size_t>(a)]) {
                std::swap(a, b);
                rising = false;
            }
            const double lo = heights[static_cast<std::size_t>(a)], hi = heights[static_cast<std::size_t>(b)];
            // Level edges are never cut, which also keeps hi - lo from being zero below. The
            // negated form drops edges with a NaN height too.
            if (!(lo < hi))
                continue;
            // The planes with lo <= d_k < hi, found from an estimate and
            // confirmed with the same expression as the plane offsets.
            int first = 0, last = count - 1;
            // A single plane is tested directly because s may be 0 then, and the estimate divides
            // by s.
            if (count > 1) {
                // With d0 = 0, s = 2, ten planes and an edge from 3 to 7, the estimate is 1.5 to
                // 3.5. Rounded outwards and widened by one it gives planes 0 to 5, of which the
                // exact test below keeps planes 2 and 3 at offsets 4 and 6. A negative s reverses
                // the two estimates, hence the swap.
                double k0 = (lo - d0) / s, k1 = (hi - d0) / s;
                if (k0 > k1)
                    std::swap(k0, k1);
                if (k1 < -1.0 || k0 > count)
                    continue;
                // An edge may span billions of plane distances: clamp to the
                // plane range before converting, or the int overflows.
                k0 = std::max(k0, -1.0);
                k1 = std::min(k1, static_cast<double>(count));
                first = std::max(0, static_cast<int>(std::floor(k0)) - 1);
                last = std::min(count - 1, static_cast<int>(std::ceil(k1)) + 1);
            } else if (!(lo <= planes[0].offset && planes[0].offset < hi)) {
                continue;
            }
            const auto& pa = points[a];
            const OpenMesh::Vec3d delta = points[b] - pa;
            for (int k = first; k <= last; ++k) {
                SlicePlane& plane = planes[static_cast<std::size_t>(k)];
                const double d = plane.offset;
                // The half-open range makes a triangle with a cut edge have exactly two, even with
                // a vertex on the plane. For corner heights 0, 5, 10 and d = 5, the edge 0-5 is
                // left out while 5-10 and 0-10 are cut. Including hi as well would cut all three.
                if (!(lo <= d && d < hi))
                    continue;
                SectionPoint sp;
                sp.position = pa + delta * ((d - lo) / (hi - lo));
                sp.edgeAndRising = static_cast<std::uint32_t>(ei) | (rising ? risingBit : 0u);
                plane.points.push_back(sp);
                plane.edges.push_back(ei);
            }
        }
    }

    // Links each point to the other cut edge of each face beside it. A point on a boundary edge
    // has a face on one side only and so keeps one link at -1, which makes it an open end.
    void Link(SlicePlane& plane)
    {
        for (std::size_t i = 0; i < plane.points.size(); ++i) {
            SectionPoint& sp = plane.points[i];
            const int e = sp.Edge();
            for (int side = 0; side < 2; ++side) {
                if (!mesh.HasFace(e, side))
                    continue;
                // The face's second cut edge is one of its other two edges, so the later one is
                // looked up only when the next one is not cut.
                int other = plane.Find(mesh.NextEdge(e, side));
                if (other < 0)
                    other = plane.Find(mesh.NextNextEdge(e, side));
                if (other < 0)
                    continue;
                // Within a face the section runs from the edge where the face's halfedge falls to
                // the one where it rises, which gives the counter-clockwise sense. The two sides
                // of an edge have opposite halfedges, so they fill different links: with halfedge
                // 0 rising, side 0 sets the predecessor and side 1 the successor.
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
        // A walk starts with previous = -1, so from a point without a successor it goes backwards.
        // Direction cannot be taken for granted, because CloseGaps may join two ends that both
        // lack a successor; each then has the other as its successor.
        const SectionPoint& sp = plane.points[static_cast<std::size_t>(current)];
        return sp.successor == previous ? sp.predecessor : sp.successor;
    }

    // Tells whether a and b are the two ends of one chain that lies on a straight line. Joining
    // them would close a flat loop that runs out and back over itself, so FindBestGap passes over
    // such pairs.
    bool IsStraightChain(const SlicePlane& plane, int a, int b) const
    {
        const auto& pa = plane.points[static_cast<std::size_t>(a)].position;
        const auto& pb = plane.points[static_cast<std::size_t>(b)].position;
        if (pa == pb)
            return false;
        const OpenMesh::Vec3d u = (pb - pa).normalized();
        int previous = -1, current = a;
        // The step limit ends the walk even where links form a cycle that returns to neither a nor
        // b.
        for (std::size_t steps = 0; current != -1 && steps <= plane.points.size(); ++steps) {
            const auto& p = plane.points[static_cast<std::size_t>(current)].position;
            // u has unit length, so the cross product's length is the distance of p from the line;
            // 1e-6 is its square, a deviation of 0.001.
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

    // Tries the pairs of open ends and keeps the closest one in gapA and gapB. The comparison is
    // strict, so a gap of exactly the tolerance stays open and the first pair found wins a tie.
    bool FindBestGap(SlicePlane& plane) const
    {
        plane.gapA = plane.gapB = -1;
        const auto& ends = plane.openEnds;
        double best = tolerance2;
        for (std::size_t i = 0; i < ends.size(); ++i)
            for (std::size_t j = anyPair ? i + 1 : 0; j < ends.size(); ++j) {
                int a = ends[i], b = ends[j];
                // With oriented gaps a must be a chain's start and b a chain's end, so the pairs
                // are ordered and j runs over the whole list. For free pairs the order does not
                // matter, and j starts past i to try each pair once.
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

    // Sets the one free link of an open end. CloseGaps calls it in both directions, since a
    // one-sided link would let a walk cross the gap but not come back.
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
        // At most one entry per plane, its current best gap, ordered by squared length and then by
        // plane index.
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
            // A join removes open ends and lengthens a chain, which can change both the candidates
            // and the straight-chain test, so the plane is searched again. Other planes share no
            // points with it and keep their entries. Each join fills two free links, so the loop
            // comes to an end.
            if (FindBestGap(plane))
                gaps.emplace(plane.gapLength2, k);
        }
    }

    // Writes the linked points as polylines; a closed loop ends on its start point.
    void Chain(const SlicePlane& plane, std::vector<cadcam::G3dPolyLine<double>>& out)
    {
        // Stamps above planeStart mark points visited in this plane; the
        // walk's own stamp tells a point met twice in one walk, which only
        // links that do not pair up can cause.
        const std::uint32_t planeStart = stamp;
        // The marks are carried from plane to plane without clearing: stamp only grows, so marks
        // of earlier planes are at most planeStart and read as unvisited.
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
                    // Section points of edges that meet near a vertex on the
                    // plane lie within the point tolerance of each other; the
                    // last one then stands for the start, which AddPoint
                    // would drop, and ends the loop on the start exactly.
                    const cadcam::TPoint3d<double> start(polyline.GetStartPoint());
                    if (polyline.GetPointCount() > 2 && polyline.GetEndPoint() != start
                        && cadcam::IsEqual(polyline.GetEndPoint(), start, cadcam::DefaultPointTolerance()))
                        *(polyline.end() - 1) = start;
                    else
                        polyline.AddPoint(start);
                    break;
                }
                if (current != -1 && visited[static_cast<std::size_t>(current)] == stamp)
                    break;
            }
            out.push_back(std::move(polyline));
        };
        // Open chains go first, each from a point without a predecessor; a walk begun in the
        // middle would miss the part behind it. The visited test matters when two chains were
        // joined end to end: both have a start, and the walk from the first already covers the
        // second.
        for (std::size_t i = 0; i < plane.points.size(); ++i) {
            const auto& sp = plane.points[i];
            if (sp.successor != -1 && sp.predecessor == -1 && visited[i] <= planeStart)
                walk(static_cast<int>(i));
        }
        // Whatever is still unmarked, closed loops above all, is walked from its lowest point
        // index.
        for (std::size_t i = 0; i < plane.points.size(); ++i)
            if (visited[i] <= planeStart)
                walk(static_cast<int>(i));
    }

private:
    const Edges& mesh;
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

namespace {

template <typename Edges>
void SliceEdgesByParallelPlanes(const Edges& edges, const OpenMesh::Vec3d* points, std::size_t vertexCount,
                                const cadcam::TPoint3d<double>& n, const cadcam::TPoint3d<double>& p,
                                double planeDist, std::uint32_t planeCount, bool closeGaps, double gapTolerance,
                                bool orientedGaps, std::vector<std::vector<cadcam::G3dPolyLine<double>>>& out)
{
    // All checks come before out is touched, so a call they reject leaves the caller's sections
    // alone. Finiteness goes first because a NaN distance would pass the zero test.
    requireFinitePlanes(n, p, planeDist);
    if (std::fabs(planeDist) <= 1e-16 && planeCount > 1)
        throw std::logic_error("planeDist can't be 0");
    out.clear();
    if (planeCount == 0)
        return;

    const OpenMesh::Vec3d direction(n.GetX(), n.GetY(), n.GetZ());
    // Heights of all vertices, deleted ones included (no live edge reads them).
    std::vector<double> heights(vertexCount);
    // n is used at its given length, so heights and plane offsets are scaled by it alike: with n =
    // (0, 0, 2) and planeDist = 1 the planes lie 0.5 apart in z. A zero normal gives all vertices
    // the same height, no edge is cut and every list stays empty.
    for (std::size_t v = 0; v < heights.size(); ++v)
        heights[v] = OpenMesh::dot(direction, points[v]);
    const double d0 = n.GetX() * p.GetX() + n.GetY() * p.GetY() + n.GetZ() * p.GetZ();

    PlaneSlicer<Edges> slicer(edges, gapTolerance, !orientedGaps);
    slicer.planes.resize(planeCount);
    for (std::uint32_t k = 0; k < planeCount; ++k)
        slicer.planes[k].offset = planeCount == 1 ? d0 : d0 + k * planeDist;
    slicer.ComputeSections(points, heights, d0, planeDist);
    for (auto& plane : slicer.planes)
        slicer.Link(plane);
    if (closeGaps)
        slicer.CloseGaps();
    // One list per plane even where nothing is cut, so that out[k] belongs to plane k.
    out.resize(planeCount);
    for (std::uint32_t k = 0; k < planeCount; ++k)
        slicer.Chain(slicer.planes[k], out[k]);
}

} // namespace

void SliceByParallelPlanes(const TriMesh& mesh, const cadcam::TPoint3d<double>& n, const cadcam::TPoint3d<double>& p,
                           double planeDist, std::uint32_t planeCount, bool closeGaps, double gapTolerance,
                           bool orientedGaps, std::vector<std::vector<cadcam::G3dPolyLine<double>>>& out)
{
    // PlaneSlicer keeps a reference to the temporary view, which lives until this call returns.
    SliceEdgesByParallelPlanes(OpenMeshEdges(mesh), mesh.points(), mesh.n_vertices(), n, p, planeDist, planeCount,
                               closeGaps, gapTolerance, orientedGaps, out);
}

void SliceByParallelPlanes(const SliceEdges& edges, const cadcam::TPoint3d<double>& n,
                           const cadcam::TPoint3d<double>& p, double planeDist, std::uint32_t planeCount,
                           bool closeGaps, double gapTolerance, bool orientedGaps,
                           std::vector<std::vector<cadcam::G3dPolyLine<double>>>& out)
{
    SliceEdgesByParallelPlanes(PreparedEdges(edges), edges.points.data(), edges.points.size(), n, p, planeDist,
                               planeCount, closeGaps, gapTolerance, orientedGaps, out);
}

// Merges the points, drops collapsed triangles, checks that each vertex has a single fan, and only
// then numbers the edges.
bool PrepareSliceEdges(const cadcam::TMesh<double>& mesh, SliceEdges& out)
{
    // The vertices and faces as the conversion to OpenMesh takes them.
    std::vector<cadcam::TPoint3d<double>> points;
    std::vector<std::uint32_t> corners;
    cadcam::MergedCorners(mesh, 0, points, corners);
    std::vector<std::array<int, 3>> faces;
    faces.reserve(corners.size() / 3);
    for (std::size_t i = 0; i < corners.size(); i += 3) {
        const int a = static_cast<int>(corners[i]);
        const int b = static_cast<int>(corners[i + 1]);
        const int c = static_cast<int>(corners[i + 2]);
        // Merging can give two corners of a triangle the same index; such a face has no area and
        // would add an edge from a vertex to itself.
        if (a != b && b != c && c != a)
            faces.push_back({a, b, c});
    }
    corners = {};
    const std::size_t vertexCount = points.size();
    if (vertexCount >= std::size_t(std::numeric_limits<int>::max()) / 2
        || faces.size() >= std::size_t(std::numeric_limits<int>::max()) / 4)
        return false;

    // Per vertex, the link of its fan: for each face at it, the edge
    // between the face's other two corners, in the face's turning order.
    std::vector<int> first(vertexCount + 1, 0);
    // Counts the faces per vertex and sums the counts, so that the links of v occupy first[v] up
    // to first[v + 1]. Faces (0,1,2) and (0,2,3) give first = 0, 2, 3, 5, 6, and vertex 0 gets the
    // links (1,2) and (2,3).
    for (const auto& f : faces)
        for (const int v : f)
            ++first[std::size_t(v) + 1];
    for (std::size_t v = 0; v < vertexCount; ++v)
        first[v + 1] += first[v];
    std::vector<std::pair<int, int>> links(std::size_t(first.back()));
    {
        // A moving copy of the start positions, because first is still needed unchanged by the fan
        // check and the slot layout.
        std::vector<int> fill(first.begin(), first.end() - 1);
        for (const auto& f : faces)
            for (std::size_t i = 0; i < 3; ++i)
                links[std::size_t(fill[std::size_t(f[i])]++)] = {f[(i + 1) % 3], f[(i + 2) % 3]};
    }

    // OpenMesh's add_face fails, and its importer then copies the face's
    // vertices, where a directed edge is used twice or a vertex's faces do
    // not make one fan; such meshes are left to the conversion. Per vertex
    // of a link (stamped with the fan's vertex): its incoming link edges and
    // its successor.
    std::vector<int> seen(vertexCount, -1), incoming(vertexCount, 0), successor(vertexCount, -1);
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const int begin = first[v], end = first[v + 1];
        if (begin == end)
            continue;
        for (int k = begin; k < end; ++k) {
            const auto [b, c] = links[std::size_t(k)];
            for (const int w : {b, c})
                if (seen[std::size_t(w)] != int(v)) {
                    seen[std::size_t(w)] = int(v);
                    incoming[std::size_t(w)] = 0;
                    successor[std::size_t(w)] = -1;
                }
            // For a face (v, b, c), a second link leaving b means that v to b is used twice, and a
            // second one entering c means the same for c to v.
            if (successor[std::size_t(b)] >= 0 || ++incoming[std::size_t(c)] > 1)
                return false;
            successor[std::size_t(b)] = c;
        }
        // Paths and cycles: one fan when the walk from a path's start, or
        // from anywhere on a cycle, meets every link edge.
        int start = links[std::size_t(begin)].first;
        // A vertex on the boundary has an open path of links, which must be walked from the one
        // vertex nothing leads to; from elsewhere the count would fall short. On a closed cycle no
        // such vertex exists and the first link serves.
        for (int k = begin; k < end; ++k)
            if (incoming[std::size_t(links[std::size_t(k)].first)] == 0) {
                start = links[std::size_t(k)].first;
                break;
            }
        const int count = end - begin;
        int walked = 0;
        for (int w = successor[std::size_t(start)]; walked < count; w = successor[std::size_t(w)]) {
            ++walked;
            if (w == start || successor[std::size_t(w)] < 0)
                break;
        }
        // Links (1,2) and (2,3) are walked as 1, 2, 3, two steps for two links, and pass. Links
        // (1,2) and (3,4) stop after one step: two fans meet at v, and the mesh is refused.
        if (walked != count)
            return false;
    }

    // Edges numbered as add_face makes them: in face order, a face's new
    // edges in corner order, halfedge 0 running as the face first used it.
    SliceEdges edges;
    // A closed mesh has three edges for every two faces; a boundary adds more. This only sizes the
    // reservations.
    const std::size_t edgeEstimate = faces.size() * 3 / 2 + 16;
    edges.from.reserve(edgeEstimate);
    edges.to.reserve(edgeEstimate);
    edges.next.reserve(2 * edgeEstimate);
    edges.nextNext.reserve(2 * edgeEstimate);
    edges.points.reserve(vertexCount);
    for (const auto& p : points)
        edges.points.emplace_back(p.GetX(), p.GetY(), p.GetZ());
    // Per lower vertex, its edges to higher ones, at most two per corner.
    std::vector<int> slotFirst(vertexCount + 1, 0);
    for (std::size_t v = 0; v < vertexCount; ++v)
        slotFirst[v + 1] = slotFirst[v] + 2 * (first[v + 1] - first[v]);
    std::vector<int> slotCount(vertexCount, 0);
    std::vector<std::pair<int, int>> slots(std::size_t(slotFirst.back()));
    // Returns the halfedge from u to w, making the edge on first use. Edges are filed under their
    // lower vertex, so both directions find the same one; the result is 2 * e in the direction of
    // first use and 2 * e + 1 against it.
    const auto halfedgeOf = [&](int u, int w) {
        const int lo = std::min(u, w), hi = std::max(u, w);
        const int begin = slotFirst[std::size_t(lo)];
        for (int k = begin; k < begin + slotCount[std::size_t(lo)]; ++k)
            if (slots[std::size_t(k)].first == hi) {
                const int e = slots[std::size_t(k)].second;
                return 2 * e + (edges.from[std::size_t(e)] == u ? 0 : 1);
            }
        const int e = int(edges.from.size());
        edges.from.push_back(u);
        edges.to.push_back(w);
        edges.next.push_back(-1);
        edges.next.push_back(-1);
        edges.nextNext.push_back(-1);
        edges.nextNext.push_back(-1);
        slots[std::size_t(begin + slotCount[std::size_t(lo)]++)] = {hi, e};
        return 2 * e;
    };
    for (const auto& f : faces) {
        int h[3];
        for (int i = 0; i < 3; ++i)
            h[i] = halfedgeOf(f[std::size_t(i)], f[std::size_t((i + 1) % 3)]);
        for (int i = 0; i < 3; ++i) {
            // Halving a halfedge index gives its edge. In faces (0,1,2) and (0,2,3), edge 2 is
            // first used from 2 to 0, so the second face meets it as halfedge 5 and stores next =
            // 3 and nextNext = 4 there. Sides no face writes keep the -1 that HasFace reads as
            // empty.
            edges.next[std::size_t(h[i])] = h[(i + 1) % 3] / 2;
            edges.nextNext[std::size_t(h[i])] = h[(i + 2) % 3] / 2;
        }
    }
    // The first write to out, which is why every refusal above leaves it untouched.
    out = std::move(edges);
    return true;
}

void SliceTMeshByParallelPlanes(const cadcam::TMesh<double>& mesh, const cadcam::TPoint3d<double>& n,
                                const cadcam::TPoint3d<double>& p, double planeDist, std::uint32_t planeCount,
                                bool closeGaps, double gapTolerance, bool orientedGaps,
                                std::vector<std::vector<cadcam::G3dPolyLine<double>>>& out)
{
    // Checked here as well as in the slicer, so that bad arguments fail before the mesh is
    // prepared or converted.
    requireFinitePlanes(n, p, planeDist);
    if (std::fabs(planeDist) <= 1e-16)
        throw std::logic_error("planeDist can't be 0");
    SliceEdges edges;
    if (PrepareSliceEdges(mesh, edges)) {
        SliceByParallelPlanes(edges, n, p, planeDist, planeCount, closeGaps, gapTolerance, orientedGaps, out);
        return;
    }
    TriMesh converted;
    cadcam::ConvertTMeshToOpenMesh(converted, mesh);
    SliceByParallelPlanes(converted, n, p, planeDist, planeCount, closeGaps, gapTolerance, orientedGaps, out);
}

} // namespace OpenMeshUtils
