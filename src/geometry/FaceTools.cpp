/*
 * Answers geometric questions about faces by working on the underlying OpenCASCADE surface and on
 * the 2D curves that edges have on it. A typical query fetches the surface or the edge's curve,
 * evaluates it at a parameter or projects a point onto it, and flips the normal for a reversed
 * face. OpenCASCADE work runs inside detail::occGuard; the small helpers at the top have no guard
 * of their own and count on their callers to hold it. Nothing is kept between calls, so the
 * functions can be used in any order.
 */
#include "geometry/FaceTools.h"

#include "geometry/EdgeTools.h"
#include "geometry/OccGuard.h"
#include "geometry/ProjectionFail.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <Adaptor3d_IsoCurve.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomLib.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <iostream>
#include <limits>
#include <stdexcept>

namespace vtl::geometry {

namespace {

// cos 85 degrees: the largest 1 - |N1 . N2| that still counts as tangent.
constexpr double tangentTolerance = 0.08715574274765814;

bool shapeIsReversed(const TopoDS_Shape& shape)
{
    return shape.Orientation() == TopAbs_REVERSED;
}

// Turns the null handle of a missing 2D curve into std::logic_error, so callers can dereference
// the result at once. first and last receive the range of the 2D curve.
opencascade::handle<Geom2d_Curve> curveOnFace(const TopoDS_Edge& edge, const TopoDS_Face& face, double& first,
                                              double& last)
{
    const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, first, last);
    if (curve.IsNull())
        throw std::logic_error("edge has no curve on the face");
    return curve;
}

// Point and unit tangent at the start (or end) of the edge in its own orientation.
std::pair<gp_Pnt, gp_Vec> edgeEnd(const TopoDS_Edge& edge, bool atStart)
{
    const bool reversed = shapeIsReversed(edge);
    BRepAdaptor_Curve curve(edge);
    // A forward edge starts at its first parameter, a reversed one at its last. With range [0, 5],
    // the start of a reversed edge gives true != true, hence u = 5, and its end gives u = 0.
    const double u = atStart != reversed ? curve.FirstParameter() : curve.LastParameter();
    gp_Pnt point;
    gp_Vec tangent;
    curve.D1(u, point, tangent);
    // D1 points towards rising parameters, which on a reversed edge leads from its end to its
    // start; the flip makes the tangent follow the edge.
    if (reversed)
        tangent.Reverse();
    tangent.Normalize();
    return {point, tangent};
}

// An infinite range is compared over [-10, 10].
void finiteRange(double& low, double& high)
{
    // One infinite end is enough to replace both, so that a grid laid over the range has finite
    // steps. A finite range such as [0, 5] stays as it is.
    if (low <= -Precision::Infinite() || high >= Precision::Infinite()) {
        low = -10.0;
        high = 10.0;
    }
}

} // namespace

// Projects onto the whole surface, not onto the trimmed face, so the returned (u, v) may lie
// outside the face's boundary or inside one of its holes.
std::pair<double, double> ProjectPoint(double x, double y, double z, const TopoDS_Face& face)
{
    return detail::occGuard([&] {
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        GeomAPI_ProjectPointOnSurf projector(gp_Pnt(x, y, z), surface, Extrema_ExtAlgo_Grad);
        if (!projector.IsDone())
            throw ProjectionFail();
        double u = 0.0, v = 0.0;
        projector.LowerDistanceParameters(u, v);
        return std::pair(u, v);
    });
}

std::optional<gp_Dir> GetSurfaceNormalAtPoint(gp_Pnt point, const TopoDS_Face& face)
{
    return detail::occGuard([&]() -> std::optional<gp_Dir> {
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        GeomAPI_ProjectPointOnSurf projector(point, surface, Extrema_ExtAlgo_Grad);
        projector.Perform(point);
        if (projector.NbPoints() == 0)
            return std::nullopt;
        // Written as a negated comparison so that a NaN distance is rejected too.
        if (!(projector.LowerDistance() < std::numeric_limits<double>::max()))
            throw std::runtime_error("Projection failed");
        double u = 0.0, v = 0.0;
        projector.LowerDistanceParameters(u, v);
        gp_Dir normal;
        // Codes 0 and 1 mean that a normal was found; from 2 upwards the surface has no usable
        // normal at this point.
        if (GeomLib::NormEstim(surface, gp_Pnt2d(u, v), 1e-6, normal) >= 2)
            return std::nullopt;
        if (shapeIsReversed(face))
            normal.Reverse();
        return normal;
    });
}

