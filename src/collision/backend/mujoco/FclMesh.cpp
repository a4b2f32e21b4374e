// Part of the module the collision library opens when the first mesh is made.
#include "collision/backend/mujoco/FclMesh.h"

#include <fcl/fcl.h>

#include <memory>
#include <vector>

namespace vtl::collision::fcl_mesh {

namespace {

using Model = fcl::BVHModel<fcl::OBBRSSd>;

// Eigen takes the scalar first, in the order poses are given here. Normalizing matters, since a
// quaternion off unit length would give a matrix that is no pure rotation and would distort the
// mesh.
fcl::Transform3d transform(const double pos[3], const double quat[4])
{
    fcl::Transform3d t = fcl::Transform3d::Identity();
    t.linear() = Eigen::Quaterniond(quat[0], quat[1], quat[2], quat[3]).normalized().toRotationMatrix();
    t.translation() = Eigen::Vector3d(pos[0], pos[1], pos[2]);
    return t;
}

// The caller owns the returned tree and gives it back through release. endModel builds the
// bounding volumes, so the tree can be queried only after it.
void *build(const double *points, std::size_t pointCount, const std::uint32_t *triangles, std::size_t triangleCount)
{
    std::vector<fcl::Vector3d> vertices;
    vertices.reserve(pointCount);
    for (std::size_t i = 0; i < pointCount; ++i)
        vertices.emplace_back(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
    std::vector<fcl::Triangle> faces;
    faces.reserve(triangleCount);
    for (std::size_t i = 0; i < triangleCount; ++i)
        faces.emplace_back(triangles[3 * i], triangles[3 * i + 1], triangles[3 * i + 2]);
    auto model = std::make_unique<Model>();
    model->beginModel(int(faces.size()), int(vertices.size()));
    model->addSubModel(vertices, faces);
    model->endModel();
    return model.release();
}

// The pointer must come from build: the cast back to Model is unchecked.
void release(void *model)
{
    delete static_cast<Model *>(model);
}

bool cross(const void *a, const double posA[3], const double quatA[4], const void *b, const double posB[3],
           const double quatB[4])
{
    fcl::CollisionRequestd request;
    fcl::CollisionResultd result;
    // With the default request the search ends at the first contact, which is enough for a yes or
    // no.
    fcl::collide(static_cast<const Model *>(a), transform(posA, quatA), static_cast<const Model *>(b),
                 transform(posB, quatB), request, result);
    return result.isCollision();
}

} // namespace

} // namespace vtl::collision::fcl_mesh

// C linkage keeps the name plain, so that Get in MeshShape.cpp can look it up as a string.
extern "C" __attribute__((visibility("default"))) const vtl::collision::fcl_mesh::Functions *vtlcol_fcl_functions()
{
    using namespace vtl::collision::fcl_mesh;
    static const Functions functions{build, release, cross};
    return &functions;
}
