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
