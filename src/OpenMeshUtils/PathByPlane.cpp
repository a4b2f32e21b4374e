/*
 * Finds a vertex path between two mesh vertices by following the cut of a plane from triangle to
 * triangle, and splits the edges it crosses. GetPathByPlane builds the plane and turns expected
 * failures into a false result; FindPathByPlane settles adjacent and boundary cases and leaves the
 * rest to PlaneWalk. The walk collects crossings on two sides before the chosen side becomes
 * vertices through CrossingsToVertices, which does the splitting. When a side stops at the mesh
 * boundary, the walk may call FindPathByPlane again from the end vertex. Splits stay in the mesh
 * even if the search fails later.
 */
#include "OpenMeshUtils/PathByPlane.h"

#include "OpenMeshUtils/ShortestPathOnMeshBoundary.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>

namespace OpenMeshUtils::PathByPlane {

namespace {


// Compares per axis with an absolute limit of 1e-6 in mesh units, so (0, 0, 0) and (9e-7, 9e-7,
// 9e-7) agree although they lie about 1.6e-6 apart.
bool PlaneAgree(const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& b)
{
    for (int k = 0; k < 3; ++k)
        if (std::abs(a[k] - b[k]) > 1e-6)
            return false;
    return true;
}

// Lets OneArrived keep a running length instead of summing the whole path after each step.
double LastStepLength(const CrossingPath& path)
{
    return path.size() < 2 ? 0.0 : (path[path.size() - 1].point - path[path.size() - 2].point).norm();
}

// A walk is deterministic per halfedge, so a walk that keeps going cycles;
// checked every hundred records.
bool RanIntoLoop(const CrossingPath& path)
{
    if (path.empty() || path.size() % 100 != 0)
        return false;
    // Five visits to one halfedge count as a cycle. A cycle of 20 crossings entered right after
    // the start record spreads 99 records over 20 halfedges by the first check, so some reach
    // five; a cycle of 30 passes at 100 records and is caught at 200.
    std::map<OpenMesh::HalfedgeHandle, int> counts;
    for (const PlaneCrossing& c : path)
        if (++counts[c.halfedge] >= 5)
            return true;
    return false;
}

std::optional<OpenMesh::Vec3d> SegmentCrossing(const SlicingPlane& plane, const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& b)
{
    // A vertex on the plane counts as not positive, so an edge from it to the positive side
    // crosses at that vertex, while an edge to the negative side or within the plane has no
    // crossing.
    if (plane.IsPositive(a) == plane.IsPositive(b))
        return std::nullopt;
    const OpenMesh::Vec3d dir = b - a;
    const double den = OpenMesh::dot(plane.normal, dir);
    // Rounding can put the ends on different sides and still give a zero denominator; the midpoint
    // avoids the division.
    if (den == 0)
        return (a + b) * 0.5;
    // With a at height 3 over the plane and b at -1, t is (0 - 3) / (-1 - 3) = 0.75. The clamp
    // keeps rounding from moving the point off the edge.
    const double t =
        std::clamp((OpenMesh::dot(plane.normal, plane.point) - OpenMesh::dot(plane.normal, a)) / den, 0.0, 1.0);
    return a + dir * t;
}

// The record carries the opposite halfedge, which lies in the face across the edge, so
// TryNextCrossing can go on from it directly.
template <class MeshT>
std::optional<PlaneCrossing> HalfedgeCrossing(const MeshT& mesh, const SlicingPlane& plane, OpenMesh::HalfedgeHandle h)
{
    const auto point =
        SegmentCrossing(plane, mesh.point(mesh.to_vertex_handle(h)), mesh.point(mesh.from_vertex_handle(h)));
    if (!point)
        return std::nullopt;
    return PlaneCrossing{*point, mesh.opposite_halfedge_handle(h)};
}

// The two halfedges after h are the other sides of the triangle being entered. If the plane
// separates the ends of h, the third vertex falls on the side of one of them, so exactly one other
// side is crossed and the order of the tests has no effect. A boundary halfedge has no triangle,
// which is why callers test for the boundary first.
template <class MeshT>
std::optional<PlaneCrossing> TryNextCrossing(const MeshT& mesh, const SlicingPlane& plane, OpenMesh::HalfedgeHandle h)
{
    const auto first = mesh.next_halfedge_handle(h);
    if (auto crossing = HalfedgeCrossing(mesh, plane, first))
        return crossing;
    return HalfedgeCrossing(mesh, plane, mesh.next_halfedge_handle(first));
}

const char* const noCrossing = "there must be intersection between the slicing plane and an edge!";

template <class MeshT>
PlaneCrossing NextCrossing(const MeshT& mesh, const SlicingPlane& plane, OpenMesh::HalfedgeHandle h)
{
    if (auto crossing = TryNextCrossing(mesh, plane, h))
        return *crossing;
    throw PathByPlaneFailure(noCrossing);
}

// Appends tail backwards without its last vertex, which path ends with.
void AppendReversedWithoutLast(VertexPath& path, const VertexPath& tail)
{
    if (!tail.empty())
        path.insert(path.end(), tail.rbegin() + 1, tail.rend());
}

// One call of FindPathByPlane from an interior start.
template <class MeshT>
class PlaneWalk
{
public:
    // The start must be an interior vertex not adjacent to the end, as FindPathByPlane ensures:
    // Run needs a full ring of faces around it and does not test the first two crossings for
    // arrival.
    PlaneWalk(MeshT& mesh_, const SlicingPlane& plane_, double tolerance_, OpenMesh::VertexHandle start_, OpenMesh::VertexHandle end_)
        : mesh(mesh_), plane(plane_), tolerance(tolerance_), start(start_), end(end_)
    {
    }

