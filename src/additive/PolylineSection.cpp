/*
 * Finds the shorter way along a closed contour between two points on it. The constructor stores
 * iterators and running lengths and, for contours with many segments, a grid of the segments near
 * each cell. A query runs in stages: FindHits collects the segments a point lies on, Pick chooses
 * one by counting from m_current, EstimateLength compares the two ways without walking them, and
 * ExtractPoints builds a path only when it is needed. Pick moves m_current, so where a point
 * touches several segments the choice depends on earlier calls.
 */
#include "additive/PolylineSection.h"

#include "additive/Require.h"
#include "additiveutils/ClipperHelper.h"
#include "cadcam/SegmentProjection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace additive {

namespace {

bool IsClosedContour(const cadcam::G2dPolyLine<double>& contour) { return !contour.IsEmpty() && contour.IsClosed(); }

} // namespace

PolylineSection::PolylineSection(const cadcam::G2dPolyLine<double>& contour, bool clockwise)
    : m_clockwise(clockwise)
{
    // Must come first: the iterator arithmetic below needs at least one vertex, and m_priorEnd is
    // the closing copy only when the contour is closed. An empty or open contour throws
    // std::logic_error.
    Require(IsClosedContour(contour), "polyline.IsClosed()");
    m_begin = contour.begin();
    m_current = m_begin;
    m_priorEnd = contour.end() - 1;
    for (const auto& p : contour)
        m_reach.Enlarge(p);
    // m_tolerance is a squared distance, so the box grows by sqrt(1e-6) = 0.001, plus a tiny
    // relative surplus for rounding.
    m_reach.Inflate(std::sqrt(m_tolerance) * (1 + 1e-9));
    const std::size_t n = std::size_t(m_priorEnd - m_begin);
    // Entry k is the length from the start to vertex k, entry n the whole perimeter. A square of
    // side 10 gives 0, 10, 20, 30, 40; the modulo lets the last segment end at vertex 0.
    m_running.assign(n + 1, 0.0);
    for (std::size_t k = 0; k < n; ++k)
        m_running[k + 1] = m_running[k] + (m_begin[std::ptrdiff_t((k + 1) % n)] - m_begin[std::ptrdiff_t(k)]).GetLength();
    BuildGrid();
}

void PolylineSection::BuildGrid()
{
    const std::size_t n = std::size_t(m_priorEnd - m_begin);
    constexpr std::size_t scanned = 48;
    // Leaves m_grid.first empty, which FindHits takes as the sign to test every segment itself.
    if (n < scanned)
        return;
    const double w = m_reach.GetMax().GetX() - m_reach.GetMin().GetX();
    const double h = m_reach.GetMax().GetY() - m_reach.GetMin().GetY();
    const double reach = std::sqrt(m_tolerance) * (1 + 1e-9);
    // About one cell per segment, no finer than the on-contour distance.
    const double cell = std::max({std::sqrt(w * h / double(n)), std::max(w, h) / 1024, 4 * reach});
    // The negated comparison also catches NaN. Without a usable cell size there is no grid and
    // queries fall back to the full scan.
    if (!(cell > 0) || !std::isfinite(cell))
        return;
    SegmentGrid grid;
    grid.x0 = m_reach.GetMin().GetX();
    grid.y0 = m_reach.GetMin().GetY();
    grid.cell = cell;
    // With w = 100, h = 50 and n = 200 the cell is sqrt(25) = 5, so nx = 21 and ny = 11. The extra
    // cell keeps a point on the box's far edge inside the grid.
    grid.nx = std::int64_t(w / cell) + 1;
    grid.ny = std::int64_t(h / cell) + 1;
    // Visits the cells under the segment's bounding box grown by reach. A slanted segment is
    // therefore also listed in cells it does not come near, which costs FindHits a test but loses
    // no hit.
    const auto cellsOf = [&](std::size_t k, auto&& visit) {
        const auto& a = *(m_begin + std::ptrdiff_t(k));
        const auto& b = *(m_begin + std::ptrdiff_t((k + 1) % n));
        const auto clampX = [&](double x) {
            return std::clamp<std::int64_t>(std::int64_t((x - grid.x0) / cell), 0, grid.nx - 1);
        };
        const auto clampY = [&](double y) {
            return std::clamp<std::int64_t>(std::int64_t((y - grid.y0) / cell), 0, grid.ny - 1);
        };
        const std::int64_t i0 = clampX(std::min(a.GetX(), b.GetX()) - reach);
        const std::int64_t i1 = clampX(std::max(a.GetX(), b.GetX()) + reach);
        const std::int64_t j0 = clampY(std::min(a.GetY(), b.GetY()) - reach);
        const std::int64_t j1 = clampY(std::max(a.GetY(), b.GetY()) + reach);
        for (std::int64_t j = j0; j <= j1; ++j)
            for (std::int64_t i = i0; i <= i1; ++i)
                visit(std::size_t(j * grid.nx + i));
    };
    // Counts go one place to the right, so that the running sum turns first[c] into the start of
    // cell c's stretch: counts 2, 0, 3 become 0, 2, 2, 5.
    grid.first.assign(std::size_t(grid.nx * grid.ny) + 1, 0);
    for (std::size_t k = 0; k < n; ++k)
        cellsOf(k, [&](std::size_t c) { ++grid.first[c + 1]; });
    for (std::size_t c = 1; c < grid.first.size(); ++c)
        grid.first[c] += grid.first[c - 1];
    grid.segments.resize(grid.first.back());
    // The starts are copied as write positions because first must stay intact. Segments are
    // visited in ascending order, so each cell lists them in the order a full scan would meet
    // them.
    std::vector<std::uint32_t> fill(grid.first.begin(), grid.first.end() - 1);
    for (std::size_t k = 0; k < n; ++k)
        cellsOf(k, [&](std::size_t c) { grid.segments[fill[c]++] = std::uint32_t(k); });
    m_grid = std::move(grid);
}

