#include "additive/ContourParallelConnections.h"

#include "additive/Require.h"
#include "cadcam/SegmentProjection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace additive {

namespace {

double SquaredDistanceToSegment(const cadcam::TPoint2d<double>& p, const cadcam::TPoint2d<double>& a,
                                const cadcam::TPoint2d<double>& b)
{
    double t = 0;
    cadcam::TPoint2d<double> foot;
    return cadcam::ProjectOnSegment(p, a, b, t, foot);
}

const cadcam::TPoint2d<double>& EntryEnd(const Segment2d& s, int end) { return end == 0 ? s.start : s.end; }
const cadcam::TPoint2d<double>& ExitEnd(const Segment2d& s, int end) { return end == 0 ? s.end : s.start; }

} // namespace

std::int64_t ParallelInfillContourParallelConnections::CellOf(double v) const
{
    return static_cast<std::int64_t>(std::floor(v / m_cellSize));
}

void ParallelInfillContourParallelConnections::Lay(const cadcam::TPoint2d<double>& point)
{
    m_laid[CellKey(CellOf(point.GetX()), CellOf(point.GetY()))].push_back(point);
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
    m_laid.clear();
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

    // Cells of about a hundredth of the region's size keep a cell's points
    // few while a contour step spans few cells.
    const auto box = clipperhelper::BoundingBox(region);
    m_cellSize = box.IsInitialized() ? std::max({box.GetSizeX(), box.GetSizeY(), 1e-3}) / 128 : 1.0;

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
    m_laid.clear();
}

ParallelInfillContourParallelConnections::Choice
ParallelInfillContourParallelConnections::ChooseNearest(const Segments& segments) const
{
    Choice best{segments.size(), 0};
    double bestDistance = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (m_used[i])
            continue;
        const double d = SquaredDistanceToSegment(m_currentPoint, segments[i].start, segments[i].end);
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
    double best = std::numeric_limits<double>::max();
    bool found = false;
    cadcam::G2dPolyLine<double> candidate;
    // Only the contours through the chain's end can connect it; a way along
    // one is never shorter than the straight distance (the margin covers the
    // rounding of the lengths).
    std::vector<PolylineSection*> through;
    for (PolylineSection& section : m_sections)
        if (section.Contains(e))
            through.push_back(&section);
    if (through.empty())
        return false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (m_used[i])
            continue;
        for (PolylineSection* sectionPtr : through) {
            PolylineSection& section = *sectionPtr;
            for (int end = 0; end < 2; ++end) {
                const cadcam::TPoint2d<double>& target = EntryEnd(segments[i], end);
                if ((target - e).GetLength() > best * (1 + 1e-9))
                    continue;
                const auto& lo = section.Reach().GetMin();
                const auto& hi = section.Reach().GetMax();
                if (target.GetX() < lo.GetX() || target.GetX() > hi.GetX() || target.GetY() < lo.GetY()
                    || target.GetY() > hi.GetY())
                    continue;
                double length = 0;
                if (!section.Connect(e, target, candidate, length) || !(length < best) || !IsClear(candidate))
                    continue;
                best = length;
                choice = {i, end};
                connection = candidate;
                found = true;
            }
        }
    }
    return found;
}

bool ParallelInfillContourParallelConnections::IsClear(const cadcam::G2dPolyLine<double>& connection) const
{
    if (m_polylines.empty())
        return true;
    // Only laid points within the tolerance of a step count.
    const double reach = std::sqrt(m_tolerance) * 2;
    const auto& points = connection.GetPoints();
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const auto& a = points[k];
        const auto& b = points[k + 1];
        const std::int64_t i0 = CellOf(std::min(a.GetX(), b.GetX()) - reach);
        const std::int64_t i1 = CellOf(std::max(a.GetX(), b.GetX()) + reach);
        const std::int64_t j0 = CellOf(std::min(a.GetY(), b.GetY()) - reach);
        const std::int64_t j1 = CellOf(std::max(a.GetY(), b.GetY()) + reach);
        for (std::int64_t i = i0; i <= i1; ++i)
            for (std::int64_t j = j0; j <= j1; ++j) {
                const auto cell = m_laid.find(CellKey(i, j));
                if (cell == m_laid.end())
                    continue;
                for (const auto& p : cell->second)
                    if (SquaredDistanceToSegment(p, a, b) <= m_tolerance)
                        return false;
            }
    }
    return true;
}

} // namespace additive
