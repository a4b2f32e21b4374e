/*
 * Draws a grid of constant-parameter curves over a face and prints the parameter ranges that
 * describe it. Two boundary lines of the parameter range serve as guides: addFamily divides each
 * by arc length and adds the curve that crosses it at every division. Both families go into one
 * list, which is handed to the signal broker after the guarded part.
 */
#include "geometry/ShowParametricCurves.h"

#include "broker/SignalBroker.h"
#include "common/Format.h"
#include "geometry/GeometryUtils.h"
#include "geometry/OccGuard.h"
#include "geometry/PointList.h"
#include "geometry/SurfaceTypeName.h"

#include <Adaptor3d_IsoCurve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <algorithm>
#include <iostream>
#include <locale>
#include <memory>
#include <sstream>

namespace vtl::geometry {

namespace {

// Both ends count, so 21 curves leave 20 steps: a guide of length 40 has a curve every 2 units.
constexpr int curveCount = 21;

// Curves of one family: the iso-curves across `guide`, placed at equal arc
// lengths along it from `from` to `to`.
void addFamily(const Handle(BRepAdaptor_Surface)& surface, GeomAbs_IsoType guideIso, double guideParameter,
               double from, double to, PointList& out)
{
    const Adaptor3d_IsoCurve guide(surface, guideIso, guideParameter);
    // A guide with constant U runs along V, so the curves crossing it are those of constant V, and
    // the reverse.
    const GeomAbs_IsoType across = guideIso == GeomAbs_IsoU ? GeomAbs_IsoV : GeomAbs_IsoU;
    const double step = GCPnts_AbscissaPoint::Length(guide, from, to) / (curveCount - 1);
    for (int i = 0; i < curveCount; ++i) {
        // Each position is measured from the start of the guide, not from the previous one, so
        // errors do not add up.
        GCPnts_AbscissaPoint point(guide, i * step, from);
        if (!point.IsDone())
            break;
        double parameter = point.Parameter();
        // The last step may land a rounding error beyond the end.
        if (parameter > to + Precision::PConfusion())
            break;
        // Pulls an overshoot within the tolerance back onto the boundary, so the last curve is
        // kept and does not leave the face's range.
        parameter = std::min(parameter, to);
        const Adaptor3d_IsoCurve curve(surface, across, parameter);
        // The adaptor is restricted to the face, so these end parameters are finite even on an
        // unbounded surface such as a plane.
        out.push_back(GetParameterCurvePoints(curve, curve.FirstParameter(), curve.LastParameter()));
    }
}

} // namespace

ShowParametricCurves::ShowParametricCurves(std::uint32_t objectId, std::uint32_t faceIndex, const TopoDS_Face& face)
    : objectId(objectId)
    , faceIndex(faceIndex)
    , face(face)
{
}

void ShowParametricCurves::perform()
{
    auto list = std::make_unique<PointList>();
    detail::occGuard([&] {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
            double first = 0.0, last = 0.0;
            // Called for the range it fills in; the curve it returns is not needed.
            BRep_Tool::CurveOnSurface(TopoDS::Edge(it.Current()), face, first, last);
            text << first << " " << last << "\n";
        }
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        double u1 = 0.0, u2 = 0.0, v1 = 0.0, v2 = 0.0;
        // Bounds of the whole surface, which may be infinite. The curves below use the face's own
        // range instead.
        surface->Bounds(u1, u2, v1, v2);
        text << common::format("underlying surface bounds: {} {} {} {}\n", u1, u2, v1, v2);
        text << "surface type: " << SurfaceTypeName(GeomAdaptor_Surface(surface).GetType()) << "\n";
        // The true flag restricts the adaptor to the face's parameter range, which addFamily
        // relies on.
        const Handle(BRepAdaptor_Surface) adaptor = new BRepAdaptor_Surface(face, true);
        text << common::format("BRepAdaptor param range: {} {} {} {}\n", adaptor->FirstUParameter(),
                               adaptor->LastUParameter(), adaptor->FirstVParameter(), adaptor->LastVParameter());
        text << "adaptor surface u range: " << adaptor->FirstUParameter() << " " << adaptor->LastUParameter() << "\n";
        double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
        BRepTools::UVBounds(face, umin, umax, vmin, vmax);
        text << umin << " " << umax << " " << vmin << " " << vmax << "\n";
        // Printed before any curve is computed, so the ranges are visible even if that step fails.
        std::cout << text.str();

        addFamily(adaptor, GeomAbs_IsoU, umin, vmin, vmax, *list);
        addFamily(adaptor, GeomAbs_IsoV, vmin, umin, umax, *list);
    });
    // release() gives up ownership with the call. The list can hold fewer than 42 curves, because
    // addFamily stops early when it finds no further position.
    broker::SignalBroker::addIsoCurves(objectId, list.release());
}

void ShowFaceParametricCurves(std::uint32_t objectId, std::uint32_t faceIndex, const TopoDS_Face& face)
{
    ShowParametricCurves(objectId, faceIndex, face).perform();
}

} // namespace vtl::geometry
