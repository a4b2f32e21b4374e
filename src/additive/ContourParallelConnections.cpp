#include "additive/ContourParallelConnections.h"

#include "additive/Require.h"
#include "cadcam/SegmentProjection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace additive {

namespace {

double ConnectionSquaredDistanceToSegment(const cadcam::TPoint2d<double>& p, const cadcam::TPoint2d<double>& a,
                                const cadcam::TPoint2d<double>& b)
{
    double t = 0;
    cadcam::TPoint2d<double> foot;
    return cadcam::ProjectOnSegment(p, a, b, t, foot);
}

const cadcam::TPoint2d<double>& EntryEnd(const Segment2d& s, int end) { return end == 0 ? s.start : s.end; }
const cadcam::TPoint2d<double>& ExitEnd(const Segment2d& s, int end) { return end == 0 ? s.end : s.start; }

} // namespace

void ParallelInfillContourParallelConnections::Lay(const cadcam::TPoint2d<double>& point)
{
    const std::size_t cell = std::size_t(Row(point.GetY()) * m_grid.nx + Column(point.GetX()));
    m_grid.points.push_back({point, m_grid.head[cell]});
    m_grid.head[cell] = std::int32_t(m_grid.points.size() - 1);
}

void ParallelInfillContourParallelConnections::Append(cadcam::G2dPolyLine<double>& chain,
                                                      const cadcam::TPoint2d<double>& point)
{
    const std::size_t before = chain.GetPointCount();
    const cadcam::TPoint2d<double> last = chain.GetEndPoint();
    chain.AddPoint(point);
    if (chain.GetPointCount() > before)
        Lay(last);
}

void ParallelInfillContourParallelConnections::StartChain(const Segments& segments, const Choice& choice)
{
    if (!m_polylines.empty())
        Lay(m_polylines.back().GetEndPoint());
    const Segment2d& s = segments[choice.index];
    cadcam::G2dPolyLine<double> chain;
    chain.AddPoint(EntryEnd(s, choice.end));
    chain.AddPoint(ExitEnd(s, choice.end));
    // A point segment makes a one-point chain; its point is already laid
    // when the next one is appended.
    if (chain.GetPointCount() == 2)
        Lay(chain[0]);
    m_polylines.push_back(std::move(chain));
    m_currentPoint = ExitEnd(s, choice.end);
    m_used[choice.index] = true;
}

void ParallelInfillContourParallelConnections::Connect(const Polylines& region, Segments& segments,
                                                       const cadcam::TPoint2d<double>& start, Polylines& out)
{
    m_tolerance = 1e-12;
    m_currentPoint = start;
    m_used.assign(segments.size(), false);
    m_polylines.clear();
    m_sections.clear();
    for (const auto& polyline : region)
        m_sections.emplace_back(polyline);

    for (Segment2d& s : segments)
        if (s.start.GetX() > s.end.GetX())
            std::swap(s.start, s.end);
    std::stable_sort(segments.begin(), segments.end(), [&](const Segment2d& a, const Segment2d& b) {
        if (std::fabs(a.start.GetY() - b.start.GetY()) <= m_tolerance)
            return a.start.GetX() < b.start.GetX();
        return a.start.GetY() < b.start.GetY();
    });

    // Cells of a sixteenth of the region's size: the laid points are few
    // against the cells a finer grid makes a path's steps visit.
    const auto box = clipperhelper::BoundingBox(region);
    m_cellSize = box.IsInitialized() ? std::max({box.GetSizeX(), box.GetSizeY(), 1e-3}) / 16 : 1.0;
    m_perCell = 1 / m_cellSize;
    // Laid points lie in the region; any outside it go to the border cells,
    // which the clearance check searches to the segment's ends.
    m_grid.i0 = box.IsInitialized() ? CellOf(box.GetMin().GetX()) : 0;
    m_grid.j0 = box.IsInitialized() ? CellOf(box.GetMin().GetY()) : 0;
    m_grid.nx = box.IsInitialized() ? CellOf(box.GetMax().GetX()) - m_grid.i0 + 1 : 1;
    m_grid.ny = box.IsInitialized() ? CellOf(box.GetMax().GetY()) - m_grid.j0 + 1 : 1;
    m_grid.head.assign(std::size_t(m_grid.nx * m_grid.ny), -1);
    m_grid.points.clear();

    for (Choice choice = ChooseNearest(segments); choice.index < segments.size(); choice = ChooseNearest(segments)) {
        StartChain(segments, choice);
        cadcam::G2dPolyLine<double> connection;
        while (FindConnection(segments, choice, connection)) {
            cadcam::G2dPolyLine<double>& chain = m_polylines.back();
            const auto& points = connection.GetPoints();
            for (std::size_t k = 1; k + 1 < points.size(); ++k)
                Append(chain, points[k]);
            const Segment2d& s = segments[choice.index];
            Append(chain, EntryEnd(s, choice.end));
            Append(chain, ExitEnd(s, choice.end));
            m_currentPoint = ExitEnd(s, choice.end);
            m_used[choice.index] = true;
        }
    }
    out = std::move(m_polylines);
    m_polylines.clear();
    m_used.clear();
    m_sections.clear();
    m_grid.head.clear();
    m_grid.points.clear();
}

