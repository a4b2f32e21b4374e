#include "cadcam/PolyLineIntersection.h"

#include "cadcam/GeometryUtils.h"
#include "cadcam/IsIntersect.h"
#include "cadcam/ScaleCalculator.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>

namespace cadcam {

namespace {

using Point = TPoint2d<double>;
using Line = G2dLine<double>;
using PolyLines = std::vector<G2dPolyLine<double>>;

// Sets larger than this go through the sweep.
constexpr std::size_t pairwiseLimit = 54;

std::vector<Line> CollectSegments(const G2dPolyLine<double>& polyline)
{
    std::vector<Line> segments;
    segments.reserve(polyline.GetSegmentCount());
    for (std::size_t i = 0; i + 1 < polyline.GetPointCount(); ++i)
        segments.emplace_back(polyline[i], polyline[i + 1]);
    return segments;
}

std::size_t CountSegments(const PolyLines& polylines)
{
    std::size_t count = 0;
    for (const auto& polyline : polylines)
        count += polyline.GetSegmentCount();
    return count;
}

void CheckLengthRatio(const PolyLines& polylines)
{
    if (CountSegments(polylines) <= 1)
        return;
    double smallest = 1e308, largest = -1e308;
    for (const auto& polyline : polylines)
        for (std::size_t i = 0; i + 1 < polyline.GetPointCount(); ++i) {
            const double length = (polyline[i + 1] - polyline[i]).GetLength();
            smallest = std::min(smallest, length);
            largest = std::max(largest, length);
        }
    if (smallest == 0 || largest / smallest > 1e12)
        throw std::logic_error("There are too big and too small geometries together.");
}

// Every segment of every polyline is a line, so the sweep may run; the
// visitor's count says so.
bool AllSegmentsAreLines(const PolyLines& polylines)
{
    G2dContourCheckGeometriesTypeVisitor checkGeometriesTypeVisitor;
    for (const auto& polyline : polylines)
        for (auto s = polyline.SegmentsBegin(), e = polyline.SegmentsEnd(); s != e; ++s)
            s->Accept(checkGeometriesTypeVisitor);
    if (!checkGeometriesTypeVisitor.AreAllArcsOrLines())
        throw std::logic_error("Only Arc and Line geometries are supported.");
    return checkGeometriesTypeVisitor.AreAllLines();
}

bool HasSelfContact(const G2dPolyLine<double>& polyline)
{
    const std::vector<Line> s = CollectSegments(polyline);
    const std::size_t n = s.size();
    const bool closed = polyline.IsClosed();
    if (closed && TouchesInInterior(s[n - 1], s[0]))
        return true;
    for (std::size_t i = 1; i < n; ++i)
        if (TouchesInInterior(s[i - 1], s[i]))
            return true;
    for (std::size_t j = 0; j < n; ++j) {
        // The first and last segments of a closed polyline are neighbours.
        const std::size_t limit = j == 0 && closed ? n - 1 : n;
        for (std::size_t k = j + 2; k < limit; ++k)
            if (IsIntersect::SegmentsIntersect(s[j], s[k]))
                return true;
    }
    return false;
}

// A segment of the sweep; bornTime orders segments of equal height, -1 for
// the probes that look up a position.
struct SweepEntry
{
    Line segment;
    long bornTime = 0;
    std::size_t polyline = 0;
};

// Height of a segment at the x of the current event point; a vertical
// segment is at the event's own height. The ends give their own y exactly.
double HeightAt(const Line& segment, const Point& event)
{
    const Point &a = segment.GetStartPoint(), &b = segment.GetEndPoint();
    if (a.GetX() == b.GetX())
        return event.GetY();
    if (event.GetX() == a.GetX())
        return a.GetY();
    if (event.GetX() == b.GetX())
        return b.GetY();
    return a.GetY() + (event.GetX() - a.GetX()) * (b.GetY() - a.GetY()) / (b.GetX() - a.GetX());
}

// Higher segments first; on equal height the earlier born.
class SweepOrder
{
public:
    explicit SweepOrder(const Point* selfIntersectionEventPoint_) : event(selfIntersectionEventPoint_) {}

