#pragma once

// The faces on which the face distance field is checked and timed, with the
// distance from their boundary at a parameter point inside them.

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

namespace korvelle::test::distancefield {

constexpr double Pi = 3.14159265358979323846;
constexpr double Radius = 30;

inline TopoDS_Face Rectangle(double width, double height)
{
    return BRepBuilderAPI_MakeFace(gp_Pln(), 0, width, 0, height);
}

inline double RectangleDistance(double u, double v) { return std::min({u, 100 - u, v, 50 - v}); }

inline TopoDS_Face Disc(double radius)
{
    const TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp::XOY(), radius));
    return BRepBuilderAPI_MakeFace(gp_Pln(), BRepBuilderAPI_MakeWire(circle));
}

// A quarter of a cylinder of radius 30, 50 high: u the angle, v the height.
inline TopoDS_Face CylinderPatch()
{
    return BRepBuilderAPI_MakeFace(new Geom_CylindricalSurface(gp::XOY(), Radius), 0, Pi / 2, 0, 50, 1e-7);
}

inline double CylinderDistance(double u, double v)
{
    return std::min({Radius * u, Radius * (Pi / 2 - u), v, 50 - v});
}

// The 100 x 50 rectangle as a bilinear B-spline surface, (u, v) at (u, v, 0):
// a surface whose metric the field evaluates at every node.
inline TopoDS_Face FlatBSpline()
{
    TColgp_Array2OfPnt poles(1, 2, 1, 2);
    poles(1, 1) = gp_Pnt(0, 0, 0);
    poles(2, 1) = gp_Pnt(100, 0, 0);
    poles(1, 2) = gp_Pnt(0, 50, 0);
    poles(2, 2) = gp_Pnt(100, 50, 0);
    TColStd_Array1OfReal uKnots(1, 2), vKnots(1, 2);
    uKnots(1) = vKnots(1) = 0;
    uKnots(2) = 100;
    vKnots(2) = 50;
    TColStd_Array1OfInteger multiplicities(1, 2);
    multiplicities.Init(2);
    return BRepBuilderAPI_MakeFace(new Geom_BSplineSurface(poles, uKnots, vKnots, multiplicities, multiplicities, 1, 1),
                                   0, 100, 0, 50, 1e-7);
}

} // namespace korvelle::test::distancefield
