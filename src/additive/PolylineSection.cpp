#include "additive/PolylineSection.h"

#include "additive/Require.h"
#include "additiveutils/ClipperHelper.h"
#include "cadcam/SegmentProjection.h"

#include <algorithm>
#include <cmath>

namespace additive {

namespace {

bool IsClosedContour(const cadcam::G2dPolyLine<double>& contour) { return !contour.IsEmpty() && contour.IsClosed(); }

} // namespace

PolylineSection::PolylineSection(const cadcam::G2dPolyLine<double>& contour, bool clockwise)
    : m_clockwise(clockwise)
{
    Require(IsClosedContour(contour), "polyline.IsClosed()");
    m_begin = contour.begin();
    m_current = m_begin;
    m_priorEnd = contour.end() - 1;
    for (const auto& p : contour)
        m_reach.Enlarge(p);
    m_reach.Inflate(std::sqrt(m_tolerance) * (1 + 1e-9));
    BuildGrid();
}

void PolylineSection::BuildGrid()
{
    const std::size_t n = std::size_t(m_priorEnd - m_begin);
    constexpr std::size_t scanned = 48;
    if (n < scanned)
        return;
    const double w = m_reach.GetMax().GetX() - m_reach.GetMin().GetX();
    const double h = m_reach.GetMax().GetY() - m_reach.GetMin().GetY();
    const double reach = std::sqrt(m_tolerance) * (1 + 1e-9);
    // About one cell per segment, no finer than the on-contour distance.
    const double cell = std::max({std::sqrt(w * h / double(n)), std::max(w, h) / 1024, 4 * reach});
    if (!(cell > 0) || !std::isfinite(cell))
        return;
    SegmentGrid grid;
    grid.x0 = m_reach.GetMin().GetX();
    grid.y0 = m_reach.GetMin().GetY();
    grid.cell = cell;
    grid.nx = std::int64_t(w / cell) + 1;
    grid.ny = std::int64_t(h / cell) + 1;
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
    grid.first.assign(std::size_t(grid.nx * grid.ny) + 1, 0);
    for (std::size_t k = 0; k < n; ++k)
        cellsOf(k, [&](std::size_t c) { ++grid.first[c + 1]; });
    for (std::size_t c = 1; c < grid.first.size(); ++c)
        grid.first[c] += grid.first[c - 1];
    grid.segments.resize(grid.first.back());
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
    if (!(x >= 0 && y >= 0 && x < double(m_grid.nx) && y < double(m_grid.ny)))
        return nullptr;
    const std::size_t c = std::size_t(std::int64_t(y) * m_grid.nx + std::int64_t(x));
    count = m_grid.first[c + 1] - m_grid.first[c];
    return m_grid.segments.data() + m_grid.first[c];
}

PolylineSection::PolylineSection(const cadcam::G2dPolyLine<double>& contour)
    : PolylineSection(contour, IsClosedContour(contour) && additiveutils::IsClockwise(contour))
{
}

PolylineSection::PointIterator PolylineSection::Next(PointIterator it) const
{
    Require(it != m_priorEnd, "it != m_priorEnd");
    ++it;
    return it == m_priorEnd ? m_begin : it;
}

PolylineSection::PointIterator PolylineSection::Prior(PointIterator it) const
{
    if (it == m_begin)
        it = m_priorEnd;
    return --it;
}

bool PolylineSection::Locate(const cadcam::TPoint2d<double>& point, bool, SectionLocation& out)
{
    // A single point has no segment.
    if (m_begin == m_priorEnd)
        return false;
    if (!m_grid.first.empty()) {
        // The scan below takes the first segment near enough, counted from
        // the current one: the same segment is picked among those the
        // point's cell lists.
        const std::size_t n = std::size_t(m_priorEnd - m_begin);
        const std::size_t current = std::size_t(m_current - m_begin);
        std::size_t count = 0;
        const std::uint32_t* segments = CellSegments(point, count);
        std::size_t bestOffset = n;
        for (std::size_t c = 0; c < count; ++c) {
            const std::size_t k = segments[c];
            const std::size_t offset = (k + n - current) % n;
            if (offset >= bestOffset)
                continue;
            const PointIterator it = m_begin + std::ptrdiff_t(k);
            double t = 0;
            cadcam::TPoint2d<double> closest;
            if (cadcam::ProjectOnSegment(point, *it, *Next(it), t, closest) < m_tolerance) {
                bestOffset = offset;
                out = {it, t, point};
            }
        }
        if (bestOffset == n)
            return false;
        m_current = m_begin + std::ptrdiff_t((current + bestOffset) % n);
        return true;
    }
    PointIterator it = m_current;
    do {
        double t = 0;
        cadcam::TPoint2d<double> closest;
        const double d2 = cadcam::ProjectOnSegment(point, *it, *Next(it), t, closest);
        if (d2 < m_tolerance) {
            m_current = it;
            out = {it, t, point};
            return true;
        }
        it = Next(it);
    } while (it != m_current);
    return false;
}

bool PolylineSection::Contains(const cadcam::TPoint2d<double>& point) const
{
    const auto& lo = m_reach.GetMin();
    const auto& hi = m_reach.GetMax();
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

void PolylineSection::Extract(const LocationPair& locations, bool direction, cadcam::G2dPolyLine<double>& out) const
{
    out.Clear();
    const bool swapped = locations.first.segment > locations.second.segment
                         || (locations.first.segment == locations.second.segment
                             && locations.first.parameter > locations.second.parameter);
    const SectionLocation& l1 = swapped ? locations.second : locations.first;
    const SectionLocation& l2 = swapped ? locations.first : locations.second;
    out.AddPoint(l1.point);
    if (direction == m_clockwise) {
        PointIterator s = l1.parameter < 1 ? Next(l1.segment) : Next(Next(l1.segment));
        const PointIterator e = l2.parameter > 0 ? Next(l2.segment) : l2.segment;
        for (; s != e; s = Next(s))
            out.AddPoint(*s);
    } else {
        PointIterator r = l1.parameter > 0 ? l1.segment : Prior(l1.segment);
        const PointIterator e = l2.parameter < 1 ? l2.segment : Next(l2.segment);
        for (; r != e; r = Prior(r))
            out.AddPoint(*r);
    }
    out.AddPoint(l2.point);
    if (swapped) {
        cadcam::G2dPolyLine<double> reversed;
        for (auto it = out.GetPoints().rbegin(); it != out.GetPoints().rend(); ++it)
            reversed.AppendPoint(*it);
        out = std::move(reversed);
    }
}

bool PolylineSection::LocatePair(const cadcam::TPoint2d<double>& from, const cadcam::TPoint2d<double>& to,
                                 bool direction, LocationPair& out)
{
    return Locate(from, direction, out.first) && Locate(to, direction, out.second);
}

bool PolylineSection::Connect(const cadcam::TPoint2d<double>& from, const cadcam::TPoint2d<double>& to,
                              cadcam::G2dPolyLine<double>& path, bool& clockwise, double& length)
{
    LocationPair p1, p0;
    const bool f1 = LocatePair(from, to, true, p1);
    const bool f0 = LocatePair(from, to, false, p0);
    if (f1 && f0) {
        cadcam::G2dPolyLine<double> c1, c0;
        Extract(p1, true, c1);
        Extract(p0, false, c0);
        const double l1 = c1.GetLength();
        const double l0 = c0.GetLength();
        clockwise = l0 > l1;
        length = clockwise ? l1 : l0;
        path = std::move(clockwise ? c1 : c0);
        return true;
    }
    if (!f1 && !f0)
        return false;
    Extract(f1 ? p1 : p0, f1, path);
    length = path.GetLength();
    clockwise = f1;
    return true;
}

bool PolylineSection::Connect(const cadcam::TPoint2d<double>& from, const cadcam::TPoint2d<double>& to,
                              cadcam::G2dPolyLine<double>& path, double& length)
{
    bool clockwise = false;
    return Connect(from, to, path, clockwise, length);
}

} // namespace additive
