#pragma once

#include <array>
#include <optional>

class TopoDS_Shape;

namespace vtl::visual {
class Mesh;
}

namespace vtl::gui {

// Minimum distances between shapes that may hold triangle meshes. A mesh
// travels inside a shape as a face that has a triangulation and no surface
// (MeshFace); it is measured by its triangles, the rest of the shape by the
// geometry kernel.
namespace meshdistance {

using Point = std::array<double, 3>;

struct Closest
{
    Point onFirst;
    Point onSecond;
    double distance = 0;
};

// A face without surface that carries the mesh's triangles; a null shape
// for a mesh without triangles.
TopoDS_Shape MeshFace(const visual::Mesh& mesh);

// The nearest points of the two shapes; none when either is empty or the
// kernel finds no solution.
std::optional<Closest> MinimumDistance(const TopoDS_Shape& first, const TopoDS_Shape& second);

} // namespace meshdistance

} // namespace vtl::gui
