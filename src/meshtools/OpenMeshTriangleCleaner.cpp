/*
 * Removes zero-area faces from a triangle mesh and tells whether a closed loop is thin. The mesh
 * pass only marks elements as deleted while it walks the faces and compacts the arrays once at the
 * end. The loop test first accepts very short loops and sharp triangles, then splits what is left
 * at two far-apart points and measures each half against the other.
 */
#include "meshtools/OpenMeshTriangleCleaner.h"

#include "cadcam/DistCalcPolyLineOpt.h"

#include <algorithm>
#include <cmath>

namespace meshtools {

namespace {

bool IsValidHalfedge(const OpenMeshUtils::TriMesh& mesh, OpenMesh::HalfedgeHandle h)
{
    // Each edge owns two halfedges, so 10 edges give the valid indices 0 to 19; an invalid handle
    // has index -1.
    return h.idx() >= 0 && std::size_t(h.idx()) < 2 * mesh.n_edges();
}

// Whether every point of chain except its last lies within width of the
// other chain. A chain without a segment leaves nothing to measure from,
// so it does not separate the two sides.
bool StaysWithin(double width, const cadcam::G3dPolyLine<double>& chain, const cadcam::G3dPolyLine<double>& other)
{
    if (other.GetPointCount() < 2)
        return true;
    cadcam::DistCalcPolyLineOpt calculator(other);
    const auto& points = chain.GetPoints();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        cadcam::Point3d foot;
        double parameter = 0;
        std::uint64_t index = 0;
        if (calculator.CalcMinDistance(points[i], foot, parameter, index) > width)
            return false;
    }
    return true;
}

} // namespace

void CollapseDegenerateTriangles(OpenMeshUtils::TriMesh& mesh)
{
    for (const auto f : mesh.faces()) {
        // Faces removed by an earlier collapse stay in the arrays until the garbage collection, so
        // the walk can still meet them.
        if (mesh.status(f).deleted())
            continue;
        // The stored normals are not refreshed inside the loop, so they must be up to date before
        // the call.
        const auto& normal = mesh.normal(f);
        if (normal[0] != 0 || normal[1] != 0 || normal[2] != 0)
            continue;
        const auto h0 = mesh.halfedge_handle(f);
        if (!IsValidHalfedge(mesh, h0)) {
            mesh.delete_face(f, true);
            continue;
        }
        const auto h1 = mesh.next_halfedge_handle(h0);
        if (!IsValidHalfedge(mesh, h1)) {
            mesh.delete_face(f, true);
            continue;
        }
        auto h = mesh.calc_edge_length(h1) > mesh.calc_edge_length(h0) ? h0 : h1;
        // A collapse merges the halfedge's start vertex into its end vertex; where the topology
        // forbids one direction, the other may still be possible.
        if (!mesh.is_collapse_ok(h))
            h = mesh.opposite_halfedge_handle(h);
        if (mesh.is_collapse_ok(h)) {
            mesh.collapse(h);
            continue;
        }
        // Edge deletion needs the halfedge that has a face.
        if (mesh.is_boundary(h))
            h = mesh.opposite_halfedge_handle(h);
        mesh.delete_edge(mesh.edge_handle(h), true);
    }
    // Compacting renumbers the elements, so handles taken before the call are no longer valid
    // after it.
    mesh.garbage_collection(true, true, true);
    mesh.update_normals();
}

bool IsSliverTriangleLoop(const cadcam::G3dPolyLine<double>& loop)
{
    const std::size_t n = loop.GetPointCount();
    if (n <= 3)
        return true;
    if (n > 4)
        return false;
    const auto& p = loop.GetPoints();
    cadcam::Point3d e0 = p[1] - p[0], e1 = p[2] - p[1], e2 = p[3] - p[2];
    if (e0.GetLength() <= 1e-16 || e1.GetLength() <= 1e-16 || e2.GetLength() <= 1e-16)
        return true;
    e0.Normalize();
    e1.Normalize();
    e2.Normalize();
    const auto angle = [](const cadcam::Point3d& a, const cadcam::Point3d& b) {
        // The negated dot product gives the interior corner: in an equilateral triangle it is 0.5,
        // hence 60 degrees. The clamp keeps rounding from pushing acos into NaN.
        return std::acos(std::clamp(-cadcam::Dot(a, b), -1.0, 1.0));
    };
    const double smallest = std::min({angle(e0, e1), angle(e1, e2), angle(e2, e0)});
    return smallest * 57.29577951308232 < 16.6665;
}

bool IsNarrowLoop(double width, const cadcam::G3dPolyLine<double>& loop)
{
    if (IsSliverTriangleLoop(loop))
        return true;
    const auto& p = loop.GetPoints();
    const std::size_t n = p.size();
    const auto farthestFrom = [&](std::size_t from) {
        std::size_t best = 0;
        double bestDistance = -1;
        for (std::size_t i = 0; i < n; ++i) {
            const double d = (p[i] - p[from]).Length2();
            // The strict comparison keeps the lowest index on a tie, so the closing point never
            // wins over point 0.
            if (d > bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    };
    const std::size_t i0 = farthestFrom(0);
    const std::size_t i1 = farthestFrom(i0);
    const std::size_t lo = std::min(i0, i1), hi = std::max(i0, i1);
    // Point 0 repeats the last point of the closed loop.
    cadcam::G3dPolyLine<double> chainA, chainB;
    // With n = 7, lo = 1 and hi = 4, chainA takes points 4, 5, 6, 1 and chainB takes 1, 2, 3, 4.
    // Both chains contain the two split points.
    for (std::size_t i = hi; i < n; ++i)
        chainA.AddPoint(p[i]);
    for (std::size_t i = 1; i <= lo; ++i)
        chainA.AddPoint(p[i]);
    for (std::size_t i = lo; i <= hi; ++i)
        chainB.AddPoint(p[i]);
    // Both directions are needed: a bulge in one chain can stay unnoticed when only the points of
    // the other are measured.
    return StaysWithin(width, chainB, chainA) && StaysWithin(width, chainA, chainB);
}

} // namespace meshtools
