/*
 * Turns a curve into a chain of bi-arcs within the tolerance. A B-spline is first cut into Bezier
 * pieces; one whose poles hug its chord is appended as a line, while the others go on the pending
 * stack. From there a piece either yields one bi-arc or is replaced by its two halves until the
 * halves fit. Elements go straight into the caller's vector, held by reference, so it must outlive
 * the object.
 */
#include "geometry/BiArcApprox.h"

#include "geometry/OccGuard.h"

#include <Extrema_ExtPC.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_BSplineCurveToBezierCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Line.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>

namespace vtl::geometry {

BiArcApprox::BiArcApprox(double minDistance, double tolerance, std::vector<BiArc>& arcs)
    : minDistance(minDistance)
    , tolerance(tolerance)
    , arcs(arcs)
{
}

void BiArcApprox::build(const Handle(Geom_BSplineCurve)& curve, double first, double last)
{
    detail::occGuard([&] {
        GeomConvert_BSplineCurveToBezierCurve split(curve, first, last, 1e-7);
        for (int i = 1; i <= split.NbArcs(); ++i) {
            const Handle(Geom_BezierCurve) piece = split.Arc(i);
            if (isStraight(piece)) {
                BiArc line;
                line.curve = GeomConvert::CurveToBSplineCurve(piece);
                line.isLine = true;
                arcs.push_back(line);
            } else {
                processOneBezier(piece);
            }
        }
    });
}

void BiArcApprox::build(const Handle(Geom_BezierCurve)& curve, double first, double last)
{
    detail::occGuard([&] {
        curve->Segment(first, last);
        processOneBezier(curve);
    });
}

void BiArcApprox::processOneBezier(const Handle(Geom_BezierCurve)& piece)
{
    // A throw from tryBiarc leaves later halves on the stack; without the clear they would turn up
    // in the next curve.
    pending.clear();
    pending.push_back({piece, 0});
    while (!pending.empty()) {
        const Piece current = pending.back();
        pending.pop_back();
        if (!tryBiarc(current.curve))
            splitBezier(current);
    }
}

void BiArcApprox::splitBezier(const Piece& piece)
{
    // Halving without end would never finish for a tolerance that cannot be met
    // (0, for instance): give up once the piece is tiny.
    const double chord = piece.curve->StartPoint().Distance(piece.curve->EndPoint());
    // The depth test stops at a 2^-24 share of the parameter range. The chord test also catches a
    // loop whose ends meet, whatever its length.
    if (piece.depth >= maxSplitDepth || chord < Precision::Confusion()) {
        pending.clear();
        throw BiarcFail();
    }
    // Both halves are copies: the piece may be the caller's own curve, which
    // keeps the range it was trimmed to.
    const Handle(Geom_BezierCurve) first = Handle(Geom_BezierCurve)::DownCast(piece.curve->Copy());
    const Handle(Geom_BezierCurve) second = Handle(Geom_BezierCurve)::DownCast(piece.curve->Copy());
    first->Segment(0.0, 0.5);
    second->Segment(0.5, 1.0);
    // Last in, first out: the first half and all its own halves are done before the second, which
    // keeps the elements in curve order.
    pending.push_back({second, piece.depth + 1});
    pending.push_back({first, piece.depth + 1});
}

bool BiArcApprox::isStraight(const Handle(Geom_BezierCurve)& piece) const
{
    const int count = piece->NbPoles();
    if (count <= 2)
        return true;
    const gp_Pnt start = piece->StartPoint();
    const Handle(Geom_Line) chord = new Geom_Line(start, gp_Dir(gp_Vec(start, piece->EndPoint())));
    const GeomAdaptor_Curve line(chord);
    for (int i = 2; i < count; ++i) {
        Extrema_ExtPC projection(piece->Pole(i), line, 1e-10);
        if (!projection.IsDone() || projection.NbExt() != 1)
            throw BiarcFail();
        // A Bezier curve lies in the convex hull of its poles, so testing the poles bounds the
        // whole piece. With tolerance 0 only pieces of two poles pass.
        if (projection.SquareDistance(1) >= tolerance * tolerance)
            return false;
    }
    return true;
}

bool BiArcApprox::tryBiarc(const Handle(Geom_BezierCurve)& piece)
{
    const gp_Pnt p0 = piece->StartPoint();
    const gp_Pnt p4 = piece->EndPoint();
    const gp_Vec t0 = gp_Vec(gp_Dir(piece->DN(0.0, 1)));
    const gp_Vec t4 = gp_Vec(gp_Dir(piece->DN(1.0, 1)));
    const gp_Vec v(p0, p4);
    const gp_Vec t = t0 + t4;

    // alpha is the length of both end legs, chosen so that q1 and q2 lie 2 * alpha apart. Quarter
    // circle from (1,0) to (0,1): v = t = (-1,1), vt = 2, k = 2, alpha = (sqrt(4 + 2 * 2) - 2) / 2
    // = 0.414. Equal tangents would make k zero, hence their own linear formula.
    double alpha = 0.0;
    if (t0.IsEqual(t4, 1e-7, 1e-7)) {
        if (v.Dot(t0) <= 1e-7)
            throw UnhandledCase();
        alpha = v.Dot(v) / (2.0 * v.Dot(t));
    } else {
        const double vt = v.Dot(t);
        // Opposite end tangents, as on a half circle, end here with t = 0; the piece is then
        // halved.
        if (std::abs(vt) <= 1e-7)
            return false;
        const double k = 4.0 - t.Dot(t);
        alpha = (std::sqrt(vt * vt + k * v.Dot(v)) - vt) / k;
    }

    const gp_Pnt q1 = p0.Translated(alpha * t0);
    const gp_Pnt q2 = p4.Translated(-alpha * t4);
    const gp_Pnt joint((q1.XYZ() + q2.XYZ()) / 2.0);
    const double c = p0.Distance(joint);
    const double d = joint.Distance(p4);
    const double w = c / (c + d);
    // Cosine of the angle at q1 between the two legs of length alpha. For the quarter circle c1 =
    // -0.707, which gives radius1 = 0.414 * sqrt(1.707 / 0.293) = 1 and a weight of 0.924.
    const double c1 = 1.0 - c * c / (2.0 * alpha * alpha);
    const double c2 = 1.0 - d * d / (2.0 * alpha * alpha);

    BiArc arc;
    arc.radius1 = alpha * std::sqrt((1.0 - c1) / (1.0 + c1));
    arc.radius2 = alpha * std::sqrt((1.0 - c2) / (1.0 + c2));

    TColgp_Array1OfPnt poles(1, 5);
    poles(1) = p0;
    poles(2) = q1;
    poles(3) = joint;
    poles(4) = q2;
    poles(5) = p4;
    TColStd_Array1OfReal weights(1, 5);
    weights(1) = 1.0;
    weights(2) = std::sqrt((1.0 - c1) / 2.0);
    weights(3) = 1.0;
    weights(4) = std::sqrt((1.0 - c2) / 2.0);
    weights(5) = 1.0;
    TColStd_Array1OfReal knots(1, 3);
    knots(1) = 0.0;
    knots(2) = w;
    knots(3) = 1.0;
    TColStd_Array1OfInteger multiplicities(1, 3);
    multiplicities(1) = 3;
    // Multiplicity 2 at degree 2 makes the curve pass through the joint, so each side is an arc of
    // its own.
    multiplicities(2) = 2;
    multiplicities(3) = 3;
    arc.curve = new Geom_BSplineCurve(poles, weights, knots, multiplicities, 2, false);

    arc.deviation = maxDistanceBB(piece, arc.curve);
    if (arc.deviation > tolerance)
        return false;
    arcs.push_back(arc);
    return true;
}

double BiArcApprox::maxDistanceBB(const Handle(Geom_BezierCurve)& piece, const Handle(Geom_BSplineCurve)& biarc)
{
    const GeomAdaptor_Curve target(biarc);
    double largest = 0.0;
    for (int i = 0; i <= 10; ++i) {
        const gp_Pnt point = piece->Value(i / 10.0);
        Extrema_ExtPC projection(point, target, 1e-10);
        // Stays this large when no perpendicular foot is found, so that the bi-arc fails any
        // smaller tolerance.
        double nearest = 100000.0;
        if (projection.IsDone() && projection.NbExt() > 0) {
            for (int k = 1; k <= projection.NbExt(); ++k)
                nearest = std::min(nearest, std::sqrt(projection.SquareDistance(k)));
        }
        largest = std::max(largest, nearest);
    }
    return largest;
}

} // namespace vtl::geometry