// Takes (u, v) straight from the edge's curve on the face, so no projection is needed as in
// GetSurfaceNormalAtPoint. t is not checked against the curve's range; the caller has to keep it
// inside.
gp_Vec GetFaceNormal(const TopoDS_Face& face, const TopoDS_Edge& edge, double t)
{
    return detail::occGuard([&] {
        double first = 0.0, last = 0.0;
        const gp_Pnt2d uv = curveOnFace(edge, face, first, last)->Value(t);
        gp_Dir normal(1.0, 0.0, 0.0);
        GeomLib::NormEstim(BRep_Tool::Surface(face), uv, 1e-6, normal);
        if (shapeIsReversed(face))
            normal.Reverse();
        return gp_Vec(normal);
    });
}

double ComputeFirstFundamentalForm(const TopoDS_Face& face, double u, double v)
{
    const auto [su, sv] = detail::occGuard([&] {
        GeomLProp_SLProps props(BRep_Tool::Surface(face), u, v, 1, 1e-5);
        return std::pair(props.D1U(), props.D1V());
    });
    const double g11 = su.Dot(su);
    const double g12 = su.Dot(sv);
    const double g22 = sv.Dot(sv);
    // Expands |Su + Sv| squared into its dot products. Perpendicular derivatives of lengths 3 and
    // 4 give g11 = 9, g12 = 0, g22 = 16 and s = 5.
    const double s = std::sqrt(g11 + 2.0 * g12 + g22);
    auto& log = vtl::AppLogger::inst();
    log.trace(common::format("g11: {}\n", g11));
    log.trace(common::format("g12: {}\n", g12));
    log.trace(common::format("g22: {}\n", g22));
    log.trace(common::format("s: {}\n", s));
    return s;
}

double EstimateGridSize(const TopoDS_Face& face, double length)
{
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    detail::occGuard([&] { BRepTools::UVBounds(face, umin, umax, vmin, vmax); });
    vtl::AppLogger::inst().trace(common::format("uv bound: {} {} {} {}\n", umin, umax, vmin, vmax));
    // Quarter points of the UV box: a u range of [0, 8] gives u1 = 2 and u3 = 6. Together with the
    // centre they make the five samples, all kept away from the box's border, where a surface may
    // degenerate.
    const double u1 = 0.75 * umin + 0.25 * umax, u3 = 0.25 * umin + 0.75 * umax;
    const double v1 = 0.75 * vmin + 0.25 * vmax, v3 = 0.25 * vmin + 0.75 * vmax;
    const double sum = ComputeFirstFundamentalForm(face, u1, v1) + ComputeFirstFundamentalForm(face, u3, v1) +
                       ComputeFirstFundamentalForm(face, u3, v3) + ComputeFirstFundamentalForm(face, u1, v3) +
                       ComputeFirstFundamentalForm(face, 0.5 * umin + 0.5 * umax, 0.5 * vmin + 0.5 * vmax);
    const double mean = sum / 5.0;
    // On a plane with unit, perpendicular derivatives the mean is sqrt(2), so length = 50 gives h
    // = 5, and the diagonal of a cell is 5 * sqrt(2). A mean of zero would divide by zero, so the
    // surface must not be degenerate at all five samples.
    const double h = length * std::sqrt(2.0) / (mean * 10.0);
    vtl::AppLogger::inst().trace(common::format("h: {}\n", h));
    return h;
}

std::vector<TopoDS_Face> GetAdjacentFace(const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces,
                                         const TopoDS_Face& face, bool includeSelf)
{
    return detail::occGuard([&] {
        std::vector<TopoDS_Face> result;
        // Faces met so far (same shape and location): a face with thousands
        // of edges meets thousands of neighbours.
        TopTools_MapOfShape known;
        for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
            // The map compares edges by shape and location, not by orientation, so an edge is
            // found whichever way this face uses it.
            for (const TopoDS_Shape& other : edgeFaces.FindFromKey(it.Current())) {
                // Each edge of the face lists the face itself as an ancestor; without this test it
                // would appear among its own neighbours.
                if (!includeSelf && other.IsSame(face))
                    continue;
                // Add returns false for a face already met, so two faces that share several edges
                // still yield one entry.
                if (known.Add(other))
                    result.push_back(TopoDS::Face(other));
            }
        }
        return result;
    });
}

