/*
 * Turns the down-facing part of a triangle mesh into one flat outline per layer. The triangles are
 * picked once for the whole mesh; each layer's slab is then cut out of them by two half-space
 * cuts, and the projection of what is left becomes that layer's entry. The cuts emit loose
 * triangles with three points each, so they keep no connectivity. The layers run on OpenMP threads
 * that share the picked triangles as read-only input.
 */
#include "additive/SlabOutlines.h"

#include "OpenMeshUtils/ProjectedOutline.h"
#include "cadcam/OpenMeshConversion.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>

#include <omp.h>

namespace {

double SlabDot(const cadcam::Point3d& a, const cadcam::Point3d& b)
{
    return a.GetX() * b.GetX() + a.GetY() * b.GetY() + a.GetZ() * b.GetZ();
}

} // namespace

void CutMeshByHalfSpace(const cadcam::TMesh<double>& mesh, const cadcam::TPoint3d<double>& normal, double offset,
                        double tolerance, cadcam::TMesh<double>& out)
{
    // The tolerance is a length only for a normal of unit length, as both cuts in CutMeshSlab
    // pass.
    const double lo = offset - tolerance, hi = offset + tolerance;
    auto points = std::make_shared<cadcam::TMesh<double>::PointContainer>();
    auto triangles = std::make_shared<cadcam::TMesh<double>::TriangleContainer>();
    auto emit = [&](const cadcam::Point3d& a, const cadcam::Point3d& b, const cadcam::Point3d& c, const cadcam::Point3d& n) {
        // Read before the points go in: the first triangle gets 0, 1, 2, the next 3, 4, 5.
        const auto k = static_cast<std::uint32_t>(points->size());
        points->push_back(a);
        points->push_back(b);
        points->push_back(c);
        triangles->emplace_back(k, k + 1, k + 2, n);
    };
    for (std::size_t t = 0; t < mesh.GetTriangleCount(); ++t) {
        const cadcam::Point3d q[3] = {mesh.GetTrianglePoint0(t), mesh.GetTrianglePoint1(t), mesh.GetTrianglePoint2(t)};
        const cadcam::Point3d n = mesh.GetTriangle(t).GetNormal();
        double d[3];
        int side[3]; // -1 below, 0 in the band, 1 above
        int below = 0, above = 0;
        for (int k = 0; k < 3; ++k) {
            d[k] = SlabDot(q[k], normal);
            side[k] = d[k] < lo ? -1 : (d[k] >= hi ? 1 : 0);
            below += side[k] == -1;
            above += side[k] == 1;
        }
        // This also keeps a triangle lying wholly in the band, so a flat one at the height between
        // two slabs lands in both.
        if (below == 0) {
            emit(q[0], q[1], q[2], n);
            continue;
        }
        if (above == 0)
            continue;
        // One corner at least is below and one above here, so the divisor is not zero. The calls
        // all go from the below corner to the above one, which gives triangles with equal corners
        // on a shared edge the same cut point. With offset 5 and distances 3 and 7 the factor is 2
        // / 4, the midpoint.
        auto cross = [&](int p, int r) { return q[p] + (q[r] - q[p]) * ((offset - d[p]) / (d[r] - d[p])); };
        auto next = [](int k) { return (k + 1) % 3; };
        auto previous = [](int k) { return (k + 2) % 3; };
        if (below == 2) {
            int a = 0;
            while (side[a] != 1)
                ++a;
            // Next, previous, a is a rotation of the parent's corner order, so the orientation
            // stays.
            emit(cross(next(a), a), cross(previous(a), a), q[a], n);
        } else if (above == 2) {
            int b = 0;
            while (side[b] != -1)
                ++b;
            const int a1 = next(b), a2 = next(a1);
            const cadcam::Point3d r1 = cross(b, a1), r2 = cross(b, a2);
            // The rest is the quad r1, a1, a2, r2, split along the diagonal from r1 to a2.
            emit(r1, q[a1], q[a2], n);
            emit(q[a2], r2, r1, n);
        } else {
            int b = 0;
            while (side[b] != -1)
                ++b;
            int a = 0;
            while (side[a] != 1)
                ++a;
            // The indices 0, 1 and 2 add up to 3, so this is the remaining corner, the one in the
            // band. It stays where it is instead of moving onto the plane.
            const int m = 3 - a - b;
            const cadcam::Point3d r = cross(b, a);
            // r takes b's place in the corner order: a, b, m becomes a, r, m, and b, a, m becomes
            // r, a, m.
            if (next(a) == b)
                emit(q[a], r, q[m], n);
            else
                emit(r, q[a], q[m], n);
        }
    }
    // Read before out is assigned, as out may be the input mesh.
    const double pointTolerance = mesh.GetTolerance();
    out = cadcam::TMesh<double>(points, triangles);
    out.SetTolerance(pointTolerance);
}

