/*
 * Turns a triangle mesh into its offset surface by sampling distances on a voxel grid and meshing
 * one level of that grid. The input is narrowed to float, so the returned coordinates carry single
 * precision only. As the distance has no sign, open meshes work too, and the surface appears on
 * both sides of a sheet.
 */
#include "vtlcam_additive_vdb.h"

#include <openvdb/openvdb.h>
#include <openvdb/tools/MeshToVolume.h>
#include <openvdb/tools/VolumeToMesh.h>
#include <tbb/global_control.h>

VdbOffsetResult VdbOffset(const std::vector<std::array<double, 3>>& points,
                          const std::vector<std::array<std::uint32_t, 3>>& triangles, double offset, int threads)
{
    openvdb::initialize();
    // Caps TBB for the whole process, but only while this object lives, so it must stay in scope
    // until both OpenVDB calls are done.
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    // The same voxels as ours: a quarter of the offset, and a band that
    // reaches past the iso level.
    const double voxel = 0.25 * offset;
    const auto transform = openvdb::math::Transform::createLinearTransform(voxel);
    std::vector<openvdb::Vec3s> in;
    in.reserve(points.size());
    for (const auto& p : points)
        in.emplace_back(float(p[0]), float(p[1]), float(p[2]));
    std::vector<openvdb::Vec3I> faces;
    faces.reserve(triangles.size());
    for (const auto& t : triangles)
        faces.emplace_back(t[0], t[1], t[2]);
    // The band is counted in voxels: offset / voxel is 4, plus 2 makes 6, whatever the offset. The
    // stored distances are in world units, which is why the meshing below takes the offset itself
    // as iso level.
    const auto grid = openvdb::tools::meshToUnsignedDistanceField<openvdb::FloatGrid>(
        *transform, in, faces, std::vector<openvdb::Vec4I>(), float(offset / voxel + 2));
    std::vector<openvdb::Vec3s> outPoints;
    std::vector<openvdb::Vec3I> outTriangles;
    std::vector<openvdb::Vec4I> outQuads;
    openvdb::tools::volumeToMesh(*grid, outPoints, outTriangles, outQuads, offset);

    VdbOffsetResult result;
    result.points.reserve(outPoints.size());
    for (const auto& p : outPoints)
        result.points.push_back({p[0], p[1], p[2]});
    for (const auto& t : outTriangles)
        result.triangles.push_back({t[0], t[1], t[2]});
    for (const auto& q : outQuads) {
        result.triangles.push_back({q[0], q[1], q[2]});
        result.triangles.push_back({q[0], q[2], q[3]});
    }
    return result;
}