ParallelInfillContourParallelConnections::Choice
ParallelInfillContourParallelConnections::ChooseNearest(const Segments& segments) const
{
    Choice best{segments.size(), 0};
    double bestDistance = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (m_used[i])
            continue;
        const double d = ConnectionSquaredDistanceToSegment(m_currentPoint, segments[i].start, segments[i].end);
        if (d < bestDistance) {
            bestDistance = d;
            best.index = i;
        }
    }
    if (best.index < segments.size()) {
        const Segment2d& s = segments[best.index];
        best.end = (s.end - m_currentPoint).Length2() > (s.start - m_currentPoint).Length2() ? 0 : 1;
    }
    return best;
}

bool ParallelInfillContourParallelConnections::FindConnection(const Segments& segments, Choice& choice,
                                                              cadcam::G2dPolyLine<double>& connection)
{
    Require(!m_polylines.empty() && !m_polylines.back().IsEmpty(), "!m_polylines.back().IsEmpty()");
    const cadcam::TPoint2d<double> e = m_polylines.back().GetEndPoint();
    // The nearest clear candidate wins, the first of equal ones; a candidate
    // is also skipped when its straight distance exceeds the best length so
    // far, and the contour search must see the same candidates in the same
    // order. So the shorter candidates stay open, latest last, and their
    // clearance is checked only when a decision depends on it: the latest
    // clear one is the best so far, and the older ones can no longer win.
    double settled = std::numeric_limits<double>::max();
    Candidate best{nullptr, {}, choice, settled};
    m_open.clear();
    const auto settleLatest = [&] {
        const Candidate latest = m_open.back();
        m_open.pop_back();
        latest.section->Points(latest.way, m_points);
        if (IsClear(m_points)) {
            best = latest;
            settled = latest.length;
            m_open.clear();
        }
    };
    const auto shortest = [&] { return m_open.empty() ? settled : m_open.back().length; };
    // Only the contours through the chain's end can connect it; a way along
    // one is never shorter than the straight distance (the margin covers the
    // rounding of the lengths).
    std::vector<PolylineSection*> through;
    for (PolylineSection& section : m_sections)
        if (section.Contains(e))
            through.push_back(&section);
    if (through.empty())
        return false;
    PolylineSection::Way way;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (m_used[i])
            continue;
        for (PolylineSection* sectionPtr : through) {
            PolylineSection& section = *sectionPtr;
            for (int end = 0; end < 2; ++end) {
                const cadcam::TPoint2d<double>& target = EntryEnd(segments[i], end);
                const double straight = (target - e).GetLength();
                while (!m_open.empty() && straight > shortest() * (1 + 1e-9) && !(straight > settled * (1 + 1e-9)))
                    settleLatest();
                if (straight > shortest() * (1 + 1e-9))
                    continue;
                const auto& lo = section.Reach().GetMin();
                const auto& hi = section.Reach().GetMax();
                if (target.GetX() < lo.GetX() || target.GetX() > hi.GetX() || target.GetY() < lo.GetY()
                    || target.GetY() > hi.GetY())
                    continue;
                double length = 0;
                if (!section.Find(e, target, settled, way, length))
                    continue;
                while (!m_open.empty() && !(length < shortest()) && length < settled)
                    settleLatest();
                if (length < shortest())
                    m_open.push_back({&section, way, {i, end}, length});
            }
        }
    }
    while (!m_open.empty())
        settleLatest();
    if (!best.section)
        return false;
    choice = best.choice;
    best.section->Extract(best.way.locations, best.way.clockwise, connection);
    return true;
}

bool ParallelInfillContourParallelConnections::IsClear(const std::vector<cadcam::TPoint2d<double>>& points) const
{
    if (m_polylines.empty() || m_grid.points.empty())
        return true;
    // Only laid points within the tolerance of a step count.
    const double reach = std::sqrt(m_tolerance) * 2;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const auto& a = points[k];
        const auto& b = points[k + 1];
        const double minX = std::min(a.GetX(), b.GetX()), maxX = std::max(a.GetX(), b.GetX());
        const double minY = std::min(a.GetY(), b.GetY()), maxY = std::max(a.GetY(), b.GetY());
        const std::int64_t i0 = Column(minX - reach), i1 = Column(maxX + reach);
        const std::int64_t j0 = Row(minY - reach), j1 = Row(maxY + reach);
        const double dx = b.GetX() - a.GetX();
        for (std::int64_t i = i0; i <= i1; ++i) {
            std::int64_t jLow = j0, jHigh = j1;
            if (i0 < i1 && dx != 0) {
                // The rows the step crosses within this column, widened by
                // twice the reach; the border columns reach to the step's ends.
                const double left = i == 0 ? minX : double(m_grid.i0 + i) * m_cellSize - 2 * reach;
                const double right = i == m_grid.nx - 1 ? maxX : double(m_grid.i0 + i + 1) * m_cellSize + 2 * reach;
                const double tl = std::clamp((left - a.GetX()) / dx, 0.0, 1.0);
                const double tr = std::clamp((right - a.GetX()) / dx, 0.0, 1.0);
                const double yl = a.GetY() + tl * (b.GetY() - a.GetY());
                const double yr = a.GetY() + tr * (b.GetY() - a.GetY());
                jLow = std::max(j0, Row(std::min(yl, yr) - 2 * reach));
                jHigh = std::min(j1, Row(std::max(yl, yr) + 2 * reach));
            }
            for (std::int64_t j = jLow; j <= jHigh; ++j)
                for (std::int32_t at = m_grid.head[std::size_t(j * m_grid.nx + i)]; at >= 0;
                     at = m_grid.points[std::size_t(at)].next)
                    if (ConnectionSquaredDistanceToSegment(m_grid.points[std::size_t(at)].point, a, b) <= m_tolerance)
                        return false;
        }
    }
    return true;
}

} // namespace additive
