#pragma once

// Internals of the meshing that the library's own tests look at.

#include "geometry/OccGuard.h"

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

namespace vtl::geometry::detail {

// The absolute deflection GenerateMesh uses; 0 for an empty shape.
double MeshDeflection(const TopoDS_Shape& shape, double linearDeflection);
// The edges GenerateMeshForShapeEdges meshes: each shared edge once.
std::vector<TopoDS_Shape> DistinctEdges(const TopoDS_Shape& shape);
// Gives every face of the shape that has no triangulation one, trying in turn
// the face alone, a forward copy, a repaired face and an untrimmed patch of
// its surface (angle in radians); each outcome is logged.
void RecoverFaceTriangulations(const TopoDS_Shape& shape, double deflection, double angle);
std::string DescribeFace(const TopoDS_Face& face, int index);
std::string OrientationName(int orientation);

} // namespace vtl::geometry::detail
