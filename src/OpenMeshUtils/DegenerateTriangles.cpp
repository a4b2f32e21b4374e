/*
 * Works on thin triangles at the mesh border in repeated passes. Each pass takes the live faces
 * with one or two border edges, judges them by their corner angles and then by normal length
 * against base length, and deletes or collapses the ones that fail. Faces are only marked as
 * deleted during the passes, so handles stay stable while iterating. The final garbage collection
 * compacts the mesh, after which handles held by callers may no longer fit.
 */
#include "OpenMeshUtils/DegenerateTriangles.h"

#include "misc/FastTrig.h"

#include <cmath>

namespace OpenMeshUtils {

namespace {

int CountBoundaryEdges(const TriMesh& mesh, OpenMesh::FaceHandle face)
{
    int count = 0;
    for (const auto h : mesh.fh_range(face))
        if (mesh.is_boundary(mesh.opposite_halfedge_handle(h)))
            ++count;
    return count;
}

} // namespace

bool CalcFaceNormalAndCheckAngles(OpenMesh::FaceHandle face, double cosMinAngle, bool normalise, TriMesh& mesh,
                                  OpenMesh::Vec3d& normal)
{
    OpenMesh::Vec3d p[3];
    int k = 0;
    for (auto v = mesh.cfv_iter(face); v.is_valid() && k < 3; ++v, ++k)
        p[k] = mesh.point(*v);
    const OpenMesh::Vec3d p1p0 = p[0] - p[1];
    const OpenMesh::Vec3d p1p2 = p[2] - p[1];
    const double e = p1p0.norm() * p1p2.norm();
    // Called after normal has been set. With normalise off the length stays at twice the area,
    // which RemoveDegenerateBoundaryFaces needs for its ratio.
    const auto store = [&](bool result) {
        if (normalise) {
            const double length = normal.norm();
            normal = length == 0 ? OpenMesh::Vec3d(0, 0, 0) : normal / length;
        }
        mesh.set_normal(face, normal);
        return result;
    };
    if (std::fabs(e) <= 1e-16) {
        normal = OpenMesh::Vec3d(0, 0, 0);
        mesh.set_normal(face, normal);
        return false;
    }
    const double c1 = std::fabs(OpenMesh::dot(p1p0, p1p2)) / e;
    if (c1 <= cosMinAngle + 1e-12) {
        normal = OpenMesh::cross(p1p2, p1p0);
        return store(true);
    }
    // The second corner is too flat, so the first one decides. A needle with corners (0,0),
    // (1000,0), (0,1) fails at the second, about 0.06 degrees, but passes at the first with 90.
    const OpenMesh::Vec3d p2p0 = p[0] - p[2];
    const double l = p1p0.norm() * p2p0.norm();
    if (std::fabs(l) <= 1e-16) {
        normal = OpenMesh::Vec3d(0, 0, 0);
        mesh.set_normal(face, normal);
        return false;
    }
    const double c0 = std::fabs(OpenMesh::dot(p1p0, p2p0)) / l;
    normal = OpenMesh::cross(p2p0, -p1p0);
    return store(c0 <= cosMinAngle + 1e-12);
}

// The normal is as long as base times height, so the result equals base times height squared: base
// 10 and height 0.01 give 0.1 squared over 10, or 0.001.
double CalcBaseRatio(const TriMesh& mesh, OpenMesh::FaceHandle face, double squaredNormalLength, int boundaryEdges)
{
    OpenMesh::HalfedgeHandle base;
    for (const auto h : mesh.fh_range(face)) {
        const bool border = mesh.is_boundary(mesh.opposite_halfedge_handle(h));
        if (border == (boundaryEdges == 1)) {
            base = h;
            break;
        }
    }
    if (!base.is_valid())
        return 0;
    const double length = mesh.calc_edge_length(base);
    if (std::fabs(length) <= 1e-16)
        return length;
    return squaredNormalLength / length;
}

std::uint64_t RemoveDegenerateBoundaryFaces(double cosMinAngle, double tolerance, TriMesh& mesh)
{
    std::uint64_t count = 0;
    for (const auto face : mesh.all_faces()) {
        if (mesh.status(face).deleted())
            continue;
        const int boundaryEdges = CountBoundaryEdges(mesh, face);
        // An isolated triangle has three border edges and is kept, like an inner one.
        if (boundaryEdges == 0 || boundaryEdges == 3)
            continue;
        OpenMesh::Vec3d normal;
        if (CalcFaceNormalAndCheckAngles(face, cosMinAngle, false, mesh, normal)) {
            const double ratio = CalcBaseRatio(mesh, face, normal.sqrnorm(), boundaryEdges);
            // The negated test also leaves the face alone when the ratio is NaN.
            if (!(ratio < tolerance))
                continue;
        }
        if (boundaryEdges == 2) {
            mesh.delete_face(face, true);
            ++count;
            continue;
        }
        OpenMesh::HalfedgeHandle shortest;
        double shortestLength = 1e308;
        for (const auto h : mesh.fh_range(face)) {
            const double length = mesh.calc_edge_length(h);
            if (length < shortestLength) {
                shortestLength = length;
                shortest = h;
            }
        }
        if (mesh.is_boundary(mesh.opposite_halfedge_handle(shortest)) && shortestLength > tolerance)
            continue;
        // Collapse towards the border so the border keeps its course.
        const bool nextOnBorder =
            mesh.is_boundary(mesh.opposite_halfedge_handle(mesh.next_halfedge_handle(shortest)));
        // OpenMesh collapses a halfedge by moving its start vertex onto its end vertex, so the
        // direction chosen here decides which vertex survives.
        const auto collapse = nextOnBorder ? shortest : mesh.opposite_halfedge_handle(shortest);
        if (mesh.is_collapse_ok(collapse)) {
            mesh.collapse(collapse);
            ++count;
        }
    }
    return count;
}

void DeleteDegenerateTriangles(const double& tolerance, TriMesh& mesh, const std::uint64_t& passes)
{
    const double cosMinAngle = misc::Cos(0.017453292519943295);
    std::uint64_t total = 0;
    // Removing a face can turn its neighbours into border faces, so a further pass may find new
    // work.
    for (std::uint64_t i = 0; i < passes; ++i) {
        const std::uint64_t n = RemoveDegenerateBoundaryFaces(cosMinAngle, tolerance, mesh);
        if (n == 0)
            break;
        total += n;
    }
    if (total != 0)
        mesh.garbage_collection(true, true, true);
}

} // namespace OpenMeshUtils
