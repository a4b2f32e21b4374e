/*
 * Finds the vertices where a cut curve turns more sharply than a limit and rebuilds the curve with
 * a sampled Hermite spline across each. Every curve is thinned into an arc-length polyline,
 * searched for corners, given a span around each corner, and rebuilt from runs of original points
 * alternating with spline samples. Positions travel as arc lengths, so the point list and the
 * polyline must share one index. Spans have to be separated and limited before the rebuild, which
 * walks them in ascending order and may shrink them further. Closed starts are placed again last,
 * once all curves are rebuilt.
 */
#include "geodesic/CornerSmoother.h"

#include "cadcam/ParamPolyline.h"
#include "geodesic/ClosedPolylineStarts.h"
#include "geodesic/HermiteSpline.h"
#include "misc/FastTrig.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace geodesic {

namespace {

// Appends the points first..last of the curve; nothing when last < first.
void AppendPoints(const CornerSmoother::Points& points, std::int64_t first, std::int64_t last, ExtendedPolyLine& out)
{
    // A range may begin one past the last point, as the tail does when a span ends at the curve's
    // end; the size test then makes it empty.
    for (std::int64_t k = std::max<std::int64_t>(first, 0); k <= last && k < std::int64_t(points.size()); ++k)
        out.PushBack(points[std::size_t(k)]);
}

// Gives the index of the point that begins the segment holding arc length t. Callers copy up to
// this index before a span and from this index + 1 after it, so points inside the span drop out.
std::int64_t SegmentOf(const cadcam::ParamPolyline& polyline, double t)
{
    return std::int64_t(polyline.GetSegmentIndex(t));
}

} // namespace

CornerSmoother::CornerSmoother(double cornerRadius_, double angleDegrees, double closingTolerance_,
                               const cadcam::TPoint3d<double>& startPoint_, double fineDistance_, double maxStepover)
    : cornerRadius(cornerRadius_), closingTolerance(closingTolerance_), startPoint(startPoint_),
      shortCurveLength(2 * cornerRadius_), angleLimit(angleDegrees * 0.017453292519943295),
      fineDistance(fineDistance_), halfStepover(maxStepover * 0.5)
{
    if (!std::isfinite(halfStepover) || halfStepover <= 0)
        throw std::logic_error("GEODESIC_GEOMETRY_INPUT_FAIL");
    // Both values change together so that the short-curve limit stays twice the radius;
    // FindCorners relies on that ratio.
    if (cornerRadius_ <= 1e-12) {
        cornerRadius = 2 * fineDistance_;
        shortCurveLength = 4 * fineDistance_;
    }
}

void CornerSmoother::Apply(PolyLineList& curves) const
{
    bool rotate = false;
    for (auto& entry : curves)
        SmoothCurve(rotate, entry);
    // One start corner in any curve is enough to rechain the whole list, because each start is
    // chosen from the end of the curve before it.
    if (rotate)
        RechainClosedStarts(curves);
}

void CornerSmoother::SmoothCurve(bool& rotate, std::shared_ptr<ExtendedPolyLine>& entry) const
{
    if (!entry || entry->GetPointCount() < 3)
        return;
    // The arc-length polyline drops coincident neighbours; the points are
    // thinned the same way so that both keep one index.
    Points points;
    cadcam::ParamPolyline polyline;
    for (const ExtendedPoint& p : entry->GetPoints()) {
        if (!points.empty() && (p.GetTipPoint() - points.back().GetTipPoint()).GetLength() <= 1e-16)
            continue;
        points.push_back(p);
        polyline.AddPoint(p.GetTipPoint());
    }
    polyline.Update();
    // Later steps use polyline segment numbers to index points, so the curve is left untouched if
    // the two counts differ.
    if (polyline.GetPointCount() != points.size() || points.size() < 3)
        return;
    const double length = polyline.GetLength();

    auto output = std::make_shared<ExtendedPolyLine>(entry->GetUserValue(), entry->HoldsSkippedPoints(),
                                                     entry->IsReversed(), entry->IsStartLink());
    // Keeps the radius below half the length: with cornerRadius 5, a curve of length 8 gets 0.8,
    // while one of length 11 keeps 5.
    const double radius = length <= shortCurveLength ? 0.1 * length : cornerRadius;
    SmoothCorners(radius, points, polyline, rotate, *output);
    // The output stays empty when no corner was found, and the entry then keeps its original
    // object.
    if (!output->IsEmpty())
        entry = output;
}