    VertexPath Run()
    {
        // The plane need not cross h0. It gives the start records an edge that touches start, so
        // that VertexAtCrossing finds start at distance zero.
        const OpenMesh::HalfedgeHandle h0 = mesh.halfedge_handle(start);
        left.push_back({mesh.point(start), h0});
        right.push_back({mesh.point(start), mesh.opposite_halfedge_handle(h0)});
        // Tests the edge opposite start in each surrounding face. The plane passes through start,
        // so a simple section leaves this ring once in each direction; with another count there is
        // no clear pair of walks.
        std::vector<PlaneCrossing> ring;
        for (auto face : mesh.vf_range(start))
            for (auto h : mesh.fh_range(face))
                if (mesh.from_vertex_handle(h) != start && mesh.to_vertex_handle(h) != start)
                    if (auto crossing = HalfedgeCrossing(mesh, plane, h))
                        ring.push_back(*crossing);
        if (ring.size() == 1)
            throw PathByPlaneFailure("intersections.size() must be greater than 1!");
        if (ring.size() != 2)
            throw PathByPlaneFailure("intersections must have only 2 elements!");
        left.push_back(ring[0]);
        right.push_back(ring[1]);

        // Each turn moves a side by at most one triangle. A side at the boundary waits while the
        // other goes on, until one arrives, both are at the boundary or the walk fails.
        for (;;) {
            if (!AtBoundary(left)) {
                const PlaneCrossing crossing = NextCrossing(mesh, plane, left.back().halfedge);
                left.push_back(crossing);
                // Arrival means that the crossed edge touches end. The plane passes through end,
                // so the crossing is practically there already; the extra record makes the exact
                // end point the last one, and CrossingsToVertices drops the repeat if both give
                // the same vertex.
                if (Arrives(crossing)) {
                    left.push_back({mesh.point(end), crossing.halfedge});
                    return OneArrived(left, right, "right");
                }
                CheckStartReachedAgain(left);
                if (RanIntoLoop(left))
                    throw PathByPlaneFailure("Left path ran into infinite loop.");
            }
            if (AtBoundary(left) && AtBoundary(right))
                return BothAtBoundary();
            if (!AtBoundary(right)) {
                const auto crossing = TryNextCrossing(mesh, plane, right.back().halfedge);
                if (RanIntoLoop(right))
                    throw PathByPlaneFailure("Right path ran into infinite loop.");
                if (!crossing)
                    throw PathByPlaneFailure(noCrossing);
                right.push_back(*crossing);
                if (Arrives(*crossing)) {
                    right.push_back({mesh.point(end), crossing->halfedge});
                    return OneArrived(right, left, "left");
                }
                CheckStartReachedAgain(right);
            }
        }
    }

private:
    bool AtBoundary(const CrossingPath& path) const { return mesh.is_boundary(path.back().halfedge); }

    bool Arrives(const PlaneCrossing& c) const
    {
        return mesh.from_vertex_handle(c.halfedge) == end || mesh.to_vertex_handle(c.halfedge) == end;
    }

    // A section that closes on itself without meeting end comes back to start. The halfedge must
    // touch start as well, because another part of the surface may pass through the same position.
    void CheckStartReachedAgain(const CrossingPath& path) const
    {
        const PlaneCrossing& last = path.back();
        if (!PlaneAgree(last.point, mesh.point(start)))
            return;
        if (mesh.from_vertex_handle(last.halfedge) == start || mesh.to_vertex_handle(last.halfedge) == start)
            throw PathByPlaneFailure("No solution found, because the start point has been reached again.");
    }

