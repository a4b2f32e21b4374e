/*
 * Wraps OpenCASCADE's boolean operations and solid builders in plain functions and hands them out
 * as one constant table through a C-linkage entry point. The two boolean operations report failure
 * by returning false, while the builders return the solid itself.
 */
#include "geometry/ShapeAlgorithms.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>

namespace {

bool section(const TopoDS_Shape& first, const TopoDS_Shape& second, bool pcurveOnFirst, bool pcurveOnSecond,
             TopoDS_Shape& result)
{
    // Built once, below, with the curve options: built at construction it
    // would intersect twice.
    BRepAlgoAPI_Section maker(first, second, false);
    maker.ComputePCurveOn1(pcurveOnFirst);
    maker.ComputePCurveOn2(pcurveOnSecond);
    maker.Build();
    // Tested before result is written, so a failed section leaves the caller's shape as it was.
    if (maker.HasErrors())
        return false;
    result = maker.Shape();
    return true;
}

bool cut(const TopoDS_Shape& target, const TopoDS_Shape& tool, TopoDS_Shape& result)
{
    // Unlike the section above, this constructor already runs the operation, so no Build call
    // follows.
    BRepAlgoAPI_Cut maker(target, tool);
    if (!maker.IsDone())
        return false;
    result = maker.Shape();
    return true;
}

TopoDS_Shape box(double dx, double dy, double dz)
{
    // No failure value exists here: an exception from OpenCASCADE, such as for a zero dimension,
    // goes on to the caller.
    return BRepPrimAPI_MakeBox(dx, dy, dz).Solid();
}

TopoDS_Shape cylinder(const gp_Ax2& axes, double radius, double height)
{
    return BRepPrimAPI_MakeCylinder(axes, radius, height).Solid();
}

TopoDS_Shape cone(const gp_Ax2& axes, double radius1, double radius2, double height)
{
    return BRepPrimAPI_MakeCone(axes, radius1, radius2, height).Solid();
}

TopoDS_Shape sphere(const gp_Pnt& centre, double radius)
{
    return BRepPrimAPI_MakeSphere(centre, radius).Solid();
}

} // namespace

// The module's one entry point.
extern "C" __attribute__((visibility("default"))) const vtl::geometry::ShapeAlgorithms* vtlgeom_shape_functions()
{
    // The order must match the table's fields. The static lives as long as the module stays
    // loaded; callers must not free it.
    static const vtl::geometry::ShapeAlgorithms functions{section, cut, box, cylinder, cone, sphere};
    return &functions;
}