    bool operator()(const SweepEntry& a, const SweepEntry& b) const
    {
        const double ya = HeightAt(a.segment, *event), yb = HeightAt(b.segment, *event);
        if (ya != yb)
            return ya > yb;
        return a.bornTime < b.bornTime;
    }

private:
    const Point* event;
};

// Smaller x first; on equal x larger y first.
struct EventOrder
{
    bool operator()(const Point& a, const Point& b) const
    {
        if (a.GetX() != b.GetX())
            return a.GetX() < b.GetX();
        return a.GetY() > b.GetY();
    }
};

bool ContainsPoint(const Line& segment, const Point& c)
{
    const Point &a = segment.GetStartPoint(), &b = segment.GetEndPoint();
    return Cross(b - a, c - a) == 0 && std::min(a.GetX(), b.GetX()) <= c.GetX()
           && c.GetX() <= std::max(a.GetX(), b.GetX()) && std::min(a.GetY(), b.GetY()) <= c.GetY()
           && c.GetY() <= std::max(a.GetY(), b.GetY());
}

SweepEntry Probe(const Point& c, double dy)
{
    return {Line(Point(c.GetX() - 1, c.GetY() + dy), Point(c.GetX() + 1, c.GetY() + dy)), -1, 0};
}

} // namespace

bool TouchesInInterior(const Line& a, const Line& b)
{
    const double lengthA = a.GetLength(), lengthB = b.GetLength();
    if (lengthA == 0 || lengthB == 0)
        return false;
    const double tol = 1e-12 * std::max(ScaleCalculator::GetScale(a), ScaleCalculator::GetScale(b));
    IsIntersect::Intersections records;
    if (!IsIntersect::HasIntersection(a, b, records))
        return false;
    // Collinear segments that cover each other end to end give four.
    if (records.size() >= 4)
        return true;
    const double marginA = tol / lengthA, marginB = tol / lengthB;
    for (const auto& record : records) {
        if (marginA < record.firstParameter && record.firstParameter < 1 - marginA)
            return true;
        if (marginB < record.secondParameter && record.secondParameter < 1 - marginB)
            return true;
    }
    return false;
}

bool HasIntersectionsPairwise(const PolyLines& polylines)
{
    for (const auto& polyline : polylines)
        if (polyline.GetSegmentCount() > 1 && HasSelfContact(polyline))
            return true;
    for (std::size_t i = 0; i < polylines.size(); ++i)
        for (std::size_t j = i + 1; j < polylines.size(); ++j)
            if (IsIntersect::PolyLinesIntersect(polylines[i], polylines[j]))
                return true;
    return false;
}

bool HasIntersectionsBySweep(const PolyLines& polylines)
{
    using EventQueue = std::map<Point, std::vector<SweepEntry>, EventOrder>;
    EventQueue eventQueueWithStartingSegments;
    const Line* previous = nullptr;
    std::vector<SweepEntry> segments;
    segments.reserve(CountSegments(polylines));
    for (std::size_t p = 0; p < polylines.size(); ++p)
        for (std::size_t i = 0; i + 1 < polylines[p].GetPointCount(); ++i) {
            Point a = polylines[p][i], b = polylines[p][i + 1];
            // Left to right; vertical segments downwards.
            if (a.GetX() > b.GetX() || (a.GetX() == b.GetX() && b.GetY() > a.GetY()))
                std::swap(a, b);
            segments.push_back({Line(a, b), 0, p});
        }
    for (const SweepEntry& entry : segments) {
        const Line& s = entry.segment;
        if (previous && previous->GetStartPoint() == s.GetStartPoint() && previous->GetEndPoint() == s.GetEndPoint())
            return true;
        previous = &s;
        eventQueueWithStartingSegments[s.GetStartPoint()].push_back(entry);
        eventQueueWithStartingSegments[s.GetEndPoint()];
    }

    Point selfIntersectionEventPoint;
    std::set<SweepEntry, SweepOrder> sweepSegments{SweepOrder(&selfIntersectionEventPoint)};
    long bornTime = 0;
    while (!eventQueueWithStartingSegments.empty()) {
        auto first = eventQueueWithStartingSegments.begin();
        const Point c = first->first;
        std::vector<SweepEntry> startP = std::move(first->second);
        eventQueueWithStartingSegments.erase(first);
        selfIntersectionEventPoint = c;

        // The segments through c: one that passes through ends the test, the
        // ones that end here leave the sweep.
        std::vector<std::set<SweepEntry, SweepOrder>::iterator> endP;
        for (auto it = sweepSegments.lower_bound(Probe(c, 1e-12));
             it != sweepSegments.end() && ContainsPoint(it->segment, c); ++it) {
            if ((c - it->segment.GetEndPoint()).Length2() > 1e-32)
                return true;
            endP.push_back(it);
        }
        if (startP.size() + endP.size() > 2)
            return true;
        // Two ends of different polylines meet here.
        std::vector<std::size_t> owners;
        for (const auto& s : startP)
            owners.push_back(s.polyline);
        for (const auto& it : endP)
            owners.push_back(it->polyline);
        if (owners.size() == 2 && owners[0] != owners[1])
            return true;
        for (const auto& it : endP)
            sweepSegments.erase(it);

        if (startP.empty()) {
            const auto below = sweepSegments.lower_bound(Probe(c, 0));
            if (below != sweepSegments.end() && below != sweepSegments.begin()
                && TouchesInInterior(std::prev(below)->segment, below->segment))
                return true;
            continue;
        }
        if (startP.size() == 2) {
            const Line &u = startP[0].segment, &v = startP[1].segment;
            if (Cross(u.GetEndPoint() - u.GetStartPoint(), v.GetEndPoint() - v.GetStartPoint()) > 0)
                std::swap(startP[0], startP[1]);
        }
        startP[0].bornTime = ++bornTime;
        auto inserted = sweepSegments.insert(startP[0]).first;
        if (inserted != sweepSegments.begin() && TouchesInInterior(std::prev(inserted)->segment, inserted->segment))
            return true;
        if (startP.size() == 2) {
            startP[1].bornTime = ++bornTime;
            inserted = sweepSegments.insert(startP[1]).first;
        }
        const auto next = std::next(inserted);
        if (next != sweepSegments.end() && TouchesInInterior(inserted->segment, next->segment))
            return true;
    }
    return false;
}

bool HasIntersections(const PolyLines& polylines)
{
    CheckLengthRatio(polylines);
    const bool onlyLines = AllSegmentsAreLines(polylines);
    if (CountSegments(polylines) > pairwiseLimit && onlyLines)
        return HasIntersectionsBySweep(polylines);
    return HasIntersectionsPairwise(polylines);
}

bool HasSelfIntersections(const G2dPolyLine<double>& polyline)
{
    if (polyline.GetSegmentCount() < 2)
        return false;
    return HasIntersections({polyline});
}

bool HasIntersectionsOrFolds(const PolyLines& polylines)
{
    for (const auto& polyline : polylines)
        if (polyline.GetPointCount() == 3 && polyline.IsClosed())
            return true;
    return HasIntersections(polylines);
}

} // namespace cadcam