    VertexPath Vertices(const CrossingPath& path) { return CrossingsToVertices(path, plane, tolerance, mesh); }

    // The arrived walk wins unless the other one, stepped on, arrives
    // sooner or reaches the boundary with a shorter way back to the end.
    VertexPath OneArrived(const CrossingPath& arrived, CrossingPath& other, const std::string& otherName)
    {
        const double arrivedLength = CrossingPathLength(arrived);
        const OpenMesh::Vec3d endPoint = mesh.point(end);
        // The straight distance is the least the other side still has to cover. With 7 walked, 4
        // to go and an arrived length of 10, 11 > 10 settles the choice without another step.
        if ((other.back().point - endPoint).norm() + CrossingPathLength(other) > arrivedLength)
            return Vertices(arrived);
        double current = CrossingPathLength(other);
        const std::string loopText = std::string(otherName == "left" ? "Left" : "Right") + " path ran into infinite loop.";
        while (!AtBoundary(other) && arrivedLength > current) {
            StepCrossingPath(plane, other, mesh);
            current += LastStepLength(other);
            if (current > arrivedLength)
                return Vertices(arrived);
            if (PlaneAgree(other.back().point, endPoint))
                return Vertices(other);
            // Zero-length steps (around a vertex in the plane) never add up.
            if (RanIntoLoop(other))
                throw PathByPlaneFailure(loopText);
        }
        if (!AtBoundary(other))
            throw PathByPlaneFailure("The last " + otherName + " path point must be on the boundary!");
        // The search back needs a vertex to aim for, so the boundary edge is split before it is
        // known whether this side wins.
        const OpenMesh::VertexHandle otherEnd = VertexAtCrossing(other.back(), plane, tolerance, mesh);
        if (!otherEnd.is_valid())
            throw PathByPlaneFailure(otherName + "PathEnd must be valid!");
        // Runs from end to otherEnd, hence the reversed append below. Unless the two are adjacent,
        // an interior end starts a new walk and a boundary end follows the boundary.
        const VertexPath back = FindPathByPlane(end, otherEnd, plane, mesh, tolerance);
        // An empty way back (no boundary path to the end) cannot win.
        if (!back.empty() && arrivedLength > CrossingPathLength(other) + VertexPathLength(mesh, back)) {
            VertexPath path = Vertices(other);
            AppendReversedWithoutLast(path, back);
            return path;
        }
        return Vertices(arrived);
    }

    VertexPath BothAtBoundary()
    {
        if (mesh.is_boundary(end))
            return JoinAlongBoundary();
        // Both stopping points become vertices first. The searches from end then start on a mesh
        // that has these splits, and the second also sees the splits of the first.
        const OpenMesh::VertexHandle leftEnd = VertexAtCrossing(left.back(), plane, tolerance, mesh);
        if (!leftEnd.is_valid())
            throw PathByPlaneFailure("leftPathEndVertex must be valid!");
        const OpenMesh::VertexHandle rightEnd = VertexAtCrossing(right.back(), plane, tolerance, mesh);
        if (!rightEnd.is_valid())
            throw PathByPlaneFailure("rightPathEndVertex must be valid!");
        const VertexPath path1 = FindPathByPlane(end, leftEnd, plane, mesh, tolerance);
        const VertexPath path2 = FindPathByPlane(end, rightEnd, plane, mesh, tolerance);
        if (path1.empty() && path2.empty())
            throw PathByPlaneFailure("path1 and path2 must not be empty simultaneously!");
        // Only the ways back from the end are compared.
        const double g = VertexPathLength(mesh, path1);
        const double f = VertexPathLength(mesh, path2);
        // A zero length is taken as no way back on that side. Otherwise the shorter way back wins,
        // and left on a tie: with 4 for path1 and 3 for path2 the right walk is used.
        if (g == 0)
            return Join(right, path2);
        if (f == 0)
            return Join(left, path1);
        return f < g ? Join(right, path2) : Join(left, path1);
    }

    VertexPath Join(const CrossingPath& walk, const VertexPath& fromEnd)
    {
        if (walk.empty())
            throw PathByPlaneFailure("path must not be empty!");
        if (fromEnd.empty())
            throw PathByPlaneFailure("reversedEndOfPath must not be empty!");
        VertexPath path = Vertices(walk);
        AppendReversedWithoutLast(path, fromEnd);
        return path;
    }

