/*
 * Writes OpenCASCADE geometry as readable text, either to standard error or to a stream the caller
 * gives, and saves a shape as a BRep file. The text dumps first gather their output in a Text
 * object, which passes it to the target when it goes out of scope. Edges, wires, faces and
 * compounds share writeEdge for the edge details, so a change there shows in all of those dumps.
 * Shape types and orientations appear as the plain numbers of their OpenCASCADE enumerations.
 */
#include "geometry/ShapeDump.h"

#include "common/AtomicFile.h"
#include "common/Format.h"
#include "geometry/OccGuard.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_CurveOnSurface.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Surface.hxx>
#include <Message_ProgressRange.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <iostream>
#include <locale>
#include <sstream>

namespace vtl::geometry {

namespace {

// Text is built in a classic-locale copy of the target's settings and written
// in one piece, so a locale set by the application never changes a number.
class Text
{
public:
    explicit Text(std::ostream& target)
        : target(target)
    {
        // copyfmt also copies the target's locale, so the classic locale must be set after it; the
        // other way round, the target's locale would win.
        buffer.copyfmt(target);
        buffer.imbue(std::locale::classic());
    }
    // Runs on every way out of the scope, so when an exception unwinds a dump, the part gathered
    // until then is still written.
    ~Text() { target << buffer.str(); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    std::ostream& stream() { return buffer; }

private:
    // Held by reference: the target must outlive this object, because it is first written to in
    // the destructor.
    std::ostream& target;
    std::ostringstream buffer;
};

// Writes three points of the edge, then each of its curves on a surface, then the tolerances of
// its vertices.
void writeEdge(const TopoDS_Edge& edge, std::ostream& out)
{
    out << "\n\nedge type: " << static_cast<int>(edge.ShapeType()) << "\n";
    // The adaptor applies the edge's location, so the points are in place in the model. It also
    // works for an edge that has only a curve on a surface.
    const BRepAdaptor_Curve curve(edge);
    const double first = curve.FirstParameter();
    const double last = curve.LastParameter();
    const bool reversed = edge.Orientation() == TopAbs_REVERSED;
    // The adaptor ignores the edge's orientation, so the ends are swapped here. A reversed edge
    // with the range 0 to 5 starts at parameter 5 and ends at 0.
    const gp_Pnt start = curve.Value(reversed ? last : first);
    const gp_Pnt end = curve.Value(reversed ? first : last);
    // Halfway in parameter, which need not be halfway in length.
    const gp_Pnt middle = curve.Value((first + last) / 2.0);
    out << "Orient: " << static_cast<int>(edge.Orientation()) << "\n";
    out << common::format("{} {} {} -> ", start.X(), start.Y(), start.Z())
        << common::format("{} {} {} -> ", middle.X(), middle.Y(), middle.Z())
        << common::format("{} {} {}\n", end.X(), end.Y(), end.Z());
    out << "\npcurve information:\n";
    // The list of all curve representations is kept on the underlying BRep_TEdge, not on the
    // TopoDS_Edge that refers to it.
    const Handle(BRep_TEdge) data = Handle(BRep_TEdge)::DownCast(edge.TShape());
    if (!data.IsNull()) {
        for (BRep_ListIteratorOfListOfCurveRepresentation it(data->Curves()); it.More(); it.Next()) {
            // The list also holds 3D curves and polygons, for which the cast gives null. An edge
            // shared by two faces normally has one entry for each. A seam's entry carries two
            // curves, of which PCurve() below gives the first.
            const Handle(BRep_CurveOnSurface) onSurface = Handle(BRep_CurveOnSurface)::DownCast(it.Value());
            if (onSurface.IsNull())
                continue;
            out << "\nCurveOnSurface infor:\n";
            gp_Pnt2d uv1, uv2;
            // These are the end points stored with the representation. The ones further down are
            // evaluated from the curve, so a difference between the two pairs shows stored points
            // that no longer fit it.
            onSurface->UVPoints(uv1, uv2);
            out << "2d point1: " << uv1.X() << " " << uv1.Y() << "\n";
            out << "2d point2: " << uv2.X() << " " << uv2.Y() << "\n";
            // The representation's own range: the curve's bounds are infinite for lines.
            const double f = onSurface->First();
            const double l = onSurface->Last();
            const gp_Pnt2d a = onSurface->PCurve()->Value(f);
            const gp_Pnt2d b = onSurface->PCurve()->Value(l);
            out << "pcurve infor:\n";
            out << "first param: " << f << "\n";
            out << "last param: " << l << "\n";
            out << "2d point1: " << a.X() << " " << a.Y() << "\n";
            out << "2d point2: " << b.X() << " " << b.Y() << "\n";
        }
    }
    // The explorer visits uses, not distinct vertices: a closed edge writes its one vertex twice.
    for (TopExp_Explorer it(edge, TopAbs_VERTEX); it.More(); it.Next())
        out << "vertex tolerance: " << BRep_Tool::Tolerance(TopoDS::Vertex(it.Current())) << "\n";
    out << "\n\n";
}

const char* yesNo(bool value)
{
    return value ? "Yes" : "No";
}

// Goes down through nested compounds. Any other child that is not an edge gets its type line only:
// for a face and an edge the output is "child type: 4", then "child type: 6" followed by the
// edge's details.
void writeCompound(const TopoDS_Shape& shape, std::ostream& out)
{
    out << "Dump shape:" << static_cast<int>(shape.ShapeType()) << "\n";
    // Visits direct children only, and by default combines the parent's location and orientation
    // with theirs, so nested edges are written where they really lie.
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
        const TopoDS_Shape& child = it.Value();
        out << "child type: " << static_cast<int>(child.ShapeType()) << "\n";
        if (child.ShapeType() == TopAbs_EDGE)
            writeEdge(TopoDS::Edge(child), out);
        else if (child.ShapeType() == TopAbs_COMPOUND)
            writeCompound(child, out);
    }
}

} // namespace

void DumpPnt2d(const gp_Pnt2d& point)
{
    Text text(std::cerr);
    text.stream() << "{" << point.X() << ", " << point.Y() << "}\n";
}

void Dump(const gp_Dir& direction)
{
    Text text(std::cerr);
    text.stream() << "{" << direction.X() << ", " << direction.Y() << ", " << direction.Z() << "}\n";
}

void Dump(const gp_Pnt& point)
{
    Text text(std::cerr);
    text.stream() << "{" << point.X() << ", " << point.Y() << ", " << point.Z() << "}\n";
}

// The handle must not be null, since it is dereferenced without a test.
void DumpBSpline2d(const Handle(Geom2d_BSplineCurve)& curve)
{
    Text text(std::cerr);
    std::ostream& out = text.stream();
    out << "range:\n" << curve->FirstParameter() << " " << curve->LastParameter() << "\n";
    out << "Knots:\n";
    // OpenCASCADE numbers knots from 1. These are the distinct values; a repeated knot is written
    // once, without its multiplicity.
    for (int i = 1; i <= curve->NbKnots(); ++i)
        out << curve->Knot(i) << " ";
    out << "\n";
}

void DumpEdge(const TopoDS_Edge& edge, std::ostream& out)
{
    detail::occGuard([&] {
        Text text(out);
        writeEdge(edge, text.stream());
    });
}

void DumpWire(const TopoDS_Wire& wire, std::ostream& out)
{
    detail::occGuard([&] {
        Text text(out);
        // This explorer follows the edges as they connect, not as they are stored, so edges it
        // cannot reach from the others may be absent from the dump.
        for (BRepTools_WireExplorer it(wire); it.More(); it.Next())
            writeEdge(it.Current(), text.stream());
        text.stream() << "\n\n";
    });
}

void DumpFace(const TopoDS_Face& face, std::ostream& out)
{
    detail::occGuard([&] {
        Text text(out);
        std::ostream& s = text.stream();
        s << "face type: " << static_cast<int>(face.ShapeType()) << "\n";
        TopLoc_Location location;
        // This overload returns the surface without the face's location, which is enough here
        // because only the type and the counts are read from it.
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
        // A face may carry just a triangulation and no surface.
        if (surface.IsNull()) {
            s << "  No geometric surface associated with this face.\n";
        } else {
            const GeomAbs_SurfaceType type = GeomAdaptor_Surface(surface).GetType();
            s << "  Surface Geometry Type: " << static_cast<int>(type) << "\n";
            // The adaptor looks through a trimmed surface to its basis, but the cast does not. A
            // trimmed B-spline therefore reports the B-spline type and yet has a null handle here,
            // so both are tested.
            const Handle(Geom_BSplineSurface) bspline = Handle(Geom_BSplineSurface)::DownCast(surface);
            if (type == GeomAbs_BSplineSurface && !bspline.IsNull()) {
                s << "  --- BSpline Surface Details ---\n";
                s << "  Degree:    U=" << bspline->UDegree() << " V=" << bspline->VDegree() << "\n";
                s << "  Poles:     " << bspline->NbUPoles() << " (U) x " << bspline->NbVPoles() << " (V)\n";
                s << "  Knots:     " << bspline->NbUKnots() << " (U) x " << bspline->NbVKnots() << " (V)\n";
                s << "  Rational:  " << yesNo(bspline->IsURational() || bspline->IsVRational()) << "\n";
                s << "  Periodic:  U=" << yesNo(bspline->IsUPeriodic()) << " V=" << yesNo(bspline->IsVPeriodic())
                  << "\n";
            }
        }
        // A seam edge belongs to the face twice, once in each direction, and is written both
        // times.
        for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next())
            writeEdge(TopoDS::Edge(it.Current()), s);
    });
}

void DumpFaceEdges(const TopoDS_Face& face)
{
    detail::occGuard([&] {
        Text text(std::cerr);
        for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next())
            writeEdge(TopoDS::Edge(it.Current()), text.stream());
    });
}

void DumpVertex(const TopoDS_Shape& shape)
{
    detail::occGuard([&] {
        Text text(std::cerr);
        // Accepts any shape and writes a vertex once for each use: a box has 8 vertices but gives
        // 6 faces x 4 edges x 2 ends = 48 lines.
        for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next()) {
            const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(it.Current()));
            text.stream() << p.X() << " " << p.Y() << " " << p.Z() << "\n";
        }
    });
}

void DumpCompound(const TopoDS_Shape& shape)
{
    detail::occGuard([&] {
        Text text(std::cerr);
        writeCompound(shape, text.stream());
    });
}

void SaveShape(const TopoDS_Shape& shape)
{
    detail::occGuard([&] {
        common::writeFileAtomically("testcase.brep", [&](std::ostream& out) {
            // The two flags keep the triangulation and leave out its normals.
            BRepTools::Write(shape, out, true, false, TopTools_FormatVersion_VERSION_3, Message_ProgressRange());
        });
    });
}

} // namespace vtl::geometry