const std::uint32_t* PolylineSection::CellSegments(const cadcam::TPoint2d<double>& point, std::size_t& count) const
{
    count = 0;
    const double x = (point.GetX() - m_grid.x0) / m_grid.cell;
    const double y = (point.GetY() - m_grid.y0) / m_grid.cell;
    // A point outside the grid is farther from the contour than the on-contour distance, so an
    // empty list is a true answer. NaN coordinates fail the test as well.
    if (!(x >= 0 && y >= 0 && x < double(m_grid.nx) && y < double(m_grid.ny)))
        return nullptr;
    const std::size_t c = std::size_t(std::int64_t(y) * m_grid.nx + std::int64_t(x));
    count = m_grid.first[c + 1] - m_grid.first[c];
    return m_grid.segments.data() + m_grid.first[c];
}

// This argument is evaluated before the delegated constructor's Require, so the closed check here
// keeps IsClockwise from being called on an empty or open contour.
PolylineSection::PolylineSection(const cadcam::G2dPolyLine<double>& contour)
    : PolylineSection(contour, IsClosedContour(contour) && additiveutils::IsClockwise(contour))
{
}

void PolylineSection::FindHits(const Point& point, std::vector<Hit>& hits) const
{
    hits.clear();
    // A single point has no segment.
    if (m_begin == m_priorEnd)
        return;
    // At a vertex both adjoining segments pass the test, so one point can have several hits; Pick
    // settles which one counts.
    const auto test = [&](std::size_t k) {
        const PointIterator it = m_begin + std::ptrdiff_t(k);
        double t = 0;
        cadcam::TPoint2d<double> closest;
        if (cadcam::ProjectOnSegment(point, *it, *Next(it), t, closest) < m_tolerance)
            hits.push_back({std::uint32_t(k), t});
    };
    if (!m_grid.first.empty()) {
        // The point's cell lists every segment near enough.
        std::size_t count = 0;
        const std::uint32_t* segments = CellSegments(point, count);
        for (std::size_t c = 0; c < count; ++c)
            test(segments[c]);
        return;
    }
    const std::size_t n = std::size_t(m_priorEnd - m_begin);
    for (std::size_t k = 0; k < n; ++k)
        test(k);
}

// Offsets are counted forward from m_current and wrap round. With n = 10 and the current segment
// 8, hits on 1 and 7 have offsets 3 and 9, so segment 1 wins. Without hits, neither m_current nor
// out changes.
bool PolylineSection::Pick(const std::vector<Hit>& hits, const Point& point, SectionLocation& out)
{
    if (hits.empty())
        return false;
    const std::size_t n = std::size_t(m_priorEnd - m_begin);
    const std::size_t current = std::size_t(m_current - m_begin);
    const Hit* best = &hits.front();
    std::size_t bestOffset = n;
    for (const Hit& hit : hits)
        if (const std::size_t offset = (hit.segment + n - current) % n; offset < bestOffset) {
            bestOffset = offset;
            best = &hit;
        }
    m_current = m_begin + std::ptrdiff_t(best->segment);
    out = {m_current, best->parameter, point};
    return true;
}

bool PolylineSection::Locate(const cadcam::TPoint2d<double>& point, bool, SectionLocation& out)
{
    // A buffer of its own, so that the hits Find keeps for m_from stay valid.
    FindHits(point, m_hits);
    return Pick(m_hits, point, out);
}

