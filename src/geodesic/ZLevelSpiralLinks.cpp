/*
 * Replaces runs of consecutive closed cuts by spirals and passes open cuts through.
 * LinkZLevelSpirals finds the runs, SpiralizeClosedRun turns the rings of a run into contours, and
 * BuildZLevelSpirals hands neighbouring contours in pairs to the callback and joins the pieces
 * into one curve. If a pair fails, the whole run goes out as separate cuts. The rings are closed
 * exactly, in place, before that, so this change remains even when no spiral results.
 */
#include "geodesic/ZLevelSpiralLinks.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace geodesic {

SpiralizePair DefaultSpiralizePair()
{
    return [](triax::ZLSpiralizer& spiralizer, const std::vector<triax::ZLContour>& pair, triax::ZLContour& spiral) {
        return spiralizer.Spiralize(pair, spiral, 0.0);
    };
}

bool IsClosedForZLevelLink(const ExtendedPolyLine& e, double closingTolerance)
{
    // The small slack keeps a gap equal to the tolerance from failing through rounding. A curve of
    // one point counts as closed.
    return !e.IsEmpty() && (e.Back().GetTipPoint() - e.Front().GetTipPoint()).GetLength() <= closingTolerance + 1e-12;
}

ExtendedPoint ToExtendedPoint(const StaircasePoint& p)
{
    // The staircase point keeps the curve point's flags 4 and 5 as its
    // flags 3 and 4.
    ExtendedPoint e(p.GetPosition(), p.GetNormal(), p.GetGeodesicDistance(), false, false, p.IsSkipped(), p.GetFlag4(),
                    p.GetFlag3());
    e.SetRelativeHeight(p.GetRelativeHeight());
    return e;
}

void LinkZLevelSpirals(double distance, double closingTolerance, double endFactor, std::vector<OrderingPolyline>& list,
                       const SpiralizePair& spiralize)
{
    // Half of this distance later divides segment lengths, so zero must be stopped here, before
    // the first curve is changed.
    if (!(std::isfinite(distance) && distance > 0))
        throw std::invalid_argument("the distance between Z-level cuts must be positive and finite, not "
                                    + std::to_string(distance));
    std::vector<OrderingPolyline> linked;
    linked.reserve(list.size());
    std::size_t i = 0;
    while (i < list.size()) {
        const std::size_t start = i;
        while (i < list.size() && IsClosedForZLevelLink(*list[i].GetExtendedPolyLine(), closingTolerance)) {
            ExtendedPolyLine& e = *list[i].GetExtendedPolyLine();
            // The whole point is assigned, not only its tip, so the seam has one normal and one
            // distance value.
            e.Back() = e.Front();
            // The plain polyline is shared too: every holder sees it closed.
            *list[i].GetPolyLine() = *ToG3dPolyLine(e);
            list[i].ResetDistCalc(list[i].GetPolyLine());
            ++i;
        }
        if (i > start)
            SpiralizeClosedRun(closingTolerance, distance, endFactor, start, i, list, linked, spiralize);
        // Here i is at an open cut or at the end. For closed, closed, open, closed the runs are
        // [0, 2) and [3, 4), with cut 2 copied between them.
        if (i < list.size())
            linked.push_back(list[i]);
        ++i;
    }
    list = std::move(linked);
}

