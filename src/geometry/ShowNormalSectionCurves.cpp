/*
 * Samples a face along its parameter diagonal, cuts it at each sample with a square plane that
 * contains the surface normal, and sends the resulting curves to the signal broker as polylines.
 * The samples are spaced by 3D arc length, so each position is found on the curve first and then
 * turned back into surface parameters. The polylines collect in one list, which is announced only
 * if every section succeeds. A second method prints two surface points and meshes a single such
 * plane.
 */
#include "geometry/ShowNormalSectionCurves.h"

#include "broker/SignalBroker.h"
#include "geometry/Mesh.h"
#include "geometry/OccGuard.h"
#include "geometry/PointList.h"
#include "geometry/ShapeAlgorithms.h"
#include "geometry/ShapeDump.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCE2d_MakeLine.hxx>
#include <GC_MakePlane.hxx>
#include <Geom2d_Line.hxx>
#include <GeomLib.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <iostream>
#include <locale>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace vtl::geometry {

namespace {

const char* shapeTypeName(TopAbs_ShapeEnum type)
{
    // Indexed by the enumeration's value, so the order must stay that of TopAbs_ShapeEnum: 0 is
    // the compound, 6 the edge. Values outside 0 to 8 get the last name.
    static const char* const names[] = {"TopAbs_COMPOUND", "TopAbs_COMPSOLID", "TopAbs_SOLID",
                                        "TopAbs_SHELL",    "TopAbs_FACE",      "TopAbs_WIRE",
                                        "TopAbs_EDGE",     "TopAbs_VERTEX",    "TopAbs_SHAPE"};
    const int index = static_cast<int>(type);
    return index >= 0 && index <= 8 ? names[index] : "TopAbs_SHAPE";
}

// The normal estimate's status is deliberately not checked: a failed estimate
// keeps the X axis, which still gives a usable plane for a preview.
gp_Dir normalAt(const Handle(Geom_Surface)& surface, double u, double v)
{
    gp_Dir normal;
    GeomLib::NormEstim(surface, gp_Pnt2d(u, v), 1e-6, normal);
    return normal;
}

} // namespace

ShowNormalSectionCurves::ShowNormalSectionCurves(std::uint32_t objectId, std::uint32_t faceIndex,
                                                 const TopoDS_Face& face)
    : objectId(objectId)
    , faceIndex(faceIndex)
    , face(face)
{
}

