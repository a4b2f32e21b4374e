#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TopoDS_Shape;

namespace modellib {

using Vec = std::array<double, 3>;

// A triangle soup in millimetres, outward facing counter-clockwise.
struct Mesh
{
    std::vector<Vec> vertices;
    std::vector<std::array<std::uint32_t, 3>> triangles;

    void append(const Mesh& other, const Vec& offset = {0, 0, 0});
};

// The shape's faces, triangulated with a fixed deflection so that every run
// gives the same triangles.
Mesh Triangulate(const TopoDS_Shape& shape);

// Solids for the library's links. Boxes may have their edges rounded.
Mesh Box(const Vec& corner, const Vec& size, double fillet = 0);
Mesh Cylinder(const Vec& base, const Vec& axis, double radius, double height);

// Binary STL with a fixed header.
std::string StlBytes(const Mesh& mesh);

} // namespace modellib
