/*
 * Fills regions with equally spaced parallel segments. The regions are offset, turned by the hatch
 * angle, and covered with axis-parallel lines over their bounding box; the lines are clipped to
 * the regions, sorted, rid of short pieces and turned back. Everything between the two rotations
 * relies on a line having one constant coordinate, which is what lets sorting and grouping compare
 * plain numbers. The variant that also hands out the offset contours takes the same route but
 * leaves segment directions as the clipping gave them.
 */
#include "additive/BoxParallelInfill.h"

#include "additive/Require.h"
#include "common/Format.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace additive {

namespace {

constexpr double degreesToRadians = 0.017453292519943295;

// The coordinate along the spacing direction.
double Across(const cadcam::TPoint2d<double>& p, bool horizontal) { return horizontal ? p.GetY() : p.GetX(); }
// Horizontal lines run along X and are stacked in Y; for vertical lines the two swap.
double AlongSweep(const cadcam::TPoint2d<double>& p, bool horizontal) { return horizontal ? p.GetX() : p.GetY(); }

void CheckSpacing(const BoxParallelInfillParams& params)
{
    // The line count divides by the spacing.
    if (!(std::isfinite(params.m_spacing) && params.m_spacing > 0))
        throw std::logic_error(vtl::common::format(
            "Invalid parallel infill spacing {}: it must be a positive number", params.m_spacing));
}

// Regions offset by d = offset -/+ inset, and the rotation angle in radians
// (0 when the rotation is skipped).
Polylines PrepareRegions(const Polylines& regions, const BoxParallelInfillParams& params, double offset,
                         double angle, double& theta)
{
    theta = angle * degreesToRadians;
    // Exactly 0 is the signal HatchRotated tests for to skip both rotations.
    if (std::fabs(theta) <= 1e-6)
        theta = 0;
    // With offset 0.5 and inset 0.2, d is 0.3 when the flag is set and 0.7 when it is not. A d of
    // almost nothing returns the regions unchanged.
    const double d = params.m_insetInwardFlg ? offset - params.m_inset : offset + params.m_inset;
    if (std::fabs(d) <= 1e-6)
        return regions;
    return OffsetWithStrategy(regions, d, params.m_offsetStrategy);
}

Segments HatchRotated(const Polylines& regions, const BoxParallelInfillParams& params, double theta, bool orient)
{
    // The unrotated case works on the caller's regions through a reference and makes no copy;
    // rotated has to live as long as frame does.
    const Polylines rotated = theta != 0 ? additiveutils::Rotated(regions, theta) : Polylines();
    const Polylines& frame = theta != 0 ? rotated : regions;
    const Segments lines = CreateBoxLines(clipperhelper::BoundingBox(frame), params);
    Segments segments;
    clipperhelper::ClipSegments(lines, frame, segments);
    if (orient)
        OrientLines(segments, params);
    // Sorting comes before the removal, so a scanline whose pieces all turn out too short still
    // takes its turn in the serpentine.
    SortLines(segments, params);
    RemoveShortLines(segments, params);
    // This has to be last: after it, pieces of one line no longer share an exact coordinate, and
    // lengths can no longer be read from one axis.
    if (theta != 0)
        additiveutils::Rotate(segments, -theta);
    return segments;
}

} // namespace

// Together with IsSecondaryAscending this fixes the corners for both line directions: 0 is min X
// and min Y, 1 is min X and max Y, 2 is max X and max Y, 3 is max X and min Y. Any other number
// behaves like 2.
bool BoxParallelInfillParams::IsPrimaryAscending() const
{
    if (m_horizontalFlg)
        return m_startCorner == 0 || m_startCorner == 3;
    return m_startCorner == 0 || m_startCorner == 1;
}

bool BoxParallelInfillParams::IsSecondaryAscending() const
{
    if (m_horizontalFlg)
        return m_startCorner == 0 || m_startCorner == 1;
    return m_startCorner == 0 || m_startCorner == 3;
}

