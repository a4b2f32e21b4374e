#pragma once

// Body shape files that pass the count check and read cleanly, then freeze or
// exhaust whatever loads them whole (walks, bounding boxes, the mesher): the
// findings of an audit with crafted files, generated here. Header-only; the
// test links OpenCASCADE's TKBRep, TKG2d, TKG3d, TKGeomBase, TKTopAlgo and
// TKPrim.

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Plane.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax2d.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvelle::test {

inline std::string WrittenShape(const TopoDS_Shape& shape)
{
    std::ostringstream out(std::ios::binary);
    BinTools::Write(shape, out, false, false, BinTools_FormatVersion_CURRENT);
    return out.str();
}

inline TopoDS_Compound CompoundOf(const std::vector<TopoDS_Shape>& shapes)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& shape : shapes)
        builder.Add(compound, shape);
    return compound;
}

// Every stored copy of the double `from` replaced by `to`.
inline std::string ReplacedDouble(std::string bytes, double from, double to)
{
    char pattern[sizeof(double)];
    char replacement[sizeof(double)];
    std::memcpy(pattern, &from, sizeof from);
    std::memcpy(replacement, &to, sizeof to);
    const std::string_view seek(pattern, sizeof pattern);
    int replaced = 0;
    for (auto at = bytes.find(seek); at != std::string::npos; at = bytes.find(seek, at + sizeof pattern)) {
        bytes.replace(at, sizeof pattern, replacement, sizeof replacement);
        ++replaced;
    }
    if (replaced == 0)
        throw std::logic_error("the value to replace is not in the file");
    return bytes;
}

// An edge on a plane whose curve on the plane is a periodic B-spline, its
// range set to 1e300: OpenCASCADE's reader brings the range into the period
// by subtracting the period, and 1e300 − 2π is 1e300, so it spins for ever
// without a floating-point flag.
inline std::string PeriodicRangeFinding()
{
    constexpr double First = 0.1234567;
    const TopoDS_Face plane = BRepBuilderAPI_MakeFace(gp_Pln(), -2, 2, -2, 2).Face();
    const Handle(Geom2d_BSplineCurve) pcurve =
        Geom2dConvert::CurveToBSplineCurve(new Geom2d_Circle(gp_Ax2d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), 1.0));
    BRep_Builder builder;
    TopoDS_Edge edge;
    builder.MakeEdge(edge, new Geom_Circle(gp_Ax2(), 1.0), 1e-7);
    builder.UpdateEdge(edge, pcurve, plane, 1e-7);
    builder.Range(edge, First, 1.7654321);
    return ReplacedDouble(WrittenShape(CompoundOf({plane, edge})), First, 1e300);
}

// Three nested compounds placing one face count³ times, each placement under
// a location of its own (192³: 7 million): the file is small, but a map of
// its faces holds every one.
inline std::string PlacedFacesFinding(int count = 192)
{
    TopoDS_Shape level = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face();
    for (const gp_Vec axis : {gp_Vec(1, 0, 0), gp_Vec(0, 1, 0), gp_Vec(0, 0, 1)}) {
        std::vector<TopoDS_Shape> placed;
        for (int i = 0; i < count; ++i) {
            gp_Trsf move;
            move.SetTranslation(axis * (i + 1));
            placed.push_back(level.Moved(TopLoc_Location(move)));
        }
        level = CompoundOf(placed);
    }
    return WrittenShape(level);
}

// Nested compounds repeating one face (a plane without bounds, so that the
// parts stay few) under one shared location: a walk over it meets the face
// times³ times (999³: 998 million).
inline std::string RepeatedFacesFinding(int times = 999)
{
    BRep_Builder builder;
    TopoDS_Face face;
    builder.MakeFace(face, new Geom_Plane(gp_Pln()), 1e-7);
    TopoDS_Shape level = face;
    for (int depth = 0; depth < 3; ++depth)
        level = CompoundOf(std::vector<TopoDS_Shape>(std::size_t(times), level));
    return WrittenShape(level);
}

// A cylinder of radius 1 and height 2 without triangles, as OpenCASCADE's
// writer stores it, with one field (a 2D point's coordinate, 0 as written)
// set to -1e12: it reads cleanly, and the mesher then collects segments
// without end.
inline std::string MesherFinding()
{
    constexpr std::size_t Field = 1050;
    std::string bytes = WrittenShape(BRepPrimAPI_MakeCylinder(1, 2).Shape());
    double value = 1;
    if (bytes.size() < Field + sizeof value)
        throw std::logic_error("the cylinder's file is shorter than it was");
    std::memcpy(&value, &bytes[Field], sizeof value);
    if (value != 0.0)
        throw std::logic_error("the cylinder's file is not laid out as it was");
    value = -1e12;
    std::memcpy(&bytes[Field], &value, sizeof value);
    return bytes;
}

} // namespace korvelle::test