    // Here the walked length counts too, unlike for an interior end. The stopping points are made
    // vertices before the searches, which run from vertex to vertex along the boundary.
    VertexPath JoinAlongBoundary()
    {
        if (left.empty())
            throw PathByPlaneFailure("leftPath must not be empty!");
        if (right.empty())
            throw PathByPlaneFailure("rightPath must not be empty!");
        if (!mesh.is_boundary(end))
            throw PathByPlaneFailure("target must be on the boundary!");
        const OpenMesh::VertexHandle leftStart = VertexAtCrossing(left.back(), plane, tolerance, mesh);
        if (!leftStart.is_valid())
            throw PathByPlaneFailure("leftPathStart must be valid!");
        const OpenMesh::VertexHandle rightStart = VertexAtCrossing(right.back(), plane, tolerance, mesh);
        if (!rightStart.is_valid())
            throw PathByPlaneFailure("rightPathStart must be valid!");
        const VertexPath toEndLeft = ShortestPathOnMeshBoundary(mesh, leftStart, end);
        const VertexPath toEndRight = ShortestPathOnMeshBoundary(mesh, rightStart, end);
        // The boundary path begins with the vertex where the walk stopped, so its first element is
        // skipped to avoid a repeat.
        const auto joined = [this](const CrossingPath& walk, const VertexPath& alongBoundary) {
            VertexPath path = Vertices(walk);
            path.insert(path.end(), alongBoundary.begin() + 1, alongBoundary.end());
            return path;
        };
        // An empty path means no way was found: GetPathByPlane reports it as a failure, and
        // OneArrived keeps the walk that arrived.
        if (toEndLeft.empty() && toEndRight.empty())
            return {};
        if (toEndLeft.empty())
            return joined(right, toEndRight);
        if (toEndRight.empty())
            return joined(left, toEndLeft);
        const double l = VertexPathLength(mesh, toEndLeft) + CrossingPathLength(left);
        const double r = VertexPathLength(mesh, toEndRight) + CrossingPathLength(right);
        // A tie goes to the right: 2 walked plus 5 along the boundary against 3 plus 4 is 7 on
        // both sides.
        return r > l ? joined(left, toEndLeft) : joined(right, toEndRight);
    }