double CenteredFirstLine(const cadcam::G2dBoundingBox<double>& box, const BoxParallelInfillParams& params, double)
{
    const bool h = params.m_horizontalFlg;
    const double s = params.m_spacing;
    const double min = Across(box.GetMin(), h);
    const double size = Across(box.GetMax(), h) - min;
    return min + 0.5 * s + std::fmod(size + params.m_epsilon, s) / 2;
}

// Finds the first position at least half a spacing above the minimum that lies a whole number of
// spacings from the coordinate.
double AlignedFirstLine(const cadcam::G2dBoundingBox<double>& box, const BoxParallelInfillParams& params,
                        double coordinate)
{
    const double s = params.m_spacing;
    const double lowest = Across(box.GetMin(), params.m_horizontalFlg) + 0.5 * s;
    double r = std::fmod(coordinate - lowest, s);
    // fmod keeps the sign of its first argument. With lowest 1.5, spacing 3 and coordinate -1 it
    // gives -2.5, which becomes 0.5, so the line is at 2, one spacing from -1.
    if (r < 0)
        r += s;
    return lowest + r;
}

double FirstLinePosition(const cadcam::G2dBoundingBox<double>& box, const BoxParallelInfillParams& params)
{
    const bool h = params.m_horizontalFlg;
    double value = 0;
    switch (params.m_alignment) {
    case 0: value = Across(box.GetMin(), h) + 0.5 * params.m_spacing; break;
    case 1: value = CenteredFirstLine(box, params, 0); break;
    // Aims the last line half a spacing below the maximum: from 0 to 10 with spacing 3 the target
    // is 8.5, so the lines are 2.5, 5.5 and 8.5.
    case 2: value = AlignedFirstLine(box, params, Across(box.GetMax(), h) - 0.5 * params.m_spacing); break;
    case 3: value = AlignedFirstLine(box, params, Across(params.m_referencePoint, h)); break;
    default: throw std::logic_error("Invalid parallel infill alignment");
    }
    // The comparison is also false for NaN, which fmod yields for a reference point that is not
    // finite.
    Require(value > (h ? box.GetMin().GetY() : box.GetMin().GetX()),
            "value > (params.m_horizontalFlg ? box.GetMinY() : box.GetMinX())");
    return value;
}

unsigned BoxLineCount(const cadcam::G2dBoundingBox<double>& box, const BoxParallelInfillParams& params, double first)
{
    const double s = params.m_spacing;
    const double max = Across(box.GetMax(), params.m_horizontalFlg);
    // Counts the lines that stay at least half a spacing below the maximum. The epsilon saves the
    // last line when rounding puts an exact quotient, such as 9 / 3, just under the whole number.
    const double n = std::floor((max - first + 0.5 * s + 2 * params.m_epsilon) / s);
    // A box narrower than the spacing by more than the epsilon allowance gets no line. Written as
    // a negation, the test also catches NaN.
    if (!(n >= 1))
        return 0;
    // The limit keeps the cast below within the range of unsigned and stops an infinite count.
    if (!(n < 1e9))
        throw std::logic_error(vtl::common::format(
            "Parallel infill spacing {} is too small for a box of size {}", s,
            max - Across(box.GetMin(), params.m_horizontalFlg)));
    return static_cast<unsigned>(n);
}

Segments CreateBoxLines(const cadcam::G2dBoundingBox<double>& box, const BoxParallelInfillParams& params)
{
    CheckSpacing(params);
    Segments lines;
    if (!box.IsInitialized())
        return lines;
    const double first = FirstLinePosition(box, params);
    const unsigned n = BoxLineCount(box, params, first);
    lines.reserve(n);
    const auto& lo = box.GetMin();
    const auto& hi = box.GetMax();
    double c = first;
    // The count ends the loop, not a comparison with c, so rounding in the running sum cannot add
    // or drop a line.
    for (unsigned k = 0; k < n; ++k, c += params.m_spacing) {
        if (params.m_horizontalFlg)
            lines.push_back({{lo.GetX(), c}, {hi.GetX(), c}});
        else
            lines.push_back({{c, lo.GetY()}, {c, hi.GetY()}});
    }
    return lines;
}