void CornerSmoother::SmoothCorners(double radius, const Points& points, const cadcam::ParamPolyline& polyline,
                                   bool& rotate, ExtendedPolyLine& output) const
{
    bool startCorner = false;
    Spans spans = FindCorners(radius, points, polyline, startCorner);
    if (spans.empty())
        return;
    rotate = rotate || startCorner;
    SeparateSpans(startCorner, polyline.GetLength(), spans);
    LimitSpans(polyline.GetLength(), spans);
    BuildSmoothedCurve(points, polyline, spans, output);
}

CornerSmoother::Spans CornerSmoother::FindCorners(double radius, const Points& points,
                                                  const cadcam::ParamPolyline& polyline, bool& startCorner) const
{
    const bool closed = polyline.IsClosedWithin(closingTolerance);
    const std::size_t n = polyline.GetPointCount();
    const double length = polyline.GetLength();
    const auto& tValues = polyline.GetTValues();
    startCorner = false;
    Spans spans;
    // Keeps the span symmetric about its vertex when the curve's end cuts it off. With radius 5
    // and t = 3, the start goes from -2 to 0 and the end from 8 to 6. Both ends cannot be cut at
    // once, since twice the radius is less than the length.
    const auto addCorner = [&](double t, double start, double end, double angle) {
        start = std::max(start, 0.0);
        end = std::min(end, length);
        if (std::abs(start) <= 1e-16)
            end = 2 * t;
        if (std::abs(end - length) <= 1e-12)
            start = t - (length - t);
        spans.push_back({t, start, end, angle});
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (i > 0 && points[i].IsMarked())
            continue;
        // The first point of an open curve has no incoming segment. The last point is not visited
        // at all; on a closed curve it coincides with the first.
        if (i == 0 && !closed)
            continue;
        // At the start of a closed curve the incoming segment runs from the last point but one,
        // because the last point repeats the first.
        const std::size_t prev = i == 0 ? n - 2 : i - 1;
        const Point dIn = points[i].GetTipPoint() - points[prev].GetTipPoint();
        const Point dOut = points[i + 1].GetTipPoint() - points[i].GetTipPoint();
        // Segments up to 1e-8 long give no reliable direction. Thinning removes just the far
        // shorter ones, so they can still occur here.
        if (dIn.Length2() <= 1e-16 || dOut.Length2() <= 1e-16)
            continue;
        const double angle = misc::SafeAcos(Dot(dIn.Normalized(), dOut.Normalized()), 1e-10);
        // Written as a negation so that a NaN angle is also skipped.
        if (!(angle > angleLimit))
            continue;
        if (closed && i == 0)
            startCorner = true;
        const double t = tValues[i];
        addCorner(t, i == 0 ? length - radius : t - radius, t + radius, angle);
    }
    return spans;
}

// Trims the span to at most halfGap on either side of its vertex and does not widen it. A vertex
// at arc length 0 has its start side before the seam, hence length - halfGap.
void CornerSmoother::ClampSpan(double length, double halfGap, CornerSpan& span)
{
    const double lower = std::abs(span.tValue) <= 1e-16 ? length - halfGap : span.tValue - halfGap;
    span.startTValue = std::max(span.startTValue, lower);
    span.endTValue = std::min(span.endTValue, span.tValue + halfGap);
}

// Expects spans in ascending tValue, and trims overlapping neighbours to meet halfway. Corners at
// 10 and 14 with radius 3 have spans 7..13 and 11..17; halfGap is 2, leaving 8..12 and 12..16.
// With a start corner, the last span is also compared with the first across the seam.
void CornerSmoother::SeparateSpans(bool startCorner, double length, Spans& spans)
{
    for (std::size_t i = 0; i < spans.size(); ++i) {
        std::size_t c = i + 1;
        if (c == spans.size()) {
            if (!startCorner)
                break;
            c = 0;
        }
        if (spans[i].endTValue > spans[c].startTValue) {
            const double halfGap =
                c == 0 ? (length - spans[i].tValue) / 2 : (spans[c].tValue - spans[i].tValue) / 2;
            ClampSpan(length, halfGap, spans[i]);
            ClampSpan(length, halfGap, spans[c]);
        }
    }
}