void ShowNormalSectionCurves::perform()
{
    // Owned here until the broker call at the end, so a failed section or an exception frees
    // whatever was gathered.
    auto list = std::make_unique<PointList>();
    const bool announce = detail::occGuard([&] {
        double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
        BRepTools::UVBounds(face, umin, umax, vmin, vmax);
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        // Runs from the (umax, vmin) corner to the (umin, vmax) corner, across the diagonal that
        // is sampled below. The corners must be distinct points in space, since gp_Dir raises an
        // error for a zero vector.
        const gp_Dir diagonal(gp_Vec(surface->Value(umax, vmin), surface->Value(umin, vmax)));
        Dump(diagonal);

        const gp_Pnt2d from(umin, vmin);
        const gp_Pnt2d to(umax, vmax);
        const double length2d = from.Distance(to);
        std::ostringstream bounds;
        bounds.imbue(std::locale::classic());
        bounds << umin << " " << umax << " " << vmin << " " << vmax << "\n";
        std::cout << bounds.str();
        // The line's parameter is the distance from its origin, so 0 is the first corner and
        // length2d the opposite one.
        const Handle(Geom2d_Line) line = GCE2d_MakeLine(from, to).Value();
        // The edge gets no 3D curve, only this line on the surface; the adaptor below evaluates it
        // through the surface.
        const TopoDS_Edge sampling = BRepBuilderAPI_MakeEdge(line, surface, 0.0, length2d).Edge();
        const BRepAdaptor_Curve samplingCurve(sampling);
        // Length in space, not in the parameter plane, so the planes stay evenly spaced on a
        // surface with uneven parameters.
        const double length = GCPnts_AbscissaPoint::Length(samplingCurve);

        // Accumulated like the row is meant: 0.001, 0.002, ... while below 1.
        for (double f = 0.001; f < 1.0; f += 0.001) {
            GCPnts_AbscissaPoint at(samplingCurve, f * length, samplingCurve.FirstParameter());
            if (!at.IsDone())
                throw std::runtime_error("arc length position not found on the face diagonal");
            // Turns the position on the line into a fraction of the diagonal. With u from 0 to 3
            // and v from 0 to 4, length2d is 5, so parameter 2.5 gives e = 0.5 and the point (1.5,
            // 2).
            const double e = at.Parameter() / length2d;
            const double u = umin + (umax - umin) * e;
            const double v = vmin + (vmax - vmin) * e;
            const gp_Pnt point = surface->Value(u, v);
            const gp_Dir normal = normalAt(surface, u, v);
            // The plane's normal is perpendicular to both directions, so the plane contains the
            // surface normal and the cross diagonal. The two must not be parallel, or the cross
            // product raises an error.
            const Handle(Geom_Plane) plane = GC_MakePlane(point, diagonal.Crossed(normal)).Value();
            // The plane's origin is the sampled point, so the square reaches 100 units to each
            // side of it along the plane's axes, and the section ends there on a larger face.
            const TopoDS_Face square = BRepBuilderAPI_MakeFace(plane, -100.0, 100.0, -100.0, 100.0, 1e-6).Face();

            TopoDS_Shape section;
            // Only 3D points are read afterwards, so no curves in either face's parameters are
            // requested. One failure ends the whole run and drops the earlier sections too.
            if (!GetShapeAlgorithms().section(square, face, false, false, section)) {
                std::cerr << "Build section failed\n";
                return false;
            }
            for (TopoDS_Iterator it(section); it.More(); it.Next()) {
                const TopoDS_Shape& child = it.Value();
                // An isolated vertex, as where the plane only touches the face, has no curve to
                // draw.
                if (child.ShapeType() == TopAbs_VERTEX)
                    continue;
                if (child.ShapeType() != TopAbs_EDGE) {
                    std::cout << "child shape type: " << shapeTypeName(child.ShapeType()) << "\n";
                    throw std::logic_error("unhandled");
                }
                const BRepAdaptor_Curve curve(TopoDS::Edge(child));
                const double first = curve.FirstParameter();
                const double last = curve.LastParameter();
                PointList::Polyline polyline;
                // Eleven points at equal parameter steps, both ends included: a range of 0 to 5 is
                // read at 0, 0.5 and so on to 5.
                for (int k = 0; k <= 10; ++k) {
                    const gp_Pnt p = curve.Value(first + k * (last - first) / 10.0);
                    polyline.emplace_back(static_cast<float>(p.X()), static_cast<float>(p.Y()),
                                          static_cast<float>(p.Z()));
                }
                // One polyline for each edge, so a section interrupted by a hole adds several.
                list->push_back(std::move(polyline));
            }
        }
        return true;
    });
    // release() gives up ownership with the call. The list may be empty if no plane met the face.
    if (announce)
        broker::SignalBroker::addIsoCurves(objectId, list.release());
}

void ShowNormalSectionCurves::perform2()
{
    detail::occGuard([&] {
        double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
        BRepTools::UVBounds(face, umin, umax, vmin, vmax);
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        // The points lie inside the face's parameter range: with u and v both from 0 to 10 they
        // are (1, 1) and (8, 5).
        const double u1 = umin + 0.1 * (umax - umin), v1 = vmin + 0.1 * (vmax - vmin);
        const double u2 = umin + 0.8 * (umax - umin), v2 = vmin + 0.5 * (vmax - vmin);
        const gp_Pnt p1 = surface->Value(u1, v1);
        const gp_Pnt p2 = surface->Value(u2, v2);
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text << "p1: " << p1.X() << " " << p1.Y() << " " << p1.Z() << "\n";
        text << "p2: " << p2.X() << " " << p2.Y() << " " << p2.Z() << "\n";
        std::cout << text.str();
        const gp_Dir normal = normalAt(surface, u1, v1);
        // Contains both points and the surface normal at p1. If p1 and p2 coincide, or the line
        // between them follows the normal, the cross product is zero and gp_Dir raises an error.
        const Handle(Geom_Plane) plane = GC_MakePlane(p1, gp_Dir(gp_Vec(p1, p2).Crossed(gp_Vec(normal)))).Value();
        // Both ranges start at 0, so p1 is a corner of this square, not its centre as in
        // perform().
        const TopoDS_Face square = BRepBuilderAPI_MakeFace(plane, 0.0, 100.0, 0.0, 100.0, 1e-6).Face();
        GenerateMesh(square, 0.0, 0.0);
    });
}

void ShowSectionPlane(std::uint32_t objectId, std::uint32_t faceIndex, const TopoDS_Face& face)
{
    ShowNormalSectionCurves(objectId, faceIndex, face).perform();
}

} // namespace vtl::geometry