bool PolylineSection::Contains(const cadcam::TPoint2d<double>& point) const
{
    const auto& lo = m_reach.GetMin();
    const auto& hi = m_reach.GetMax();
    // The box rejects distant points before the scan, which does not use the grid and ends at the
    // first segment near enough.
    if (m_begin == m_priorEnd || point.GetX() < lo.GetX() || point.GetX() > hi.GetX() || point.GetY() < lo.GetY()
        || point.GetY() > hi.GetY())
        return false;
    for (PointIterator it = m_begin; it != m_priorEnd; ++it) {
        double t = 0;
        cadcam::TPoint2d<double> closest;
        if (cadcam::ProjectOnSegment(point, *it, *(it + 1), t, closest) < m_tolerance)
            return true;
    }
    return false;
}

namespace {

// Whether the pair's second point comes first along the stored contour.
bool IsSwapped(const PolylineSection::LocationPair& locations)
{
    return locations.first.segment > locations.second.segment
           || (locations.first.segment == locations.second.segment
               && locations.first.parameter > locations.second.parameter);
}

// Adds to the path's points as G2dPolyLine::AddPoint does.
void AddDistinct(std::vector<cadcam::TPoint2d<double>>& points, const cadcam::TPoint2d<double>& p)
{
    // Of two coinciding points the earlier stays, so a path can end on a vertex instead of on the
    // query point beside it.
    if (points.empty() || !cadcam::IsEqual(p, points.back(), cadcam::DefaultPointTolerance()))
        points.push_back(p);
}

// Summed as G2dPolyLine::GetLength sums, so that lengths compare alike.
double PathLength(const std::vector<cadcam::TPoint2d<double>>& points)
{
    double length = 0;
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
        length += (points[k + 1] - points[k]).GetLength();
    return length;
}

} // namespace

// The walk starts at whichever point comes first in storage; for a swapped pair the result is
// reversed at the end, so it still begins at locations.first.
void PolylineSection::ExtractPoints(const LocationPair& locations, bool direction, std::vector<Point>& out) const
{
    out.clear();
    const bool swapped = IsSwapped(locations);
    const SectionLocation& l1 = swapped ? locations.second : locations.first;
    const SectionLocation& l2 = swapped ? locations.first : locations.second;
    AddDistinct(out, l1.point);
    if (direction == m_clockwise) {
        // A vertex that is itself an end point is left out of the walk. On a contour of vertices 0
        // to 3, points halfway along segments 0 and 2 give s = 1 and e = 3, so vertices 1 and 2
        // are added.
        PointIterator s = l1.parameter < 1 ? Next(l1.segment) : Next(Next(l1.segment));
        const PointIterator e = l2.parameter > 0 ? Next(l2.segment) : l2.segment;
        for (; s != e; s = Next(s))
            AddDistinct(out, *s);
    } else {
        // The same two points walked backward give r = 0 and e = 2, so vertices 0 and 3 are added.
        // Two points inside one segment give an empty range in both directions, hence the straight
        // line between them.
        PointIterator r = l1.parameter > 0 ? l1.segment : Prior(l1.segment);
        const PointIterator e = l2.parameter < 1 ? l2.segment : Next(l2.segment);
        for (; r != e; r = Prior(r))
            AddDistinct(out, *r);
    }
    AddDistinct(out, l2.point);
    if (swapped)
        std::reverse(out.begin(), out.end());
}

void PolylineSection::Points(const Way& way, std::vector<Point>& out) const
{
    ExtractPoints(way.locations, way.clockwise, out);
}

void PolylineSection::Extract(const LocationPair& locations, bool direction, cadcam::G2dPolyLine<double>& out) const
{
    std::vector<Point> points;
    ExtractPoints(locations, direction, points);
    out.Clear();
    for (const Point& p : points)
        out.AppendPoint(p);
}

double PolylineSection::Along(PointIterator a, PointIterator b) const
{
    const double from = m_running[std::size_t(a - m_begin)];
    const double to = m_running[std::size_t(b - m_begin)];
    // The second case passes the start vertex. With running lengths 0, 10, 20, 30, 40, going from
    // vertex 3 to vertex 1 gives 40 - 30 + 10 = 20.
    return b >= a ? to - from : m_running.back() - from + to;
}

