/*
 * Collects helpers that convert between OpenCASCADE transforms and poses, cut edges by arc length,
 * pick and inspect wires, intersect shapes and trim iso curves against a face. The three public
 * cut functions share cutEdge, which also uses the vertex tolerance pair, and both iso curve
 * builders go through CreateGeom2dLineFromIsoCurve for a line in the surface's parameter plane.
 * The functions hold no state of their own. Inputs are left unchanged except by
 * SetVertexTolerance, which edits vertices in place, and ApplyAngles, which turns its two
 * directions.
 */
#include "geometry/GeometryUtils.h"

#include "geometry/EdgeTools.h"
#include "geometry/OccGuard.h"
#include "geometry/ShapeAlgorithms.h"

#include <Adaptor3d_Curve.hxx>
#include <Adaptor3d_IsoCurve.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Surface.hxx>
#include <IntRes2d_IntersectionPoint.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_UniformDeflection.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Quaternion.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vtl::geometry {

// Keeps rotation and translation only; a scale factor in the transform has no place in a pose and
// is dropped. The rotation takes the scalar part w first, while gp_Quaternion's constructor takes
// it last.
vtl::rob::PoseTemplate<double> TrsfToPose(const gp_Trsf& trsf)
{
    const gp_XYZ t = trsf.TranslationPart();
    const gp_Quaternion q = trsf.GetRotation();
    const vtl::rob::RotationTemplate<double> rotation(q.W(), q.X(), q.Y(), q.Z());
    return vtl::rob::PoseTemplate<double>(vtl::rob::PosTemplate<double>(t.X(), t.Y(), t.Z()),
                                          vtl::rob::OrientTemplate<double>(rotation));
}

gp_Trsf PoseToTrsf(const vtl::rob::PoseTemplate<double>& pose)
{
    return detail::occGuard([&] {
        gp_Trsf trsf;
        // q1 is the scalar part and so moves to the end: the identity (1, 0, 0, 0) becomes
        // gp_Quaternion(0, 0, 0, 1).
        trsf.SetTransformation(gp_Quaternion(pose.orient.q2, pose.orient.q3, pose.orient.q4, pose.orient.q1),
                               gp_Vec(pose.pos.x, pose.pos.y, pose.pos.z));
        return trsf;
    });
}

namespace {

// Says which piece survives, measured from the edge's start in its own orientation. On an edge of
// length 10, Front with a = 3 keeps 3 to 10, Back with a = 3 keeps 0 to 3, and FrontBack with a =
// 3, b = 4 keeps 3 to 7.
enum class Cut { Front, Back, FrontBack };

// Builds a new edge on the same 3D curve with a narrower parameter range. Arc lengths become
// parameters by walking along the curve, so the cut is right even where parameter and length do
// not run in proportion.
TopoDS_Edge cutEdge(const TopoDS_Edge& edge, Cut kind, double a, double b)
{
    const double tolerance = GetVertexTolerance(edge);
    const double length = GetEdgeLength(edge);
    // The far end of the cut must lie on the edge. The slack of 1e-9 lets a caller pass the
    // computed length itself in spite of rounding.
    const double reach = kind == Cut::FrontBack ? a + b : a;
    if (a < 0.0 || b < 0.0 || reach > length + 1e-9)
        throw std::out_of_range("cut length is not on the edge");
    return detail::occGuard([&] {
        TopLoc_Location location;
        double first = 0.0, last = 0.0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
        if (curve.IsNull())
            throw std::runtime_error("edge has no 3D curve");
        if (!location.IsIdentity())
            throw std::logic_error("todo");
        BRepAdaptor_Curve adaptor(edge);
        const bool forward = edge.Orientation() == TopAbs_FORWARD;
        // Distances count from the edge's start. If the edge is not forward, the start is the last
        // parameter and the walk goes backwards.
        auto step = [&](double distance) {
            GCPnts_AbscissaPoint point(adaptor, forward ? distance : -distance, forward ? first : last);
            if (!point.IsDone())
                throw std::out_of_range("cut length is not on the edge");
            return point.Parameter();
        };
        double p1 = first, p2 = last;
        switch (kind) {
        // On a reversed edge the start sits at the upper parameter, so that bound moves: with
        // range [0, 10], parameter equal to length and a = 3, p2 becomes 7 and [0, 7] remains.
        case Cut::Front:
            (forward ? p1 : p2) = step(a);
            break;
        case Cut::Back:
            (forward ? p2 : p1) = step(a);
            break;
        case Cut::FrontBack: {
            const double u1 = step(a);
            const double u2 = step(a + b);
            // Walking backwards makes u2 smaller than u1, so the two are swapped to keep p1 below
            // p2.
            p1 = forward ? u1 : u2;
            p2 = forward ? u2 : u1;
            break;
        }
        }
        TopoDS_Edge result = BRepBuilderAPI_MakeEdge(curve, p1, p2).Edge();
        // MakeEdge returns a forward edge; without this the piece would run against the edge it
        // was cut from.
        if (!forward)
            result.Orientation(TopAbs_REVERSED);
        // The new edge has new vertices with a default tolerance. Giving them the source's largest
        // one lets the piece still join neighbours that were connected within that tolerance.
        SetVertexTolerance(result, tolerance);
        return result;
    });
}

// With unit density the linear mass is the length. The first false makes an edge that occurs twice
// in the wire, such as a seam, count twice.
double wireLength(const TopoDS_Shape& wire)
{
    GProp_GProps props;
    BRepGProp::LinearProperties(wire, props, false, false);
    return props.Mass();
}

} // namespace

