/*
 * Turns a parameter along a line or polyline into a point, and a point into a parameter along a
 * line. The 2D and 3D overloads forward to shared templates, so a change in a template affects
 * both. PointFromParameter rejects zero-length elements, answers 0 and 1 from the end points and
 * sends other values through a visitor. Polylines are walked by arc length until the segment
 * holding the target is found, which is then evaluated as a line.
 */
#include "cadcam/GeometryEvaluator.h"

#include <cmath>
#include <stdexcept>

namespace cadcam {

namespace {

constexpr double rangeTolerance = 1e-12;

// Both bounds are widened by the tolerance, so rounding at a joint does not reject a value. A NaN
// fails the test.
bool InRange(double x, double lo, double hi)
{
    return lo <= x + rangeTolerance && x <= hi + rangeTolerance;
}

[[noreturn]] void ThrowZeroLength()
{
    throw std::logic_error("Impossible to evaluate zero-length geometry.");
}

bool IsZeroLength(double length)
{
    return std::fabs(length) <= 0;
}

// Stops summing as soon as some length is found.
template <typename PolyLine>
bool IsZeroLengthPolyLine(const PolyLine& polyline)
{
    double sum = 0;
    for (auto s = polyline.SegmentsBegin(), e = polyline.SegmentsEnd(); s != e; ++s) {
        sum += s->GetLength();
        if (sum > 0)
            return false;
    }
    return true;
}

// Equal end points still blend to a point for t in [0, 1], but a line of no length has no
// direction to extrapolate along.
template <typename Line>
auto EvaluateLineOf(const Line& line, double t)
{
    if (IsZeroLength(line.GetLength()) && !InRange(t, 0, 1))
        ThrowZeroLength();
    return line.GetStartPoint() * (1 - t) + line.GetEndPoint() * t;
}

template <typename PolyLine>
auto EvaluatePolyLineOf(const PolyLine& polyline, double x)
{
    // Comes before the end point shortcuts, so a zero-length polyline throws even for 0 and 1.
    if (IsZeroLengthPolyLine(polyline))
        ThrowZeroLength();
    if (x == 0)
        return polyline.GetStartPoint();
    if (x == 1)
        return polyline.GetEndPoint();
    // With lengths 6 and 4 and x = 0.75, the walk starts at the end: fraction is 0.25 and target
    // 2.5. The last segment gives 2.5 / 4 = 0.625 from its end, flipped to 0.375 from its start.
    const bool forward = x < 0.5;
    const double fraction = forward ? x : 1 - x;
    const double length = polyline.GetLength();
    if (length == 0)
        ThrowZeroLength();
    // For x below 0 or above 1 the fraction is negative: both -0.1 and 1.1 give about -0.1 and
    // throw.
    if (!InRange(fraction, 0, 1))
        throw std::logic_error("Param should be within [0, 1] range");
    const double target = fraction * length;
    double accumulated = 0;
    auto segment = forward ? polyline.SegmentsBegin() : polyline.SegmentsEnd();
    // The guard keeps the unsigned subtraction from wrapping round when there are no points.
    const std::size_t count = polyline.GetPointCount() > 0 ? polyline.GetPointCount() - 1 : 0;
    for (std::size_t i = 0; i < count; ++i) {
        // SegmentsEnd is past the last segment, so the backward walk steps before reading and the
        // forward walk steps after.
        if (!forward)
            --segment;
        const double segmentLength = segment->GetLength();
        const double next = accumulated + segmentLength;
        if (InRange(target, accumulated, next)) {
            // A zero-length segment holds one point only: take its start.
            double local = segmentLength > 0 ? (target - accumulated) / segmentLength : 0;
            if (!forward)
                local = 1 - local;
            return EvaluateLineOf(*segment, local);
        }
        accumulated = next;
        if (forward)
            ++segment;
    }
    throw std::logic_error("Calculation failed");
}

template <typename Base, typename Point, typename Line, typename PolyLine>
class PointFromParameterVisitor : public Base
{
public:
    // The callable given to the base throws for element kinds that have no override here.
    explicit PointFromParameterVisitor(double parameter_)
        : Base([] { throw std::logic_error("Not implemented"); }), parameter(parameter_)
    {
    }

    using Base::Visit;
    void Visit(const Line& line) override { result = EvaluateLineOf(line, parameter); }
    void Visit(const PolyLine& polyline) override { result = EvaluatePolyLineOf(polyline, parameter); }

    const Point& GetResult() const { return result; }

private:
    double parameter;
    Point result;
};

// The end points are returned without a visit, so 0 and 1 also work for kinds the visitor does not
// support. The return type is deduced, so all three results must have the same type.
template <typename Visitor, typename Geometry>
auto PointFromParameterOf(const Geometry& geometry, double x)
{
    if (IsZeroLength(geometry.GetLength()))
        ThrowZeroLength();
    if (x == 0)
        return geometry.GetStartPoint();
    if (x == 1)
        return geometry.GetEndPoint();
    Visitor visitor(x);
    geometry.Accept(visitor);
    return visitor.GetResult();
}

} // namespace

namespace GeometryEvaluator {

TPoint2d<double> PointFromParameter(const G2dGeometry<double>& geometry, double parameter)
{
    using Visitor = PointFromParameterVisitor<G2dGeometryConstVisitorParam<double>, TPoint2d<double>,
                                              G2dLine<double>, G2dPolyLine<double>>;
    return PointFromParameterOf<Visitor>(geometry, parameter);
}

TPoint3d<double> PointFromParameter(const G3dGeometry<double>& geometry, double parameter)
{
    using Visitor = PointFromParameterVisitor<G3dGeometryConstVisitorParam<double>, TPoint3d<double>,
                                              G3dLine<double>, G3dPolyLine<double>>;
    return PointFromParameterOf<Visitor>(geometry, parameter);
}

TPoint2d<double> EvaluateLine(const G2dLine<double>& line, double t)
{
    return EvaluateLineOf(line, t);
}

TPoint3d<double> EvaluateLine(const G3dLine<double>& line, double t)
{
    return EvaluateLineOf(line, t);
}

TPoint2d<double> EvaluatePolyLine(const G2dPolyLine<double>& polyline, double x)
{
    return EvaluatePolyLineOf(polyline, x);
}

TPoint3d<double> EvaluatePolyLine(const G3dPolyLine<double>& polyline, double x)
{
    return EvaluatePolyLineOf(polyline, x);
}

} // namespace GeometryEvaluator

double GetProjectionParameter(const TPoint2d<double>& a, const TPoint2d<double>& b, const TPoint2d<double>& p)
{
    const TPoint2d<double> d = b - a;
    const double length2 = d.Length2();
    // Equal points would otherwise divide by zero. With a = (0, 0), b = (4, 0) and p = (6, 3) the
    // result is 24 / 16 = 1.5, beyond b.
    if (length2 == 0)
        return 0;
    return Dot(p - a, d) / length2;
}

double GetProjectionParameter(const G2dLine<double>& line, const TPoint2d<double>& p)
{
    return GetProjectionParameter(line.GetStartPoint(), line.GetEndPoint(), p);
}

} // namespace cadcam
