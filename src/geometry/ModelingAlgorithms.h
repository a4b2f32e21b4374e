#pragma once

class BRepBuilderAPI_MakeShape;
class TopoDS_Edge;
class TopoDS_Face;
class TopoDS_Shape;
class TopoDS_Wire;

namespace vtl::geometry {

// OpenCASCADE's offset, normal projection, fillet and chamfer algorithms,
// in a module of their own ("libvtlgeom_algo.so", beside this library)
// opened on first use: their libraries would otherwise be loaded and
// relocated at every start of the program. Kernel exceptions pass through
// as the algorithms throw them.
struct ModelingAlgorithms {
    // The shape moved by `offset` along its normals (PerformBySimple); false
    // when the offset is not done.
    bool (*offsetBySimple)(const TopoDS_Shape& shape, double offset, TopoDS_Shape& result);
    // A planar wire offset by `offset` with arc joins; false when not done.
    bool (*offsetWire)(const TopoDS_Wire& wire, double offset, TopoDS_Shape& result);
    // `shape` projected along the normals of `face`; false when not done.
    bool (*normalProjection)(const TopoDS_Face& face, const TopoDS_Shape& shape, TopoDS_Shape& projection);
    // Fillet and chamfer builders on a solid, for the caller to fill, build
    // and delete; their history says what became of each face.
    BRepBuilderAPI_MakeShape* (*makeFillet)(const TopoDS_Shape& shape);
    void (*addFillet)(BRepBuilderAPI_MakeShape& fillet, double radius, const TopoDS_Edge& edge);
    BRepBuilderAPI_MakeShape* (*makeChamfer)(const TopoDS_Shape& shape);
    void (*addChamfer)(BRepBuilderAPI_MakeShape& chamfer, double length1, double length2, const TopoDS_Edge& edge,
                       const TopoDS_Face& face);
    void (*addChamferByAngle)(BRepBuilderAPI_MakeShape& chamfer, double length, double angle, const TopoDS_Edge& edge,
                              const TopoDS_Face& face);
};

// Loads the module on the first call (again after a failed one); throws
// std::runtime_error saying why when it cannot be loaded.
const ModelingAlgorithms& GetModelingAlgorithms();

} // namespace vtl::geometry
