/*
 * Wraps the kernel's offset, projection, fillet and chamfer builders in plain functions and hands
 * them out through one table. The first three run an algorithm to its end and write their output
 * argument only on success. The fillet and chamfer functions work in steps on a builder that the
 * caller owns.
 */
#include "geometry/ModelingAlgorithms.h"

#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_NormalProjection.hxx>
#include <GeomAbs_JoinType.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

namespace {

bool offsetBySimple(const TopoDS_Shape& shape, double offset, TopoDS_Shape& result)
{
    BRepOffsetAPI_MakeOffsetShape maker;
    maker.PerformBySimple(shape, offset);
    if (!maker.IsDone())
        return false;
    result = maker.Shape();
    return true;
}

bool offsetWire(const TopoDS_Wire& wire, double offset, TopoDS_Shape& result)
{
    BRepOffsetAPI_MakeOffset maker;
    // Arc joins round the corners, and false asks for a closed result. Init must come before the
    // wire is added.
    maker.Init(GeomAbs_Arc, false);
    maker.AddWire(wire);
    maker.Perform(offset, 0);
    if (!maker.IsDone())
        return false;
    result = maker.Shape();
    return true;
}

bool normalProjection(const TopoDS_Face& face, const TopoDS_Shape& shape, TopoDS_Shape& projection)
{
    BRepOffsetAPI_NormalProjection maker(face);
    maker.Add(shape);
    maker.Build();
    if (!maker.IsDone())
        return false;
    projection = maker.Projection();
    return true;
}

BRepBuilderAPI_MakeShape* makeFillet(const TopoDS_Shape& shape)
{
    return new BRepFilletAPI_MakeFillet(shape);
}

void addFillet(BRepBuilderAPI_MakeShape& fillet, double radius, const TopoDS_Edge& edge)
{
    // The cast is unchecked: the builder must come from makeFillet, just as the chamfer functions
    // need one from makeChamfer.
    static_cast<BRepFilletAPI_MakeFillet&>(fillet).Add(radius, edge);
}

BRepBuilderAPI_MakeShape* makeChamfer(const TopoDS_Shape& shape)
{
    return new BRepFilletAPI_MakeChamfer(shape);
}

void addChamfer(BRepBuilderAPI_MakeShape& chamfer, double length1, double length2, const TopoDS_Edge& edge,
                const TopoDS_Face& face)
{
    static_cast<BRepFilletAPI_MakeChamfer&>(chamfer).Add(length1, length2, edge, face);
}

void addChamferByAngle(BRepBuilderAPI_MakeShape& chamfer, double length, double angle, const TopoDS_Edge& edge,
                       const TopoDS_Face& face)
{
    static_cast<BRepFilletAPI_MakeChamfer&>(chamfer).AddDA(length, angle, edge, face);
}

} // namespace

// The module's one entry point.
extern "C" __attribute__((visibility("default"))) const vtl::geometry::ModelingAlgorithms* vtlgeom_algo_functions()
{
    // The initialisers are matched by position, so their order must follow the struct's members.
    // The static table outlives the call, so the returned pointer stays valid while the module is
    // loaded.
    static const vtl::geometry::ModelingAlgorithms functions{offsetBySimple, offsetWire,  normalProjection,
                                                             makeFillet,     addFillet,   makeChamfer,
                                                             addChamfer,     addChamferByAngle};
    return &functions;
}