    MeshT& mesh;
    // Held by reference, so the plane must outlive the walk.
    const SlicingPlane& plane;
    double tolerance;
    OpenMesh::VertexHandle start;
    OpenMesh::VertexHandle end;
    // Records in walking order, beginning with start; the last one tells where the next step
    // enters.
    CrossingPath left;
    CrossingPath right;
};

} // namespace

double CrossingPathLength(const CrossingPath& path)
{
    double length = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        length += (path[i].point - path[i - 1].point).norm();
    return length;
}

template <class MeshT>
void StepCrossingPath(const SlicingPlane& plane, CrossingPath& path, const MeshT& mesh)
{
    if (path.empty())
        throw PathByPlaneFailure("path must not be empty!");
    if (mesh.is_boundary(path.back().halfedge))
        throw PathByPlaneFailure("The last intersection point in the given path must not be on the boundary!");
    path.push_back(NextCrossing(mesh, plane, path.back().halfedge));
}

template <class MeshT>
OpenMesh::VertexHandle VertexAtCrossing(const PlaneCrossing& crossing, const SlicingPlane& plane, double tolerance,
                                        MeshT& mesh)
{
    const OpenMesh::HalfedgeHandle h = crossing.halfedge;
    // For an edge of length 2 and a tolerance of 0.01 the limit is min(0.002, 0.01) = 0.002, so
    // short edges are not swallowed by a large tolerance.
    const double snap = std::min(0.001 * mesh.calc_edge_length(h), tolerance);
    // An exact hit is the vertex whatever the tolerance: splitting an edge
    // at its own end would leave a zero-length edge.
    for (const OpenMesh::VertexHandle end : {mesh.to_vertex_handle(h), mesh.from_vertex_handle(h)}) {
        const double d = (crossing.point - mesh.point(end)).norm();
        if (d < snap || d == 0)
            return end;
    }
    // An edge within the plane has no single crossing to split at. The ends are tried first, so a
    // record placed exactly on one of them still gives its vertex.
    const auto inPlane = [&](OpenMesh::VertexHandle v) {
        return std::abs(OpenMesh::dot(mesh.point(v) - plane.point, plane.normal)) <= 1e-6;
    };
    if (inPlane(mesh.to_vertex_handle(h)) && inPlane(mesh.from_vertex_handle(h)))
        return OpenMesh::VertexHandle();
    // Splitting only adds elements, so the handles held by other crossing records stay valid.
    const OpenMesh::VertexHandle vertex = mesh.add_vertex(crossing.point);
    mesh.split(mesh.edge_handle(h), vertex);
    if (!vertex.is_valid())
        throw std::runtime_error("newVertex must be a valid vertex handle!");
    return vertex;
}

// Successive crossings lie on sides of one triangle. Splitting the first edge joins its new vertex
// to the opposite corner, and splitting the second then joins the two new vertices, so converting
// in walking order yields neighbours. Several crossings around one vertex snap to it and are
// stored once.
template <class MeshT>
VertexPath CrossingsToVertices(const CrossingPath& path, const SlicingPlane& plane, double tolerance, MeshT& mesh)
{
    VertexPath vertices;
    for (const PlaneCrossing& crossing : path) {
        const OpenMesh::VertexHandle v = VertexAtCrossing(crossing, plane, tolerance, mesh);
        if (v.is_valid() && (vertices.empty() || vertices.back() != v))
            vertices.push_back(v);
    }
    return vertices;
}

template <class MeshT>
VertexPath FindPathByPlane(OpenMesh::VertexHandle start, OpenMesh::VertexHandle end, const SlicingPlane& plane, MeshT& mesh,
                           double tolerance)
{
    // A std::runtime_error passes through the handler in GetPathByPlane, so equal ends must be
    // ruled out by the caller.
    if (start == end)
        throw std::runtime_error("start must not be equal to end!");
    if (AreAdjacent(mesh, start, end))
        return {start, end};
    const bool startOnBoundary = mesh.is_boundary(start);
    if (startOnBoundary && mesh.is_boundary(end)) {
        VertexPath path = ShortestPathOnMeshBoundary(mesh, start, end);
        if (path.empty())
            throw PathByPlaneFailure("pathAlongBoundary must not be empty!");
        return path;
    }
    // PlaneWalk needs an interior start, so the search runs from the other end and the result is
    // turned round. The swapped call cannot swap again, as its start is not on the boundary.
    if (startOnBoundary) {
        VertexPath path = FindPathByPlane(end, start, plane, mesh, tolerance);
        std::reverse(path.begin(), path.end());
        return path;
    }
    return PlaneWalk<MeshT>(mesh, plane, tolerance, start, end).Run();
}

// The outputs are cleared first, so a failed search leaves an empty path and zero length.
template <class MeshT>
bool GetPathByPlane(OpenMesh::VertexHandle a, OpenMesh::VertexHandle b, const OpenMesh::Vec3d& direction, MeshT& mesh, double tolerance,
                    VertexPath& path, double& length)
{
    path.clear();
    length = 0;
    const OpenMesh::Vec3d chord = (mesh.point(b) - mesh.point(a)).normalize();
    // The test expects direction to have unit length. It rejects chords within about 1.4e-6
    // radians of the direction, where the cross product is too small to give a reliable normal.
    if (std::abs(std::abs(OpenMesh::dot(chord, direction)) - 1) <= 1e-12)
        throw std::runtime_error("Cannot build slicing plane");
    // A chord (1, 0, 0) with direction (0, 0, 1) gives the normal (0, -1, 0), a plane that
    // contains both.
    const SlicingPlane plane{mesh.point(a), OpenMesh::cross(chord, direction).normalize()};
    try {
        VertexPath found = FindPathByPlane(a, b, plane, mesh, tolerance);
        if (found.empty())
            throw PathByPlaneFailure("path is empty");
        length = VertexPathLength(mesh, found);
        path = std::move(found);
        return true;
    } catch (const PathByPlaneFailure& failure) {
        std::cerr << failure.Message() << std::endl;
        return false;
    }
}

// The template bodies are in a source file, so other sources can link only against the
// instantiations listed here; another mesh type needs its own set.
template bool GetPathByPlane(OpenMesh::VertexHandle, OpenMesh::VertexHandle, const OpenMesh::Vec3d&, OpenMesh::TriMesh_ArrayKernelT<MyTraits>&, double, VertexPath&,
                             double&);
template VertexPath FindPathByPlane(OpenMesh::VertexHandle, OpenMesh::VertexHandle, const SlicingPlane&, OpenMesh::TriMesh_ArrayKernelT<MyTraits>&, double);
template OpenMesh::VertexHandle VertexAtCrossing(const PlaneCrossing&, const SlicingPlane&, double, OpenMesh::TriMesh_ArrayKernelT<MyTraits>&);
template VertexPath CrossingsToVertices(const CrossingPath&, const SlicingPlane&, double, OpenMesh::TriMesh_ArrayKernelT<MyTraits>&);
template void StepCrossingPath(const SlicingPlane&, CrossingPath&, const OpenMesh::TriMesh_ArrayKernelT<MyTraits>&);

} // namespace OpenMeshUtils::PathByPlane