TopoDS_Edge CutEdgeFront(const TopoDS_Edge& edge, double d)
{
    return cutEdge(edge, Cut::Front, d, 0.0);
}

TopoDS_Edge CutEdgeBack(const TopoDS_Edge& edge, double d)
{
    return cutEdge(edge, Cut::Back, d, 0.0);
}

// b is the length of the piece that is kept after skipping a, not a distance from the edge's end.
TopoDS_Edge CutEdgeFrontBack(const TopoDS_Edge& edge, double a, double b)
{
    return cutEdge(edge, Cut::FrontBack, a, b);
}

// Largest tolerance among the shape's vertices, or 0 for a shape without vertices.
double GetVertexTolerance(const TopoDS_Shape& shape)
{
    return detail::occGuard([&] {
        double tolerance = 0.0;
        for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next())
            tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Vertex(it.Current())));
        return tolerance;
    });
}

// UpdateVertex can only raise a tolerance; a smaller value leaves the vertex as it is. Vertices
// are shared, so other shapes that use them see the change too.
void SetVertexTolerance(const TopoDS_Shape& shape, double tolerance)
{
    detail::occGuard([&] {
        BRep_Builder builder;
        for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next())
            builder.UpdateVertex(TopoDS::Vertex(it.Current()), tolerance);
    });
}

// The points come from evaluating the curve, not from the vertices, so they may differ from the
// vertex positions within tolerance. A closed edge returns the same point twice.
std::pair<gp_Pnt, gp_Pnt> GetEdgeVertex(const TopoDS_Edge& edge)
{
    return detail::occGuard([&] {
        BRepAdaptor_Curve curve(edge);
        const gp_Pnt first = curve.Value(curve.FirstParameter());
        const gp_Pnt last = curve.Value(curve.LastParameter());
        return edge.Orientation() == TopAbs_REVERSED ? std::pair(last, first) : std::pair(first, last);
    });
}

bool EdgeOnSameSurface(const TopoDS_Edge& e1, const TopoDS_Edge& e2)
{
    const Handle(BRep_TEdge) t1 = Handle(BRep_TEdge)::DownCast(e1.TShape());
    const Handle(BRep_TEdge) t2 = Handle(BRep_TEdge)::DownCast(e2.TShape());
    if (t1.IsNull() || t2.IsNull())
        return false;
    for (BRep_ListIteratorOfListOfCurveRepresentation i(t1->Curves()); i.More(); i.Next()) {
        if (!i.Value()->IsCurveOnSurface())
            continue;
        for (BRep_ListIteratorOfListOfCurveRepresentation j(t2->Curves()); j.More(); j.Next()) {
            // Compares handles, so both edges must refer to the very same surface object; two
            // equal planes stored separately do not match. GetSharedSurface is the geometric
            // counterpart.
            if (j.Value()->IsCurveOnSurface() && j.Value()->Surface() == i.Value()->Surface())
                return true;
        }
    }
    return false;
}

// True when each edge the wire explorer reaches has at least one curve on some surface, not
// necessarily the same one. A wire without edges passes.
bool WireHasCurveOnSurfaceRepr(const TopoDS_Wire& wire)
{
    return detail::occGuard([&] {
        for (BRepTools_WireExplorer it(wire); it.More(); it.Next()) {
            const Handle(BRep_TEdge) tedge = Handle(BRep_TEdge)::DownCast(it.Current().TShape());
            bool found = false;
            if (!tedge.IsNull()) {
                for (BRep_ListIteratorOfListOfCurveRepresentation r(tedge->Curves()); r.More() && !found; r.Next())
                    found = r.Value()->IsCurveOnSurface();
            }
            if (!found)
                return false;
        }
        return true;
    });
}

