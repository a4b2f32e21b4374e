#pragma once

// Triangulation of shapes with a deflection scaled to their size. The
// triangulations live on the shapes' shared topological data.

class TopoDS_Shape;

namespace vtl::geometry {

struct GeometrySettings
{
    // Factor on one three-hundredth of the sum of the bounding-box extents.
    double linearDeflection = 1.0;
    // Degrees.
    double angularDeflection = 20.0;
};

// Replaces the process-wide settings that zero deflection arguments select.
void Init(const GeometrySettings& settings);
GeometrySettings CurrentSettings();

// deflection = (dx + dy + dz) / 300 · linearDeflection; shapes whose
// deflection would fall below 1e-5 stay unmeshed. Faces the whole-shape
// meshing misses are repaired one by one (logged). Zero arguments take the
// settings' values.
void GenerateMesh(const TopoDS_Shape& shape, double linearDeflection, double angularDeflection);
// Every distinct edge of the shape meshed once, by its own size.
void GenerateMeshForShapeEdges(const TopoDS_Shape& shape, double linearDeflection, double angularDeflection);

// The scene's meshing of a body that comes without triangles: a deflection of
// 0.2 % of its bounding box's diagonal (at least 0.01), 0.35 rad.
void MeshForDisplay(const TopoDS_Shape& shape);

} // namespace vtl::geometry