void OrientLines(Segments& lines, const BoxParallelInfillParams& params)
{
    const bool h = params.m_horizontalFlg;
    for (Segment2d& s : lines)
        if (AlongSweep(s.start, h) > AlongSweep(s.end, h))
            std::swap(s.start, s.end);
}

void SortLines(Segments& lines, const BoxParallelInfillParams& params)
{
    const bool h = params.m_horizontalFlg;
    const bool a = params.IsPrimaryAscending();
    const bool b = params.IsSecondaryAscending();
    // Orders by scanline first, then by start point along the line; pieces equal in both keep
    // their clipping order.
    std::stable_sort(lines.begin(), lines.end(), [&](const Segment2d& l, const Segment2d& r) {
        const double pl = Across(l.start, h), pr = Across(r.start, h);
        if (pl != pr)
            return a ? pl < pr : pl > pr;
        const double sl = AlongSweep(l.start, h), sr = AlongSweep(r.start, h);
        return b ? sl < sr : sl > sr;
    });
    if (params.m_serpentineFlg)
        ReverseAlternateScanlines(lines, params);
}

// Expects sorted lines, since a scanline is a run of neighbours with exactly the same coordinate.
// With an ascending secondary direction the first run stays and the second is turned: pieces 0 to
// 2 and 5 to 8 become 8 to 5 and 2 to 0.
void ReverseAlternateScanlines(Segments& lines, const BoxParallelInfillParams& params)
{
    const bool h = params.m_horizontalFlg;
    bool reverse = !params.IsSecondaryAscending();
    for (auto run = lines.begin(); run != lines.end();) {
        const double position = Across(run->start, h);
        auto runEnd = run;
        while (runEnd != lines.end() && Across(runEnd->start, h) == position)
            ++runEnd;
        if (reverse) {
            std::reverse(run, runEnd);
            for (auto it = run; it != runEnd; ++it)
                std::swap(it->start, it->end);
        }
        reverse = !reverse;
        run = runEnd;
    }
}

// Measures along the sweep axis only, which is the full length while the lines are axis-parallel.
// A piece of exactly the minimum length stays.
void RemoveShortLines(Segments& lines, const BoxParallelInfillParams& params)
{
    const bool h = params.m_horizontalFlg;
    std::erase_if(lines, [&](const Segment2d& s) {
        return std::fabs(AlongSweep(s.end, h) - AlongSweep(s.start, h)) < params.m_minSegmentLength;
    });
}

// Offset and angle come from the arguments, not from the params fields of that name. Empty regions
// return before the spacing is checked, so a bad spacing goes unreported for them.
Segments CreateBoxParallelLines(const Polylines& regions, const BoxParallelInfillParams& params, double offset,
                                double angle)
{
    if (regions.empty())
        return {};
    CheckSpacing(params);
    double theta = 0;
    const Polylines offsetRegions = PrepareRegions(regions, params, offset, angle, theta);
    return HatchRotated(offsetRegions, params, theta, true);
}

Segments CreateBoxParallelLinesWithContours(const Polylines& regions, const BoxParallelInfillParams& params,
                                            double offset, double angle, Polylines& contours)
{
    // Cleared first, so contours is empty after an early return or a rejected spacing. It must not
    // be the same object as regions, which would be emptied too.
    contours.clear();
    if (regions.empty())
        return {};
    CheckSpacing(params);
    double theta = 0;
    // The contours are offset but not rotated, matching the segments, which are turned back.
    contours = PrepareRegions(regions, params, offset, angle, theta);
    return HatchRotated(contours, params, theta, false);
}

Segments CreateBoxParallelInfill(const Polylines& regions, const BoxParallelInfillParams& params)
{
    return CreateBoxParallelLines(regions, params, params.m_offset, params.m_angle);
}

} // namespace additive
