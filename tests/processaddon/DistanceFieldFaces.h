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

// A B-spline of the given degrees over [0, 100] x [0, 50] with interior
// knots every 25, its poles on a wavy height field: a metric that changes
// from node to node and from patch to patch.
inline TopoDS_Face CurvedSpline(int uDegree, int vDegree)
{
    const int nu = uDegree + 4, nv = vDegree + 2;
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    for (int k = 1; k <= nu; ++k)
        for (int l = 1; l <= nv; ++l)
            poles(k, l) = gp_Pnt(100.0 * (k - 1) / (nu - 1), 50.0 * (l - 1) / (nv - 1),
                                 9 * std::sin(0.9 * k) * std::cos(1.3 * l));
    TColStd_Array1OfReal uKnots(1, 5), vKnots(1, 3);
    TColStd_Array1OfInteger uMults(1, 5), vMults(1, 3);
    for (int k = 1; k <= 5; ++k) {
        uKnots(k) = 25.0 * (k - 1);
        uMults(k) = k == 1 || k == 5 ? uDegree + 1 : 1;
    }
    for (int k = 1; k <= 3; ++k) {
        vKnots(k) = 25.0 * (k - 1);
        vMults(k) = k == 2 ? 1 : vDegree + 1;
    }
    return BRepBuilderAPI_MakeFace(
        new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, uDegree, vDegree), 0, 100, 0, 50, 1e-7);
}

} // namespace korvelle::test::distancefield
