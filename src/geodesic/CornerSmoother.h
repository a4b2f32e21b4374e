#pragma once

#include "cadcam/TPoint3d.h"
#include "geodesic/ExtendedPolyLine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace cadcam {
class ParamPolyline;
struct ParamPolylinePoint;
} // namespace cadcam

namespace geodesic {

// One corner of a curve: the arc length of its vertex, where the spline
// that replaces it begins and ends, and how far the curve turns there. Only
// the span of a closed curve's start corner wraps (startTValue > endTValue).
struct CornerSpan
{
    double tValue = 0;
    double startTValue = 0;
    double endTValue = 0;
    double angle = 0;
};

// Replaces the sharp corners of finished cut curves by Hermite splines that
// leave and rejoin the curve tangentially and pass within half a stepover
// of the corner.
struct CornerSmoother
{
    using PolyLineList = std::vector<std::shared_ptr<ExtendedPolyLine>>;
    using Points = ExtendedPolyLine::Points;
    using Point = cadcam::TPoint3d<double>;
    using Spans = std::vector<CornerSpan>;

    // A corner radius of (nearly) 0 falls back to twice the fine distance,
    // and curves shorter than four fine distances count as short. A
    // stepover that is not positive and finite would make the sample count
    // unbounded: std::logic_error "GEODESIC_GEOMETRY_INPUT_FAIL".
    CornerSmoother(double cornerRadius_, double angleDegrees, double closingTolerance_,
                   const cadcam::TPoint3d<double>& startPoint_, double fineDistance_, double maxStepover);

    // Smooths every curve in place: curves with corners are replaced by new
    // curve objects, and when a closed curve had a corner at its start the
    // starts of all closed curves are placed again from startPoint on.
    void Apply(PolyLineList& curves) const;

    // The steps, in call order. A curve with coincident neighbours is
    // smoothed as if those points were one.
    void SmoothCurve(bool& rotate, std::shared_ptr<ExtendedPolyLine>& entry) const;
    void SmoothCorners(double radius, const Points& points, const cadcam::ParamPolyline& polyline, bool& rotate,
                       ExtendedPolyLine& output) const;
    Spans FindCorners(double radius, const Points& points, const cadcam::ParamPolyline& polyline,
                      bool& startCorner) const;
    static void SeparateSpans(bool startCorner, double length, Spans& spans);
    void LimitSpans(double length, Spans& spans) const;
    void BuildSmoothedCurve(const Points& points, const cadcam::ParamPolyline& polyline, Spans& spans,
                            ExtendedPolyLine& output) const;
    // Shortens the span until its spline passes near enough to the corner,
    // at most maxRetries times; then, or when the spline cannot be made
    // (a span of no length), the corner keeps the curve's own points.
    void SmoothCorner(std::size_t index, bool wrapped, const Points& points, const cadcam::ParamPolyline& polyline,
                      Spans& spans, ExtendedPolyLine& output) const;
    enum class SplineFit { Near, Deviates, Invalid };
    SplineFit TrySpline(double s, double e, const Points& points, const cadcam::ParamPolyline& polyline,
                        ExtendedPolyLine& output) const;
    void SampleSpline(double length, const cadcam::ParamPolylinePoint& a, const cadcam::ParamPolylinePoint& b,
                      const ExtendedPoint& before, const ExtendedPoint& after, ExtendedPolyLine& output) const;
    // Invalid when the samples give no distance.
    SplineFit DeviatesFromCorner(std::size_t first, const Point& corner, const ExtendedPolyLine& output) const;
    void RechainClosedStarts(PolyLineList& curves) const;

    static void ClampSpan(double length, double halfGap, CornerSpan& span);

    double cornerRadius;
    double closingTolerance;
    cadcam::TPoint3d<double> startPoint;
    double shortCurveLength;
    // A curve turning by more than this has a corner (radians).
    double angleLimit;
    double fineDistance;
    double halfStepover;
    std::uint64_t minSampleCount = 4;
    int maxRetries = 50;
};

} // namespace geodesic