double PolylineSection::EstimateLength(const LocationPair& locations, bool direction, double& error) const
{
    // The vertices walked are those of ExtractPoints; reversing the path
    // changes no length beyond rounding.
    const bool swapped = IsSwapped(locations);
    const SectionLocation& l1 = swapped ? locations.second : locations.first;
    const SectionLocation& l2 = swapped ? locations.first : locations.second;
    PointIterator first, last;
    bool empty = false;
    double between = 0;
    if (direction == m_clockwise) {
        first = l1.parameter < 1 ? Next(l1.segment) : Next(Next(l1.segment));
        const PointIterator e = l2.parameter > 0 ? Next(l2.segment) : l2.segment;
        empty = first == e;
        last = Prior(e);
        between = empty ? 0 : Along(first, last);
    } else {
        first = l1.parameter > 0 ? l1.segment : Prior(l1.segment);
        const PointIterator e = l2.parameter < 1 ? l2.segment : Next(l2.segment);
        empty = first == e;
        // Here e lies one step before the last vertex walked. The backward walk covers the same
        // segments as going forward from last to first, hence the exchanged arguments to Along.
        last = Next(e);
        between = empty ? 0 : Along(last, first);
    }
    const double length
        = empty ? (l2.point - l1.point).GetLength()
                : (*first - l1.point).GetLength() + between + (l2.point - *last).GetLength();
    // Each sum is within (terms) x epsilon of the exact sum of the same
    // segment lengths; each dropped point changes the length by at most
    // twice the point tolerance.
    const double terms = double(m_running.size()) + 8;
    error = terms * (4 * cadcam::DefaultPointTolerance() + 1e-15 * (m_running.back() + length));
    return length;
}

bool PolylineSection::Find(const Point& from, const Point& to, double below, Way& way, double& length)
{
    // Both ways locate both points again from the last success, as the
    // points' hits do not change: they are found once, the first point's
    // kept for the next call from it.
    if (!m_fromKnown || !(from == m_from)) {
        // m_fromKnown is needed beside m_from, whose initial (0, 0) may itself be a query point.
        FindHits(from, m_fromHits);
        m_from = from;
        m_fromKnown = true;
    }
    FindHits(to, m_toHits);
    LocationPair p1, p0;
    // Each Pick counts from the segment the previous one left, so the order of these calls
    // matters. At a shared vertex p1 and p0 may name different segments, so each way keeps its own
    // pair.
    const bool f1 = Pick(m_fromHits, from, p1.first) && Pick(m_toHits, to, p1.second);
    const bool f0 = Pick(m_fromHits, from, p0.first) && Pick(m_toHits, to, p0.second);
    if (!f1 && !f0)
        return false;
    if (f1 && f0) {
        // The clockwise way when it is longer than the other; where the
        // estimates cannot tell, both paths are measured as extracted.
        double e1 = 0, e0 = 0;
        const double a1 = EstimateLength(p1, true, e1);
        const double a0 = EstimateLength(p0, false, e0);
        if (std::fabs(a0 - a1) <= e0 + e1) {
            ExtractPoints(p1, true, m_other);
            ExtractPoints(p0, false, m_points);
            const double l1 = PathLength(m_other);
            const double l0 = PathLength(m_points);
            way.clockwise = l0 > l1;
            way.locations = way.clockwise ? p1 : p0;
            // Callers read the chosen path from m_points, so the shorter one must end up there.
            // This branch returns a measured length whatever below is.
            if (way.clockwise)
                std::swap(m_points, m_other);
            length = way.clockwise ? l1 : l0;
            return true;
        }
        // An equal length gives false. With a1 = 3 and a0 = 7 the result is true and p1 is taken.
        way.clockwise = a0 > a1;
        way.locations = way.clockwise ? p1 : p0;
    } else {
        way.clockwise = f1;
        way.locations = f1 ? p1 : p0;
    }
    double error = 0;
    // Subtracting the error gives a lower bound of the length. An estimate of 12 with error 0.01
    // is dismissed for below = 10 but extracted for below = 12. On dismissal m_points does not
    // hold this way's path.
    if (EstimateLength(way.locations, way.clockwise, error) - error >= below) {
        length = std::numeric_limits<double>::infinity();
        return true;
    }
    ExtractPoints(way.locations, way.clockwise, m_points);
    length = PathLength(m_points);
    return true;
}

bool PolylineSection::Connect(const cadcam::TPoint2d<double>& from, const cadcam::TPoint2d<double>& to,
                              cadcam::G2dPolyLine<double>& path, bool& clockwise, double& length)
{
    Way way;
    // An infinite limit keeps Find from dismissing the way, so m_points holds its path on success.
    // The path is cleared only afterwards, which leaves it untouched on failure.
    if (!Find(from, to, std::numeric_limits<double>::infinity(), way, length))
        return false;
    path.Clear();
    for (const Point& p : m_points)
        path.AppendPoint(p);
    clockwise = way.clockwise;
    return true;
}

bool PolylineSection::Connect(const cadcam::TPoint2d<double>& from, const cadcam::TPoint2d<double>& to,
                              cadcam::G2dPolyLine<double>& path, double& length)
{
    bool clockwise = false;
    return Connect(from, to, path, clockwise, length);
}

} // namespace additive