// Builds the edge map for the whole shape on each call. For many faces of one shape it is cheaper
// to build the map once and use the other overload.
std::vector<TopoDS_Face> GetAdjacentFace(const TopoDS_Shape& shape, const TopoDS_Face& face)
{
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    detail::occGuard([&] { TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces); });
    return GetAdjacentFace(edgeFaces, face, false);
}

std::optional<std::pair<TopoDS_Edge, std::uint32_t>> GetC1Edge(const TopoDS_Face& face, const TopoDS_Edge& edge,
                                                               double angTol)
{
    return detail::occGuard([&]() -> std::optional<std::pair<TopoDS_Edge, std::uint32_t>> {
        const auto [p, v] = edgeEnd(edge, false);
        std::uint32_t count = 0;
        for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
            // Counted before the edge itself is skipped, because the result is a position among
            // all edges of the face: if `edge` comes first, its successor is number 2.
            ++count;
            const TopoDS_Edge& other = TopoDS::Edge(it.Current());
            if (other.IsSame(edge))
                continue;
            const auto [p3, a] = edgeEnd(other, true);
            const auto [p4, b] = edgeEnd(other, false);
            // The limit applies to the squared distance, so ends up to about 0.032 apart count as
            // meeting. An edge that meets with its start but at too sharp an angle is dropped
            // without a look at its other end.
            if (p.SquareDistance(p3) < 0.001) {
                if (v.IsParallel(a, angTol))
                    return std::pair(other, count);
                continue;
            }
            // End meets end here. The reversed copy starts at the shared point, so the caller can
            // go on walking in the same direction.
            if (p.SquareDistance(p4) < 0.001 && v.IsParallel(b, angTol))
                return std::pair(TopoDS::Edge(other.Reversed()), count);
        }
        return std::nullopt;
    });
}

bool AreFacesTangent(const TopoDS_Face& face1, const TopoDS_Face& face2, const TopoDS_Edge& edge)
{
    return detail::occGuard([&] {
        double first = 0.0, last = 0.0;
        const Handle(Geom2d_Curve) curve1 = BRep_Tool::CurveOnSurface(edge, face1, first, last);
        const Handle(Geom2d_Curve) curve2 = BRep_Tool::CurveOnSurface(edge, face2, first, last);
        if (curve1.IsNull() || curve2.IsNull())
            return false;
        const BRepAdaptor_Surface surface1(face1, true);
        const BRepAdaptor_Surface surface2(face2, true);
        BRepLProp_SLProps props1(surface1, 1, tangentTolerance);
        BRepLProp_SLProps props2(surface2, 1, tangentTolerance);
        for (int i = 0; i < 3; ++i) {
            // Samples lie at 0, 1/3 and 2/3 of the range: t = 0, 2 and 4 for [0, 6]. Both 2D
            // curves are evaluated at the same t, which relies on the edge's curves sharing one
            // parametrization.
            const double t = first + (last - first) * i / 3.0;
            const gp_Pnt2d uv1 = curve1->Value(t);
            const gp_Pnt2d uv2 = curve2->Value(t);
            props1.SetParameters(uv1.X(), uv1.Y());
            props2.SetParameters(uv2.X(), uv2.Y());
            if (!props1.IsNormalDefined() || !props2.IsNormalDefined())
                return false;
            gp_Dir n1 = props1.Normal();
            gp_Dir n2 = props2.Normal();
            if (shapeIsReversed(face1))
                n1.Reverse();
            if (shapeIsReversed(face2))
                n2.Reverse();
            // The absolute value lets opposite normals pass. At 20 degrees 1 - 0.940 = 0.060 is
            // accepted; at 30 degrees 1 - 0.866 = 0.134 is not.
            if (!(1.0 - std::abs(n1.Dot(n2)) < tangentTolerance))
                return false;
        }
        return true;
    });
}