// Picks the wire by length: of 40, 12 and 6 the one of 40 is returned. A null wire comes back when
// the face has no wire of positive length, so callers need to test for it.
TopoDS_Wire GetOuterWire(const TopoDS_Face& face)
{
    return detail::occGuard([&] {
        TopoDS_Wire outer;
        double longest = 0.0;
        for (TopExp_Explorer it(face, TopAbs_WIRE); it.More(); it.Next()) {
            const double length = wireLength(it.Current());
            if (length > longest) {
                longest = length;
                outer = TopoDS::Wire(it.Current());
            }
        }
        return outer;
    });
}

std::optional<TopoDS_Wire> GetMinInnerWire(const TopoDS_Face& face)
{
    return detail::occGuard([&]() -> std::optional<TopoDS_Wire> {
        TopExp_Explorer it(face, TopAbs_WIRE);
        if (!it.More())
            return std::nullopt;
        TopoDS_Wire shortest = TopoDS::Wire(it.Current());
        double minimum = wireLength(shortest);
        int count = 1;
        for (it.Next(); it.More(); it.Next(), ++count) {
            const double length = wireLength(it.Current());
            if (length < minimum) {
                minimum = length;
                shortest = TopoDS::Wire(it.Current());
            }
        }
        // The search starts with the first wire whatever its role, so a face with a single
        // boundary would return its outer wire without this test. With lengths 40, 12 and 6 the
        // result is the wire of 6.
        if (count < 2)
            return std::nullopt;
        return shortest;
    });
}

std::vector<TopoDS_Edge> GetIntersectionEdges(const TopoDS_Shape& s1, const TopoDS_Shape& s2, bool pcurveOn1,
                                              bool pcurveOn2)
{
    return detail::occGuard([&] {
        TopoDS_Shape section;
        if (!GetShapeAlgorithms().section(s1, s2, pcurveOn1, pcurveOn2, section))
            throw std::logic_error("Intersection error");
        std::vector<TopoDS_Edge> edges;
        for (TopoDS_Iterator it(section); it.More(); it.Next()) {
            const TopAbs_ShapeEnum type = it.Value().ShapeType();
            // Isolated vertices are places where the shapes merely touch; they give no edge and
            // are passed over. Shapes that do not meet yield an empty list.
            if (type == TopAbs_VERTEX)
                continue;
            if (type != TopAbs_EDGE)
                throw std::logic_error("unhandled");
            edges.push_back(TopoDS::Edge(it.Value()));
        }
        return edges;
    });
}

// On a constant-U curve at u = 2, a = 1 and b = 4 give a line from (2, 1) in direction (0, 1). The
// direction has unit length, so line parameter 0 is a and |b - a| is b. Nearly equal ends are
// refused because they define no direction.
opencascade::handle<Geom2d_Line> CreateGeom2dLineFromIsoCurve(const Adaptor3d_IsoCurve& iso, double a, double b)
{
    if (std::abs(a - b) < 1e-6)
        throw std::runtime_error("Invalid iso curve parameter range.");
    return detail::occGuard([&] {
        const double p = iso.Parameter();
        const bool isoV = iso.Iso() == GeomAbs_IsoV;
        const gp_Pnt2d start = isoV ? gp_Pnt2d(a, p) : gp_Pnt2d(p, a);
        const gp_Pnt2d end = isoV ? gp_Pnt2d(b, p) : gp_Pnt2d(p, b);
        return Handle(Geom2d_Line)(new Geom2d_Line(start, gp_Dir2d(gp_Vec2d(start, end))));
    });
}

// The range 0 to |b - a| fits the line's origin at a and its unit direction. The edge gets only
// its curve on the surface; a 3D curve has to be built before the edge goes to code that needs
// one, such as cutEdge.
TopoDS_Edge CreateEdgeFromIsoCurve(const Adaptor3d_IsoCurve& iso, const Handle(Geom_Surface)& surface, double a,
                                   double b)
{
    const Handle(Geom2d_Line) line = CreateGeom2dLineFromIsoCurve(iso, a, b);
    return detail::occGuard([&] { return TopoDS_Edge(BRepBuilderAPI_MakeEdge(line, surface, 0.0,
                                                                             std::abs(b - a)).Edge()); });
}

