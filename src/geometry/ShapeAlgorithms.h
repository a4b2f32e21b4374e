#pragma once

class gp_Ax2;
class gp_Pnt;
class TopoDS_Shape;

namespace vtl::geometry {

// OpenCASCADE's Boolean operations and primitives, in a module of their own
// ("libvtlgeom_shape.so", beside this library) opened on first use: their
// libraries would otherwise be loaded and relocated at every start of the
// program. Kernel exceptions pass through as the algorithms throw them.
struct ShapeAlgorithms {
    // The section of two shapes, with its edges' curves on the first and the
    // second shape's faces when asked; false when the section has errors.
    bool (*section)(const TopoDS_Shape& first, const TopoDS_Shape& second, bool pcurveOnFirst,
                    bool pcurveOnSecond, TopoDS_Shape& result);
    // `target` less `tool`; false when the cut is not done.
    bool (*cut)(const TopoDS_Shape& target, const TopoDS_Shape& tool, TopoDS_Shape& result);
    // Solid primitives.
    TopoDS_Shape (*box)(double dx, double dy, double dz);
    TopoDS_Shape (*cylinder)(const gp_Ax2& axes, double radius, double height);
    TopoDS_Shape (*cone)(const gp_Ax2& axes, double radius1, double radius2, double height);
    TopoDS_Shape (*sphere)(const gp_Pnt& centre, double radius);
};

// Loads the module on the first call (again after a failed one); throws
// std::runtime_error saying why when it cannot be loaded.
const ShapeAlgorithms& GetShapeAlgorithms();

} // namespace vtl::geometry