void CornerSmoother::LimitSpans(double length, Spans& spans) const
{
    for (CornerSpan& span : spans) {
        const double k = misc::Tan(span.angle / 2);
        // The root is of the product on purpose: that is the reach the
        // stepover allows.
        const double limit = halfStepover * k + std::sqrt(halfStepover * (1 + k * k));
        // Testing the end side suffices because spans are symmetric here. For a right-angle turn k
        // is 1, so a halfStepover of 0.25 gives a limit of 0.25 + sqrt(0.5), about 0.957.
        if (span.endTValue - span.tValue > limit + 1e-12)
            ClampSpan(length, limit, span);
    }
}

void CornerSmoother::BuildSmoothedCurve(const Points& points, const cadcam::ParamPolyline& polyline, Spans& spans,
                                        ExtendedPolyLine& output) const
{
    // A wrapped first span covers the seam, so no points precede it and the new curve begins at
    // that span's spline, before the old start.
    const bool wrapped = spans.front().startTValue > spans.front().endTValue;
    if (!wrapped)
        AppendPoints(points, 0, SegmentOf(polyline, spans.front().startTValue), output);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        SmoothCorner(i, wrapped, points, polyline, spans, output);
        if (i + 1 < spans.size())
            AppendPoints(points, SegmentOf(polyline, spans[i].endTValue) + 1,
                         SegmentOf(polyline, spans[i + 1].startTValue), output);
    }
    // SmoothCorner writes the shortened spans back, so this and the other ranges around a span
    // must be read after its call.
    const std::int64_t tail = SegmentOf(polyline, spans.back().endTValue) + 1;
    if (wrapped) {
        AppendPoints(points, tail, SegmentOf(polyline, spans.front().startTValue), output);
        // Repeats the first output point to close the curve again, as the original last point was
        // left out.
        if (!output.IsEmpty())
            output.PushBack(output.Front());
    } else {
        AppendPoints(points, tail, std::int64_t(points.size()) - 1, output);
    }
}

void CornerSmoother::SmoothCorner(std::size_t index, bool wrapped, const Points& points,
                                  const cadcam::ParamPolyline& polyline, Spans& spans, ExtendedPolyLine& output) const
{
    double s = spans[index].startTValue;
    double e = spans[index].endTValue;
    bool near = false;
    for (int attempt = 0; attempt <= maxRetries; ++attempt) {
        const std::size_t kept = output.GetPointCount();
        const SplineFit fit = TrySpline(s, e, points, polyline, output);
        if (fit == SplineFit::Near) {
            near = true;
            break;
        }
        // Removes the rejected samples, so the next attempt or the original points continue from
        // the same place.
        output.GetPoints().resize(kept);
        if (fit == SplineFit::Invalid || attempt == maxRetries)
            break;
        // The midpoint is the corner itself, 0 for a wrapped span. Each retry takes a tenth off
        // both halves: 8..12 becomes 8.2..11.8, and 97..3 on a closed curve becomes 97.3..2.7.
        const double mid = s > e + 1e-12 ? 0 : s + (e - s) / 2;
        const double delta = (e - mid) * 0.1;
        const double s0 = s;
        s += delta;
        e -= delta;
        // Points uncovered by the later start must precede the next spline. For a wrapped first
        // span they belong at the curve's end, where the tail copy in BuildSmoothedCurve adds
        // them.
        if (!(index == 0 && wrapped))
            AppendPoints(points, SegmentOf(polyline, s0) + 1, SegmentOf(polyline, s), output);
    }
    if (!near) {
        // The corner stays as the curve had it.
        if (s > e + 1e-12) {
            // Stops at the last point but one because the closing point equals point 0, which the
            // next call adds.
            AppendPoints(points, SegmentOf(polyline, s) + 1, std::int64_t(points.size()) - 2, output);
            AppendPoints(points, 0, SegmentOf(polyline, e), output);
        } else {
            AppendPoints(points, SegmentOf(polyline, s) + 1, SegmentOf(polyline, e), output);
        }
    }
    spans[index].startTValue = s;
    spans[index].endTValue = e;
}