// Compares the edge's direction at its first parameter with the two iso lines through the same
// surface point. Only that point is looked at, so an edge that bends later is classified by its
// beginning.
GeomAbs_IsoType GetFaceExtendType(const TopoDS_Edge& edge, const TopoDS_Face& face)
{
    const gp_Vec t(GetEdgeTangent(edge));
    return detail::occGuard([&] {
        double f2 = 0.0, l2 = 0.0, first = 0.0, last = 0.0;
        const Handle(Geom2d_Curve) onFace = curveOnFace(edge, face, f2, l2);
        BRep_Tool::Curve(edge, first, last);
        const gp_Pnt2d uv = onFace->Value(first);
        const Handle(BRepAdaptor_Surface) surface = new BRepAdaptor_Surface(face, true);
        const Adaptor3d_IsoCurve constantU(surface, GeomAbs_IsoU, uv.X());
        const Adaptor3d_IsoCurve constantV(surface, GeomAbs_IsoV, uv.Y());
        // Along the constant-U line the running parameter is v, hence uv.Y() here and uv.X() for
        // the constant-V line.
        const gp_Vec d1 = constantU.DN(uv.Y(), 1).Normalized();
        const gp_Vec d2 = constantV.DN(uv.X(), 1).Normalized();
        // For unit vectors the cross product's length is the sine of the angle: 0 when parallel, 1
        // when perpendicular. The sign of the tangent, which depends on the edge's orientation,
        // therefore has no influence.
        const double a1 = t.Crossed(d1).Magnitude();
        const double a2 = t.Crossed(d2).Magnitude();
        // An edge at 45 degrees to two perpendicular iso lines gives 0.707 twice and stays
        // undecided.
        if (std::abs(a1 - a2) < 1e-6)
            return GeomAbs_NoneIso;
        return a2 > a1 ? GeomAbs_IsoV : GeomAbs_IsoU;
    });
}

// Compares points at equal (u, v), so two surfaces of the same shape but with different
// parametrizations can come out as different.
bool SurfaceGeometricallyEquivalent(const Handle(Geom_Surface)& surface1, const Handle(Geom_Surface)& surface2)
{
    return detail::occGuard([&] {
        double u1a = 0.0, u2a = 0.0, v1a = 0.0, v2a = 0.0;
        double u1b = 0.0, u2b = 0.0, v1b = 0.0, v2b = 0.0;
        surface1->Bounds(u1a, u2a, v1a, v2a);
        surface2->Bounds(u1b, u2b, v1b, v2b);
        finiteRange(u1a, u2a);
        finiteRange(v1a, v2a);
        finiteRange(u1b, u2b);
        finiteRange(v1b, v2b);
        const double umin = std::max(u1a, u1b), umax = std::min(u2a, u2b);
        const double vmin = std::max(v1a, v1b), vmax = std::min(v2a, v2b);
        // Ranges [0, 4] and [2, 8] overlap in [2, 4]; ranges that merely touch leave nothing to
        // compare and count as different.
        if (umin >= umax || vmin >= vmax) {
            std::cerr << "bounds not matching\n";
            return false;
        }
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j) {
                // Dividing by 9 puts the tenth sample exactly on the upper bound, so both borders
                // are tested.
                const double u = umin + i * (umax - umin) / 9.0;
                const double v = vmin + j * (vmax - vmin) / 9.0;
                if (surface1->Value(u, v).SquareDistance(surface2->Value(u, v)) > 0.001)
                    return false;
            }
        }
        return true;
    });
}

// Tries each surface of the first edge against those of the second and returns the first match, as
// the first edge's own handle. An edge without curves on surfaces contributes an empty list and
// leads to an empty result.
std::optional<Handle(Geom_Surface)> GetSharedSurface(const TopoDS_Edge& edge1, const TopoDS_Edge& edge2)
{
    auto representations = [](const TopoDS_Edge& edge) {
        std::vector<Handle(Geom_Surface)> surfaces;
        const Handle(BRep_TEdge) tedge = Handle(BRep_TEdge)::DownCast(edge.TShape());
        if (tedge.IsNull())
            return surfaces;
        for (BRep_ListIteratorOfListOfCurveRepresentation it(tedge->Curves()); it.More(); it.Next())
            if (it.Value()->IsCurveOnSurface())
                surfaces.push_back(it.Value()->Surface());
        return surfaces;
    };
    const auto surfaces1 = detail::occGuard([&] { return representations(edge1); });
    const auto surfaces2 = detail::occGuard([&] { return representations(edge2); });
    for (const Handle(Geom_Surface)& s1 : surfaces1)
        for (const Handle(Geom_Surface)& s2 : surfaces2)
            if (SurfaceGeometricallyEquivalent(s1, s2))
                return s1;
    return std::nullopt;
}

} // namespace vtl::geometry
