/*
 * Measures and evaluates single edges, and builds edges by interpolating points. An OpenCASCADE
 * curve keeps its own parameter direction whatever the edge's orientation, so the functions here
 * swap the ends or flip the derivative of a reversed edge to follow its direction of travel.
 * Distances are arc lengths: they are checked against the edge's length, then turned into a curve
 * parameter by stepping from one end. Parameters taken or returned are the curve's own, so a
 * result of GetParamFromStart or GetParamFromEnd can be passed straight to the functions that take
 * a parameter. The geometry work runs inside detail::occGuard, and no state is kept between calls.
 */
#include "geometry/EdgeTools.h"

#include "geometry/OccGuard.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepGProp.hxx>
#include <BRep_CurveOnSurface.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <iostream>
#include <stdexcept>

namespace vtl::geometry {

namespace {

bool edgeIsReversed(const TopoDS_Edge& edge)
{
    return edge.Orientation() == TopAbs_REVERSED;
}

// BRepAdaptor_Curve ignores orientation: with a range of 0 to 10, travel starts at 0 on a forward
// edge and at 10 on a reversed one.
double travelStartParam(const BRepAdaptor_Curve& curve, bool reversed)
{
    return reversed ? curve.LastParameter() : curve.FirstParameter();
}

double travelEndParam(const BRepAdaptor_Curve& curve, bool reversed)
{
    return reversed ? curve.FirstParameter() : curve.LastParameter();
}

// The sign of abscissa picks the direction: positive steps from u0 towards higher parameters,
// negative towards lower ones.
std::optional<double> stepAlong(const BRepAdaptor_Curve& curve, double abscissa, double u0)
{
    GCPnts_AbscissaPoint point(curve, abscissa, u0);
    if (!point.IsDone())
        return std::nullopt;
    return point.Parameter();
}

// Arc-length steps beyond the ends extrapolate the curve and may still report
// success, so reachability is decided by the edge's length as well.
bool reachable(const TopoDS_Edge& edge, double distance)
{
    // The small margin admits a distance equal to the full length despite rounding. NaN fails both
    // comparisons and so counts as unreachable.
    return distance >= 0.0 && distance <= GetEdgeLength(edge) + 1e-9;
}

// Position and direction come from one D1 call at the chosen end. The direction is passed on as
// the raw first derivative, not scaled to unit length here.
void EvaluateEdgeEnd(const TopoDS_Edge& edge, vtl::rob::PosTemplate<double>& position,
                     vtl::rob::DirTemplate<double>& direction, bool atStart)
{
    const bool reversed = edgeIsReversed(edge);
    const auto [p, v] = detail::occGuard([&] {
        BRepAdaptor_Curve curve(edge);
        gp_Pnt point;
        gp_Vec d1;
        curve.D1(atStart ? travelStartParam(curve, reversed) : travelEndParam(curve, reversed), point, d1);
        return std::pair(point, d1);
    });
    // D1 points towards rising parameters, so on a reversed edge it is flipped at either end.
    const gp_Vec d = reversed ? v.Reversed() : v;
    position = vtl::rob::PosTemplate<double>(p.X(), p.Y(), p.Z());
    direction = vtl::rob::DirTemplate<double>(d.X(), d.Y(), d.Z());
}

} // namespace

double GetEdgeLength(const TopoDS_Edge& edge)
{
    return detail::occGuard([&] {
        GProp_GProps props;
        // With no density applied, the mass of a linear property is the length. The last false
        // prefers the exact curve to a mesh polygon.
        BRepGProp::LinearProperties(edge, props, false, false);
        return props.Mass();
    });
}

// Evaluates at the lower end of the curve's range for either orientation; only the sign of the
// result follows the travel.
gp_Dir GetEdgeTangent(const TopoDS_Edge& edge)
{
    return detail::occGuard([&] {
        double first = 0.0, last = 0.0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
        // An edge may carry only curves on surfaces, as a degenerated one at a cone's apex does,
        // and the handle is then null.
        if (curve.IsNull())
            throw std::runtime_error("edge has no 3D curve");
        gp_Pnt p;
        gp_Vec v;
        curve->D1(first, p, v);
        if (edgeIsReversed(edge))
            v.Reverse();
        return gp_Dir(v);
    });
}

// The parameter is not checked against the edge's range. gp_Dir normalises the derivative, which
// must therefore not be zero.
gp_Dir GetEdgeTangentAtParameter(const TopoDS_Edge& edge, double parameter)
{
    return detail::occGuard([&] {
        BRepAdaptor_Curve curve(edge);
        gp_Pnt p;
        gp_Vec v;
        curve.D1(parameter, p, v);
        if (edgeIsReversed(edge))
            v.Reverse();
        return gp_Dir(v);
    });
}

gp_Pnt GetPoint(const TopoDS_Edge& edge, double distance, bool fromEnd)
{
    if (!reachable(edge, distance))
        throw std::out_of_range("distance is not on the edge");
    return detail::occGuard([&] {
        // True means stepping down from the curve's last parameter. On a reversed straight edge
        // with range 0 to 10, distance 3 from the start gives true and steps from 10 to 7.
        const bool a = edgeIsReversed(edge) ? !fromEnd : fromEnd;
        BRepAdaptor_Curve curve(edge);
        const auto u = a ? stepAlong(curve, -distance, curve.LastParameter())
                         : stepAlong(curve, distance, curve.FirstParameter());
        if (!u)
            throw std::out_of_range("distance is not on the edge");
        return curve.Value(*u);
    });
}

gp_Pnt GetPointAtParameter(const TopoDS_Edge& edge, double parameter)
{
    return detail::occGuard([&] {
        BRepAdaptor_Curve curve(edge);
        // Written as a negated range test so that NaN is refused too. A value within the margin is
        // evaluated as it is, not clamped to the end.
        if (!(parameter >= curve.FirstParameter() - 1e-6 && parameter <= curve.LastParameter() + 1e-6))
            throw std::out_of_range("parameter is outside the edge's range");
        return curve.Value(parameter);
    });
}

gp_Pnt GetEdgeStartPoint(const TopoDS_Edge& edge)
{
    return detail::occGuard([&] {
        BRepAdaptor_Curve curve(edge);
        return curve.Value(travelStartParam(curve, edgeIsReversed(edge)));
    });
}

gp_Pnt GetEdgeEndPoint(const TopoDS_Edge& edge)
{
    return detail::occGuard([&] {
        BRepAdaptor_Curve curve(edge);
        return curve.Value(travelEndParam(curve, edgeIsReversed(edge)));
    });
}

// On a straight edge with range 0 to 10, distance 3 gives 3 when forward and 7 when reversed. An
// unreachable distance gives nullopt, where GetPoint throws.
std::optional<double> GetParamFromStart(const TopoDS_Edge& edge, double distance)
{
    if (!reachable(edge, distance))
        return std::nullopt;
    return detail::occGuard([&] {
        BRepAdaptor_Curve curve(edge);
        if (edge.Orientation() == TopAbs_FORWARD)
            return stepAlong(curve, distance, curve.FirstParameter());
        return stepAlong(curve, -distance, curve.LastParameter());
    });
}

// Mirror of GetParamFromStart: the same edge and distance 3 give 7 when forward and 3 when
// reversed.
std::optional<double> GetParamFromEnd(const TopoDS_Edge& edge, double distance)
{
    if (!reachable(edge, distance))
        return std::nullopt;
    return detail::occGuard([&] {
        BRepAdaptor_Curve curve(edge);
        if (edgeIsReversed(edge))
            return stepAlong(curve, distance, curve.FirstParameter());
        return stepAlong(curve, -distance, curve.LastParameter());
    });
}

void GetEdgeStartPointInfo(const TopoDS_Edge& edge, vtl::rob::PosTemplate<double>& position,
                           vtl::rob::DirTemplate<double>& direction)
{
    EvaluateEdgeEnd(edge, position, direction, true);
}

void GetEdgeEndPointInfo(const TopoDS_Edge& edge, vtl::rob::PosTemplate<double>& position,
                         vtl::rob::DirTemplate<double>& direction)
{
    EvaluateEdgeEnd(edge, position, direction, false);
}

// The parameter is not range-checked, and the direction is the unnormalised derivative, flipped
// for a reversed edge.
std::pair<vtl::rob::PosTemplate<double>, vtl::rob::DirTemplate<double>>
GetEdgePointInfoAtParam(const TopoDS_Edge& edge, double parameter)
{
    const auto [p, v] = detail::occGuard([&] {
        BRepAdaptor_Curve curve(edge);
        gp_Pnt point;
        gp_Vec d1;
        curve.D1(parameter, point, d1);
        return std::pair(point, d1);
    });
    const gp_Vec d = edgeIsReversed(edge) ? v.Reversed() : v;
    return {vtl::rob::PosTemplate<double>(p.X(), p.Y(), p.Z()), vtl::rob::DirTemplate<double>(d.X(), d.Y(), d.Z())};
}

// The returned pointer owns nothing: it refers to an entry in the edge's own curve list and must
// not be deleted or outlive it. No match gives nullopt, not a null pointer.
std::optional<BRep_CurveOnSurface*> GetCurveOnSurface(const TopoDS_Edge& edge, const TopoDS_Face& face)
{
    return detail::occGuard([&]() -> std::optional<BRep_CurveOnSurface*> {
        // A placed face (a body that came inside a compound) hands out a moved copy
        // of its surface, which no edge refers to: match the stored surface and the
        // placement of the face relative to the edge, as the kernel itself does.
        TopLoc_Location faceLocation;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, faceLocation);
        // Removes the edge's placement from the face's. If both were moved by the same transform,
        // the result is the identity.
        const TopLoc_Location location = faceLocation.Predivided(edge.Location());
        const Handle(BRep_TEdge) tedge = Handle(BRep_TEdge)::DownCast(edge.TShape());
        if (tedge.IsNull())
            return std::nullopt;
        for (BRep_ListIteratorOfListOfCurveRepresentation it(tedge->Curves()); it.More(); it.Next()) {
            const Handle(BRep_CurveRepresentation)& representation = it.Value();
            // Only curve-on-surface representations, including those of seam edges, answer true
            // here, which is what makes the static_cast valid.
            if (representation->IsCurveOnSurface(surface, location))
                return static_cast<BRep_CurveOnSurface*>(representation.get());
        }
        return std::nullopt;
    });
}