CornerSmoother::SplineFit CornerSmoother::TrySpline(double s, double e, const Points& points,
                                                    const cadcam::ParamPolyline& polyline,
                                                    ExtendedPolyLine& output) const
{
    const auto& tValues = polyline.GetTValues();
    const std::size_t count = polyline.GetPointCount();
    const std::size_t i0 = polyline.GetSegmentIndex(s);
    std::size_t i1 = polyline.GetSegmentIndex(e);
    // An end at the full length may fall on the last point, which has no following point to blend
    // with.
    if (i1 + 1 >= count)
        i1 = count - 2;
    const double f0 = (s - tValues[i0]) / (tValues[i0 + 1] - tValues[i0]);
    const double f1 = (e - tValues[i1]) / (tValues[i1 + 1] - tValues[i1]);
    ExtendedPoint before;
    ExtendedPoint after;
    ExtendedPoint::Blend(points[i0], points[i0 + 1], f0, before);
    ExtendedPoint::Blend(points[i1], points[i1 + 1], f1, after);
    const cadcam::ParamPolylinePoint a = polyline.GetPoint(s);
    const cadcam::ParamPolylinePoint b = polyline.GetPoint(e);
    // Starts at the last point already written, so the link leading into the spline counts in the
    // distance check.
    const std::size_t first = output.IsEmpty() ? 0 : output.GetPointCount() - 1;
    // Arc length across the seam: from 97 to 3 on a curve of length 100 gives 6.
    const double span = a.tValue > b.tValue ? (polyline.GetLength() - a.tValue) + b.tValue : b.tValue - a.tValue;
    if (!(span > 1e-12))
        return SplineFit::Invalid;
    SampleSpline(polyline.GetLength(), a, b, before, after, output);
    const double mid = s > e + 1e-12 ? 0 : s + (e - s) / 2;
    return DeviatesFromCorner(first, polyline.GetPoint(mid).position, output);
}

void CornerSmoother::SampleSpline(double length, const cadcam::ParamPolylinePoint& a,
                                  const cadcam::ParamPolylinePoint& b, const ExtendedPoint& before,
                                  const ExtendedPoint& after, ExtendedPolyLine& output) const
{
    const double span = a.tValue > b.tValue ? (length - a.tValue) + b.tValue : b.tValue - a.tValue;
    HermiteSpline spline;
    // The keys are spaced by arc length, so unit tangents match the curve's rate of travel at both
    // ends.
    SetHermiteKey(spline, 0, a.position, a.direction.Normalized(), false);
    SetHermiteKey(spline, span, b.position, b.direction.Normalized(), false);
    // Keeps the parameter step below half of halfStepover: a span of 6 with halfStepover 0.5 gives
    // 25 steps and 26 samples.
    const std::uint64_t n = std::max<std::uint64_t>(minSampleCount, std::uint64_t(2 * span / halfStepover) + 1);

    Points samples;
    samples.reserve(n + 1);
    std::vector<double> chord(n + 1, 0.0);
    for (std::uint64_t j = 0; j <= n; ++j) {
        const double f = double(j) / double(n);
        Point q;
        spline.Evaluate(double(j) * span / double(n), q);
        const Point normal = before.GetNormal() * (1 - f) + after.GetNormal() * f;
        samples.emplace_back(q, normal, before.GetGeodesicDistance(), true, false, false, false, false);
        if (j > 0)
            chord[j] = chord[j - 1] + (q - samples[j - 1].GetTipPoint()).GetLength();
    }
    // A second pass is needed because the total chord length is known only after all samples
    // exist. It replaces the evenly blended normals with ones weighted by distance travelled; if
    // all samples coincide, the even weights remain.
    for (std::uint64_t j = 0; j <= n; ++j) {
        const double f = chord[n] > 0 ? chord[j] / chord[n] : double(j) / double(n);
        samples[j].SetNormal(before.GetNormal() * (1 - f) + after.GetNormal() * f);
        output.PushBack(samples[j]);
    }
}

CornerSmoother::SplineFit CornerSmoother::DeviatesFromCorner(std::size_t first, const Point& corner,
                                                             const ExtendedPolyLine& output) const
{
    // Measures from the corner to the polyline through the samples, not just to the nearest
    // sample.
    cadcam::ParamPolyline samples;
    for (std::size_t k = first; k < output.GetPointCount(); ++k)
        samples.AddPoint(output[k].GetTipPoint());
    samples.Update();
    if (samples.GetPointCount() < 2)
        return SplineFit::Invalid;
    const double distance = samples.GetDistance(corner);
    if (!std::isfinite(distance))
        return SplineFit::Invalid;
    return distance > halfStepover + 1e-12 ? SplineFit::Deviates : SplineFit::Near;
}

void CornerSmoother::RechainClosedStarts(PolyLineList& curves) const
{
    Point last = startPoint;
    for (const auto& curve : curves) {
        if (!curve || curve->IsEmpty())
            continue;
        MoveClosedStartNear(last, 2 * halfStepover, false, closingTolerance, *curve);
        // Read after the start has moved, since moving it also changes where a closed curve ends.
        last = curve->Back().GetTipPoint();
    }
}

} // namespace geodesic