// Intersects the iso line with the face's boundary in the parameter plane, sorts the crossings and
// keeps every other interval between them.
std::vector<Adaptor3d_IsoCurve> TrimIsoCurveByFaceBoundary(const Adaptor3d_IsoCurve& iso, const TopoDS_Face& face)
{
    const double first = iso.FirstParameter();
    const double last = iso.LastParameter();
    const Handle(Geom2d_Line) line = CreateGeom2dLineFromIsoCurve(iso, first, last);
    return detail::occGuard([&] {
        std::vector<double> crossings;
        for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
            double f = 0.0, l = 0.0;
            const Handle(Geom2d_Curve) boundary = BRep_Tool::CurveOnSurface(TopoDS::Edge(it.Current()), face, f, l);
            if (boundary.IsNull())
                continue;
            // The intersection sees the full boundary curve, not just the edge's part. On a
            // periodic curve it may report a parameter one turn away: for range [5, 7] and period
            // 6.283, t = 0.2 becomes 6.483 and is accepted.
            const double period = boundary->IsPeriodic() ? boundary->Period() : 0.0;
            Geom2dAPI_InterCurveCurve intersection(line, boundary, 1e-6);
            for (int i = 1; i <= intersection.NbPoints(); ++i) {
                double t = intersection.Intersector().Point(i).ParamOnSecond();
                if (t < f - 0.01 || t > l + 0.01) {
                    if (period < 1e-6)
                        continue;
                    t = t < f ? t + period : t - period;
                    if (t < f || t > l)
                        continue;
                }
                const gp_Pnt2d point = intersection.Point(i);
                // The running parameter is v on a constant-U curve and u on a constant-V curve.
                const double u = iso.Iso() == GeomAbs_IsoU ? point.Y() : point.X();
                if (u >= first - 0.01 && u <= last + 0.01)
                    crossings.push_back(u);
            }
        }
        std::vector<Adaptor3d_IsoCurve> pieces;
        // Fewer than two crossings bound no interval, so the curve is handed back whole.
        if (crossings.size() < 2) {
            pieces.push_back(iso);
            return pieces;
        }
        const double firstFound = crossings.front();
        const double lastFound = crossings.back();
        std::sort(crossings.begin(), crossings.end());
        if (std::abs(firstFound - lastFound) < 1e-6)
            return pieces;
        // Sorted crossings alternate between entering and leaving the face. Crossings at 0, 3, 5
        // and 10 give the pieces [0, 3] and [5, 10]; the gap from 3 to 5 is a hole.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const double u1 = crossings[i];
            const double u2 = crossings[i + 1];
            if (u2 - u1 < 1e-6)
                continue;
            const Handle(Adaptor3d_IsoCurve) piece = Handle(Adaptor3d_IsoCurve)::DownCast(iso.Trim(u1, u2, 1e-6));
            if (!piece.IsNull())
                pieces.push_back(*piece);
        }
        return pieces;
    });
}

// Samples densely enough that chords stay within about 0.001 of the curve; a failed sampling gives
// an empty list. Near a coordinate of 10000 a float resolves only about 0.001 itself.
std::list<std::tuple<float, float, float>> GetParameterCurvePoints(const Adaptor3d_Curve& curve, double first,
                                                                   double last)
{
    return detail::occGuard([&] {
        std::list<std::tuple<float, float, float>> points;
        GCPnts_UniformDeflection sampling(curve, 0.001, first, last, true);
        if (!sampling.IsDone())
            return points;
        const int n = sampling.NbPoints();
        auto add = [&](int i) {
            const gp_Pnt p = sampling.Value(i);
            points.emplace_back(static_cast<float>(p.X()), static_cast<float>(p.Y()), static_cast<float>(p.Z()));
        };
        if (first <= last) {
            for (int i = 1; i <= n; ++i)
                add(i);
        } else {
            for (int i = n; i >= 1; --i)
                add(i);
        }
        return points;
    });
}

// The offset is an arc length with a sign: on a line parametrized by length, -2 from parameter 5
// gives 3.
double GetParameterByOffset(const Adaptor3d_Curve& curve, double offset, double fromParameter)
{
    return detail::occGuard([&] {
        GCPnts_AbscissaPoint point(curve, offset, fromParameter);
        if (!point.IsDone())
            throw std::out_of_range("offset cannot be walked on the curve");
        return point.Parameter();
    });
}

// Turns the pair in three steps, each about an axis taken from the result of the step before, so
// the order must not change. The angle between a and b is kept throughout.
void ApplyAngles(vtl::rob::DirTemplate<double>& a, vtl::rob::DirTemplate<double>& b, double angle1, double angle2,
                 double angle3)
{
    using Rotation = vtl::rob::RotationTemplate<double>;
    if (angle1 != 0.0)
        b = Rotation(angle1, a).rotateDir(b);
    if (angle2 != 0.0) {
        // The axis is perpendicular to both directions and must be taken before either is turned.
        // For a = z and b = x it is -y. Parallel directions would leave no axis, so they must not
        // be passed with a non-zero angle2.
        const vtl::rob::DirTemplate<double> n(b.cross(a));
        const Rotation rotation(angle2, n);
        a = rotation.rotateDir(a);
        b = rotation.rotateDir(b);
    }
    if (angle3 != 0.0)
        a = Rotation(angle3, b).rotateDir(a);
}

} // namespace vtl::geometry
