#pragma once

#include "cadcam/TMesh.h"
#include "cadcam/TMeshBuilder.h"

#include <array>
#include <memory>
#include <vector>

// Small meshes shared by the mesh tests.
namespace meshfixtures {

using P3 = cadcam::TPoint3d<double>;
using Mesh = cadcam::TMesh<double>;
using Triangle = cadcam::TTriangle<double>;

inline Triangle Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    return Triangle(a, b, c, P3(0, 0, 1));
}

// A mesh over the given points and index triples.
inline Mesh MakeMesh(std::vector<P3> points, const std::vector<std::array<std::uint32_t, 3>>& corners)
{
    std::vector<Triangle> triangles;
    for (const auto& c : corners)
        triangles.push_back(Tri(c[0], c[1], c[2]));
    Mesh mesh(points, triangles);
    mesh.ComputeFaceNormals();
    return mesh;
}

// The unit square [x0, x0 + 1] x [0, 1] as two triangles through the builder.
inline std::shared_ptr<Mesh> BuilderSquare(double x0, double tolerance = 1e-12)
{
    cadcam::TMeshBuilder<double> builder;
    builder.SetTolerance(tolerance);
    builder.AddTriangle(P3(x0, 0, 0), P3(x0 + 1, 0, 0), P3(x0, 1, 0));
    builder.AddTriangle(P3(x0 + 1, 0, 0), P3(x0 + 1, 1, 0), P3(x0, 1, 0));
    auto mesh = std::make_shared<Mesh>();
    mesh->AssignFromBuilder(builder);
    return mesh;
}

// A closed tetrahedron; with outward false its faces point inward.
inline Mesh Tetrahedron(bool outward)
{
    std::vector<std::array<std::uint32_t, 3>> faces{{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    if (!outward)
        for (auto& f : faces)
            std::swap(f[0], f[1]);
    return MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0, 0, 1)}, faces);
}

// The corner points of triangle i, in corner order.
inline std::array<P3, 3> Corners(const Mesh& mesh, std::size_t i)
{
    return {mesh.GetTrianglePoint0(i), mesh.GetTrianglePoint1(i), mesh.GetTrianglePoint2(i)};
}

} // namespace meshfixtures
