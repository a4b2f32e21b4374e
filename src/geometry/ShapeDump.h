#pragma once

// Human-readable descriptions of points, curves, edges, wires, faces and
// compounds for chasing geometry problems. Numbers never follow the C
// library's locale.

#include <Standard_Handle.hxx>

#include <filesystem>
#include <iosfwd>

class Geom2d_BSplineCurve;
class TopoDS_Edge;
class TopoDS_Face;
class TopoDS_Shape;
class TopoDS_Wire;
class gp_Dir;
class gp_Pnt;
class gp_Pnt2d;

namespace vtl::geometry {

// Standard error.
void DumpPnt2d(const gp_Pnt2d& point);
void Dump(const gp_Dir& direction);
void Dump(const gp_Pnt& point);
void DumpBSpline2d(const opencascade::handle<Geom2d_BSplineCurve>& curve);

// The given stream, with its number settings.
void DumpEdge(const TopoDS_Edge& edge, std::ostream& out);
void DumpWire(const TopoDS_Wire& wire, std::ostream& out);
void DumpFace(const TopoDS_Face& face, std::ostream& out);

// Standard error.
void DumpFaceEdges(const TopoDS_Face& face);
void DumpVertex(const TopoDS_Shape& shape);
void DumpCompound(const TopoDS_Shape& shape);

// Writes the shape in the text BRep format (triangulations included) to
// "testcase.brep" in the working folder, replacing it; std::runtime_error when
// it cannot be written.
void SaveShape(const TopoDS_Shape& shape);

} // namespace vtl::geometry