void CutMeshSlab(const cadcam::TMesh<double>& mesh, double z1, double z2, double tolerance, cadcam::TMesh<double>& out)
{
    if (z1 > z2)
        std::swap(z1, z2);
    CutMeshByHalfSpace(mesh, cadcam::Point3d(0, 0, 1), z1, tolerance, out);
    // The upper bound is a lower one on -z: -z >= -z2 means z <= z2.
    CutMeshByHalfSpace(out, cadcam::Point3d(0, 0, -1), -z2, tolerance, out);
}

void GetProjectedOutlineOfTMesh(const cadcam::TMesh<double>& mesh, double tolerance,
                                std::vector<cadcam::G2dPolyLine<double>>& out)
{
    OpenMeshUtils::TriMesh openMesh;
    cadcam::ConvertTMeshToOpenMesh(openMesh, mesh);
    OpenMeshUtils::GetProjectedOutline(openMesh, tolerance, out);
}

namespace additive {

void SelectDownFacingTriangles(const cadcam::TMesh<double>& mesh, double angle, cadcam::TMesh<double>& out)
{
    auto selected = std::make_shared<cadcam::TMesh<double>::TriangleContainer>();
    for (const auto& triangle : *mesh.GetTriangles()) {
        const cadcam::Point3d n = triangle.GetNormal();
        const double length = n.GetLength();
        const double nz = n.GetZ() / length;
        // A zero-length normal makes nz NaN, which fails the first test and drops the triangle.
        // Normal (1, 0, -1) gives nz = -0.707 and an angle of 0.785, selected for a limit of 1 but
        // not of 0.7.
        if (nz <= 0 && std::acos(-nz) < angle)
            selected->push_back(triangle);
    }
    // The copied triangles still hold indices into the input's points, so the result starts on
    // those points and is compacted afterwards.
    cadcam::TMesh<double> result(mesh.GetPoints(), selected);
    result.SetTolerance(mesh.GetTolerance());
    cadcam::TMesh<double>::CompactPoints(result);
    out = result;
}

void ComputeLayerSlabOutlines(const cadcam::TMesh<double>& mesh, double angle, const std::vector<double>& thicknesses,
                              std::vector<std::vector<cadcam::G2dPolyLine<double>>>& out)
{
    cadcam::TMesh<double> down;
    SelectDownFacingTriangles(mesh, angle, down);
    out.clear();
    out.resize(thicknesses.size());
    std::vector<double> bottoms(thicknesses.size());
    // Stacking starts at the lowest point of the whole mesh, not of the selected triangles. From 1
    // with thicknesses 0.3 and 0.2 the bottoms are 1 and 1.3.
    double z = mesh.GetBoundingBox().GetMinZ();
    for (std::size_t i = 0; i < thicknesses.size(); ++i) {
        bottoms[i] = z;
        z += thicknesses[i];
    }
    // Each layer's outline reads only the down-facing triangles and writes
    // only its own entry, so the layers are cut at once.
    const auto count = static_cast<std::int64_t>(thicknesses.size());
    // Every layer keeps its own failure, and the lowest layer's reaches the
    // caller, as it would when the layers are cut one after the other.
    std::vector<std::exception_ptr> failures(thicknesses.size());
#pragma omp parallel for schedule(dynamic, 1) if (count > 1)
    for (std::int64_t i = 0; i < count; ++i) {
        // An exception must not leave the body of an OpenMP loop, so it is caught here and
        // rethrown after the loop.
        try {
            const auto at = static_cast<std::size_t>(i);
            cadcam::TMesh<double> slab;
            CutMeshSlab(down, bottoms[at], bottoms[at] + thicknesses[at], 1e-8, slab);
            // A slab without triangles leaves its entry empty, as resize made it.
            if (slab.GetTriangleCount() > 0)
                GetProjectedOutlineOfTMesh(slab, 1e-8, out[at]);
        } catch (...) {
            failures[static_cast<std::size_t>(i)] = std::current_exception();
        }
    }
    // The team's threads would spin a while waiting for more work, taking
    // the time of the serial work that follows on a shared machine.
    omp_pause_resource_all(omp_pause_soft);
    for (const auto& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace additive