// With periodic set the curve closes by itself, so the first point must not be repeated at the
// end.
TopoDS_Edge CreateInterpolatedEdge(const std::vector<gp_Pnt>& points, bool periodic)
{
    return detail::occGuard([&] {
        const int count = static_cast<int>(points.size());
        // Tested before the array is made, since no points would give it the invalid bounds 1 to
        // 0.
        if (count < 2) {
            std::cerr << "Error: Interpolation failed" << std::endl;
            throw std::runtime_error("needs investigation");
        }
        Handle(TColgp_HArray1OfPnt) array = new TColgp_HArray1OfPnt(1, count);
        // The OpenCASCADE array counts from 1, so points[0] goes to index 1.
        for (int i = 0; i < count; ++i)
            array->SetValue(i + 1, points[static_cast<std::size_t>(i)]);
        // The last argument is the distance below which neighbouring points count as coincident;
        // such input cannot be interpolated.
        GeomAPI_Interpolate interpolate(array, periodic, 1e-5);
        interpolate.Perform();
        if (!interpolate.IsDone()) {
            std::cerr << "Error: Interpolation failed" << std::endl;
            throw std::runtime_error("needs investigation");
        }
        // The edge spans the whole curve and is forward, so its travel follows the order of the
        // points.
        return TopoDS_Edge(BRepBuilderAPI_MakeEdge(interpolate.Curve()).Edge());
    });
}

} // namespace vtl::geometry
