/*
 * Turns runs of closed rings into single curves by linking each ring to the next. BlendSpirals
 * finds the runs and splices one curve per run into the list in place of its rings. BuildSpiral
 * moves two positions in step, one on each ring, and mixes their points with a weight that grows
 * from 0 to 1. A position caches the length of its segment, so it must only be used with the curve
 * it was made for, and that curve must not change meanwhile.
 */
#include "geodesic/SpiralBlending.h"

#include "cadcam/DistCalcPolyLineOpt.h"
#include "cadcam/Tolerances.h"
#include "geodesic/OrderingListOperations.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace geodesic {

namespace {

const char* const outOfRange = "INDEX_OUT_OF_RANGE_FOR_BLEND_POSITION";

double BlendSegmentLength(const ExtendedPolyLine& e, std::size_t i)
{
    return (e[i + 1].GetTipPoint() - e[i].GetTipPoint()).GetLength();
}

double CurveLength(const ExtendedPolyLine& e)
{
    double length = 0;
    for (std::size_t i = 0; i + 1 < e.GetPointCount(); ++i)
        length += BlendSegmentLength(e, i);
    return length;
}

// The position on the upper ring nearest to the given point. Segment
// indices of the plain polyline are mapped back to the curve's, whose
// repeated points the plain polyline drops.
BlendPosition ProjectOnto(const ExtendedPolyLine& e, const ExtendedPoint::Point& q)
{
    cadcam::G3dPolyLine<double> plain;
    // Entry s is the curve index of point s of the plain polyline; a point that AddPoint drops
    // gets no entry.
    std::vector<std::size_t> curveIndex;
    for (std::size_t i = 0; i < e.GetPointCount(); ++i) {
        const std::size_t before = plain.GetPointCount();
        plain.AddPoint(e[i].GetTipPoint());
        if (plain.GetPointCount() > before)
            curveIndex.push_back(i);
    }
    if (plain.GetPointCount() < 2)
        throw std::logic_error(outOfRange);
    cadcam::DistCalcPolyLineOpt calculator(plain);
    ExtendedPoint::Point foot;
    double parameter = 0;
    std::uint64_t segment = 0;
    calculator.CalcMinDistance(q, foot, parameter, segment);
    BlendPosition position;
    // Plain segment s ends at curve point curveIndex[s + 1], and the curve segment with length is
    // the one just before that point. For curve points A, A, B the kept indices are 0 and 2, so
    // plain segment 0 maps to curve segment 1.
    position.segmentIndex = curveIndex[segment + 1] - 1;
    position.segmentLength = BlendSegmentLength(e, position.segmentIndex);
    // The parameter is a fraction of the segment, whereas the offset is a length.
    position.offset = parameter * position.segmentLength;
    return position;
}

// Compares tips only and exactly; when the new point is dropped, the one already there keeps its
// own normal and flags.
void AppendUnlessRepeated(ExtendedPolyLine& s, const ExtendedPoint& p)
{
    if (s.IsEmpty() || !(s.Back().GetTipPoint() == p.GetTipPoint()))
        s.PushBack(p);
}

// Half-open range of list indices; it holds at least two rings once it reaches BuildSpiral.
struct BlendRange
{
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Emits for each pair of neighbouring rings the link and then the rest of the upper ring. The
// rings must have passed IsBlendableRing, since the code relies on the last point repeating the
// first and on a length to travel.
std::shared_ptr<ExtendedPolyLine> BuildSpiral(const std::vector<OrderingPolyline>& list, const BlendRange& range,
                                              std::size_t steps, double blendLength, std::int32_t linkMode,
                                              bool keepFirst, bool keepLast)
{
    const ExtendedPolyLine& c0 = *list[range.begin].GetExtendedPolyLine();
    auto spiral = std::make_shared<ExtendedPolyLine>(c0.GetUserValue(), c0.HoldsSkippedPoints(), false, false);
    ExtendedPolyLine& s = *spiral;
    if (keepFirst) {
        // The closing point is left out because the first link begins at the ring's start, which
        // is the same place.
        s.SetPoints(ExtendedPolyLine::Points(c0.GetPoints().begin(), c0.GetPoints().end() - 1));
        if (!s.IsEmpty())
            s.Front().SetMarked(true);
    }
    const bool carry = linkMode == 3;
    BlendPosition carried = StartBlendPosition(c0);
    // Where the previous link landed, as an index into the spiral. For the first link it is the
    // spiral's first point.
    std::size_t syncIndex = 0;
    const double step = blendLength / static_cast<double>(steps);

    for (std::size_t k = range.begin; k + 1 < range.end; ++k) {
        const ExtendedPolyLine& lower = *list[k].GetExtendedPolyLine();
        const ExtendedPolyLine& upper = *list[k + 1].GetExtendedPolyLine();
        const bool lastPair = k + 2 == range.end;

        BlendPosition lowerAt = carry ? carried : StartBlendPosition(lower);
        BlendPosition upperAt =
            carry ? ProjectOnto(upper, PointAtBlendPosition(lower, lowerAt).GetTipPoint()) : StartBlendPosition(upper);

        // The link gets steps + 1 points: this one, steps - 1 blended ones and the landing point
        // on the upper ring. The upper position thereby travels the whole blendLength.
        std::vector<ExtendedPoint> link{PointAtBlendPosition(lower, lowerAt)};
        for (std::size_t i = 1; i < steps; ++i) {
            AdvanceBlendPosition(lower, step, lowerAt);
            AdvanceBlendPosition(upper, step, upperAt);
            const ExtendedPoint a = PointAtBlendPosition(lower, lowerAt);
            const ExtendedPoint b = PointAtBlendPosition(upper, upperAt);
            const double t = static_cast<double>(i) / static_cast<double>(steps);
            // This weight has zero slope at both ends, so the link leaves the lower ring and joins
            // the upper one without a kink. With 10 steps, i = 1 gives t = 0.1 and w = 0.028,
            // while t = 0.5 gives w = 0.5.
            const double w = 3 * t * t - 2 * t * t * t;
            const auto tip = a.GetTipPoint() * (1 - w) + b.GetTipPoint() * w;
            auto normal = (a.GetNormal() * (1 - w) + b.GetNormal() * w).NormalizedOrZero();
            // Opposite normals can cancel out; the upper ring's normal then stands in.
            if (normal.IsZero())
                normal = b.GetNormal();
            const double distance = a.GetGeodesicDistance() * (1 - w) + b.GetGeodesicDistance() * w;
            link.emplace_back(tip, normal, distance, false, false, false, false, false);
        }
        AdvanceBlendPosition(upper, step, upperAt);
        link.push_back(PointAtBlendPosition(upper, upperAt));
        link.front().SetMarked(true);
        link.back().SetMarked(true);

        const std::size_t before = s.GetPointCount();
        for (const ExtendedPoint& p : link)
            AppendUnlessRepeated(s, p);
        if (carry && !s.IsEmpty()) {
            const std::size_t linkFirst = s.GetPointCount() > before ? before : before - 1;
            // The previous link's landing point and this link's first point lie at the same place
            // on the ring, so both get one common normal. If the two cancel, the normal of this
            // link's first point serves for both.
            const auto sum = s[syncIndex].GetNormal() + s[linkFirst].GetNormal();
            const auto shared = sum.IsZero() ? s[linkFirst].GetNormal() : sum.Normalized();
            s[syncIndex].SetNormal(shared);
            s[linkFirst].SetNormal(shared);
            syncIndex = s.GetPointCount() - 1;
        }

        const std::size_t n = upper.GetPointCount();
        const std::size_t end = static_cast<std::size_t>(upperAt.segmentIndex);
        if (!lastPair) {
            // Stops before point n - 1, which repeats point 0. Without carry the next link starts
            // at point 0 itself and so closes the lap.
            for (std::size_t j = end + 1; j + 1 < n; ++j)
                s.PushBack(upper[j]);
            if (carry)
                for (std::size_t j = 0; j < end; ++j)
                    s.PushBack(upper[j]);
        } else if (keepLast) {
            // The last ring is run all the way round, back to the landing point. With n = 6 and
            // end = 2 this appends points 3, 4, 0, 1, 2 and then the landing point again.
            for (std::size_t j = end + 1; j + 1 < n; ++j)
                s.PushBack(upper[j]);
            for (std::size_t j = 0; j <= end; ++j)
                s.PushBack(upper[j]);
            s.PushBack(link.back());
            s.Back().SetMarked(true);
        }
        if (carry)
            carried = upperAt;
    }
    return spiral;
}

} // namespace

BlendPosition StartBlendPosition(const ExtendedPolyLine& e)
{
    if (e.GetPointCount() < 2)
        throw std::logic_error(outOfRange);
    return {0, 0, BlendSegmentLength(e, 0)};
}

void AdvanceBlendPosition(const ExtendedPolyLine& e, double distance, BlendPosition& position)
{
    const std::size_t n = e.GetPointCount();
    if (n < 2 || position.segmentIndex + 1 >= n)
        throw std::logic_error(outOfRange);
    position.offset += distance;
    // Runs of zero-length segments are stepped over; a whole lap of them
    // means the position can never move.
    std::size_t emptySegments = 0;
    // The strict comparison leaves a position that exactly reaches a segment's end on that
    // segment. On segments of length 2 and 3, moving 4 from offset 1 gives 5, then offset 3 on the
    // second segment, where it stops.
    while (position.offset > position.segmentLength) {
        emptySegments = position.segmentLength > 0 ? 0 : emptySegments + 1;
        if (emptySegments > n)
            throw std::logic_error("a blend position cannot move on a curve without length");
        position.offset -= position.segmentLength;
        position.segmentIndex += 1;
        // No segment starts at the last point; on a closed ring that point is the first one again,
        // so the walk goes on at segment 0.
        if (position.segmentIndex + 1 == n)
            position.segmentIndex = 0;
        else if (position.segmentIndex > n - 1)
            throw std::logic_error(outOfRange);
        position.segmentLength = BlendSegmentLength(e, position.segmentIndex);
    }
}

ExtendedPoint PointAtBlendPosition(const ExtendedPolyLine& e, const BlendPosition& position)
{
    const std::size_t i = static_cast<std::size_t>(position.segmentIndex);
    if (i + 1 >= e.GetPointCount())
        throw std::logic_error(outOfRange);
    // A segment without length yields its first point instead of a division by zero.
    const double t = position.segmentLength > 0 ? position.offset / position.segmentLength : 0.0;
    const ExtendedPoint& a = e[i];
    const ExtendedPoint& b = e[i + 1];
    return ExtendedPoint(a.GetTipPoint() * (1 - t) + b.GetTipPoint() * t, a.GetNormal() * (1 - t) + b.GetNormal() * t,
                         a.GetGeodesicDistance() * (1 - t) + b.GetGeodesicDistance() * t, false, false, false, false,
                         false);
}

std::size_t SpiralBlendSteps(double blendLength, double blendSampling)
{
    if (!(std::isfinite(blendLength) && blendLength > 0 && std::isfinite(blendSampling) && blendSampling > 0))
        throw std::invalid_argument("the spiral link length and its sampling must be positive and finite (length "
                                    + std::to_string(blendLength) + ", sampling " + std::to_string(blendSampling)
                                    + ")");
    // Length 10 with sampling 0.5 gives 21 steps; length 2 with sampling 0.5 gives 5, which is
    // raised to 10.
    const double steps = std::floor(blendLength / blendSampling + 1);
    return steps > 10 ? static_cast<std::size_t>(steps) : 10;
}

bool IsBlendableRing(const OrderingPolyline& p)
{
    const auto& plain = *p.GetPolyLine();
    if (plain.GetPointCount() <= 2)
        return false;
    const auto gap = plain.GetStartPoint() - plain.GetEndPoint();
    if (gap.Length2() > cadcam::DefaultPointTolerance() * cadcam::DefaultPointTolerance())
        return false;
    // Measured on the curve and not on the plain polyline, because the blend positions travel on
    // the curve and could not move if it had no length.
    return CurveLength(*p.GetExtendedPolyLine()) > 0;
}

void BlendSpirals(double blendLength, double blendSampling, std::int32_t linkMode, bool keepFirst, bool keepLast,
                  double maxLinkDistance, std::vector<OrderingPolyline>& list)
{
    if (list.size() < 2)
        return;

    std::vector<BlendRange> ranges;
    for (std::size_t i = 0; i < list.size();) {
        if (!IsBlendableRing(list[i])) {
            ++i;
            continue;
        }
        BlendRange range{i, i + 1};
        while (range.end < list.size() && IsBlendableRing(list[range.end])) {
            const OrderingPolyline& a = list[range.end - 1];
            const OrderingPolyline& b = list[range.end];
            const double d = MinDistanceBetweenPolylines(a, b);
            if (d * d > maxLinkDistance * maxLinkDistance || a.GetLevel() == b.GetLevel())
                break;
            ++range.end;
        }
        if (range.end - range.begin >= 2)
            ranges.push_back(range);
        // The ring that ended this run is looked at again as the possible start of the next one.
        i = range.end;
    }
    // Returning here, before the steps are computed, means that an unusable length or sampling
    // throws only when there is something to blend.
    if (ranges.empty())
        return;

    const std::size_t steps = SpiralBlendSteps(blendLength, blendSampling);
    // Entries outside the ranges keep their place. For 7 entries with ranges [1, 3) and [4, 6) the
    // result is entry 0, a spiral, entry 3, a spiral, entry 6.
    std::vector<OrderingPolyline> result(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(ranges.front().begin));
    for (std::size_t r = 0; r < ranges.size(); ++r) {
        const BlendRange& range = ranges[r];
        auto spiral = BuildSpiral(list, range, steps, blendLength, linkMode, keepFirst, keepLast);
        OrderingPolyline entry(spiral, ToG3dPolyLine(*spiral));
        entry.SetLevel(list[range.begin].GetLevel());
        entry.SetSide(list[range.begin].GetSide());
        result.push_back(entry);
        const std::size_t next = r + 1 < ranges.size() ? ranges[r + 1].begin : list.size();
        result.insert(result.end(), list.begin() + static_cast<std::ptrdiff_t>(range.end),
                      list.begin() + static_cast<std::ptrdiff_t>(next));
    }
    list = std::move(result);
}

} // namespace geodesic