void SpiralizeClosedRun(double closingTolerance, double distance, double endFactor, std::size_t first, std::size_t end,
                        const std::vector<OrderingPolyline>& list, std::vector<OrderingPolyline>& out,
                        const SpiralizePair& spiralize)
{
    const double spacing = distance / 2;
    std::vector<triax::ZLContour> contours;
    contours.reserve(end - first);
    for (std::size_t k = first; k < end; ++k) {
        contours.emplace_back();
        const ExtendedPolyLine::Points& points = list[k].GetExtendedPolyLine()->GetPoints();
        for (std::size_t j = 0; j < points.size(); ++j) {
            // The points in between must go in before point j to keep the contour in order along
            // the curve.
            AddDensifiedStaircasePoints(j, spacing, points, contours);
            contours.back().AddPoint(StaircasePoint(points[j]));
        }
    }
    bool broken = false;
    std::vector<std::shared_ptr<ExtendedPolyLine>> spirals;
    BuildZLevelSpirals(closingTolerance, distance, endFactor, contours, broken, spirals, spiralize);

    bool made = !broken && !spirals.empty();
    // A run of one ring has no pair to link, so its spiral stays empty and the ring goes out as a
    // cut of its own.
    for (const auto& s : spirals)
        made = made && !s->IsEmpty();
    if (!made) {
        out.insert(out.end(), list.begin() + static_cast<std::ptrdiff_t>(first),
                   list.begin() + static_cast<std::ptrdiff_t>(end));
        return;
    }
    for (const auto& s : spirals) {
        OrderingPolyline entry(s, ToG3dPolyLine(*s));
        entry.SetLevel(list[first].GetLevel());
        entry.SetSide(list[first].GetSide());
        out.push_back(entry);
    }
}

void AddDensifiedStaircasePoints(std::size_t j, double spacing, const ExtendedPolyLine::Points& points,
                                 std::vector<triax::ZLContour>& contours)
{
    // Only stretches between two skipped points are filled, and the new points go to the last
    // contour, so one must exist.
    if (j == 0 || !points[j - 1].IsSkipped() || !points[j].IsSkipped() || contours.empty())
        return;
    const double length = (points[j].GetTipPoint() - points[j - 1].GetTipPoint()).GetLength();
    if (!(length > spacing))
        return;
    // Rounding up keeps each piece within the spacing: length 2.5 with spacing 1 gives 3 pieces
    // and new points at 1/3 and 2/3.
    const auto pieces = static_cast<std::uint64_t>(std::ceil(length / spacing));
    for (std::uint64_t m = 1; m < pieces; ++m) {
        ExtendedPoint blended;
        ExtendedPoint::Blend(points[j - 1], points[j], static_cast<double>(m) / static_cast<double>(pieces), blended);
        contours.back().AddPoint(StaircasePoint(blended));
    }
}

void BuildZLevelSpirals(double closingTolerance, double distance, double endFactor,
                        const std::vector<triax::ZLContour>& contours, bool& broken,
                        std::vector<std::shared_ptr<ExtendedPolyLine>>& out, const SpiralizePair& spiralize)
{
    broken = false;
    triax::ZLSpiralizer settings;
    settings.firstValue = 10 * closingTolerance;
    settings.secondValue = 10000 * distance;
    settings.thirdValue = distance;
    settings.unsupportedOption = false;
    settings.secondOption = false;
    settings.mode = 3;
    settings.builderFlag = true;
    settings.builderStep = 4.0;
    settings.zeroValue = true;

    auto spiral = std::make_shared<ExtendedPolyLine>(0, false, false, false);
    // Added before the first piece is made, so the list has an entry even after a failure; callers
    // have to look at broken as well.
    out.push_back(spiral);
    const bool endActive = std::fabs(endFactor - 1.0) > 1e-12;
    for (std::size_t i = 1; i < contours.size(); ++i) {
        // Only the last pair gets endFactor: of three contours, pair (0, 1) uses 1.0 and pair (1,
        // 2) uses the factor.
        settings.lastRatio = endActive && i + 1 == contours.size() ? endFactor : 1.0;
        // The copy makes the spiralizer's builder from these settings.
        triax::ZLSpiralizer spiralizer(settings);
        const std::vector<triax::ZLContour> pair{contours[i - 1], contours[i]};
        triax::ZLContour piece;
        if (!spiralize(spiralizer, pair, piece)) {
            broken = true;
            continue;
        }
        for (const StaircasePoint& p : piece.GetPoints()) {
            const ExtendedPoint e = ToExtendedPoint(p);
            // Drops a point that repeats the spiral's last one, as happens where a piece starts at
            // the place where the previous one ended.
            if (spiral->IsEmpty() || !(spiral->Back().GetTipPoint() == e.GetTipPoint()))
                spiral->PushBack(e);
            if (e.IsSkipped())
                spiral->SetHoldsSkippedPoints(true);
        }
    }
}

} // namespace geodesic
