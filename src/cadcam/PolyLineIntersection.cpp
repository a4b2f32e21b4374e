#include "cadcam/PolyLineIntersection.h"

#include "cadcam/GeometryUtils.h"
#include "cadcam/IsIntersect.h"
#include "cadcam/ScaleCalculator.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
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
    Point start;
    Point end;
    long bornTime = 0;
    std::size_t polyline = 0;
};

// Height of a segment at the x of the current event point; a vertical
// segment is at the event's own height. The ends give their own y exactly.
double HeightAt(const SweepEntry& segment, const Point& event)
{
    const Point &a = segment.start, &b = segment.end;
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
        const double ya = HeightAt(a, *event), yb = HeightAt(b, *event);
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

bool ContainsPoint(const SweepEntry& segment, const Point& c)
{
    const Point &a = segment.start, &b = segment.end;
    return Cross(b - a, c - a) == 0 && std::min(a.GetX(), b.GetX()) <= c.GetX()
           && c.GetX() <= std::max(a.GetX(), b.GetX()) && std::min(a.GetY(), b.GetY()) <= c.GetY()
           && c.GetY() <= std::max(a.GetY(), b.GetY());
}

SweepEntry Probe(const Point& c, double dy)
{
    return {Point(c.GetX() - 1, c.GetY() + dy), Point(c.GetX() + 1, c.GetY() + dy), -1, 0};
}

// Segments whose boxes are apart cannot touch; most neighbours are.
bool Touches(const SweepEntry& a, const SweepEntry& b)
{
    return IsIntersect::SegmentBoxesOverlap(a.start, a.end, b.start, b.end)
           && TouchesInInterior(Line(a.start, a.end), Line(b.start, b.end));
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
    std::vector<SweepEntry> segments;
    segments.reserve(CountSegments(polylines));
    for (std::size_t p = 0; p < polylines.size(); ++p)
        for (std::size_t i = 0; i + 1 < polylines[p].GetPointCount(); ++i) {
            Point a = polylines[p][i], b = polylines[p][i + 1];
            // Left to right; vertical segments downwards.
            if (a.GetX() > b.GetX() || (a.GetX() == b.GetX() && b.GetY() > a.GetY()))
                std::swap(a, b);
            segments.push_back({a, b, 0, p});
        }
    // The event queue: every end point once, in sweep order, with the
    // segments that start there in input order. A sorted list of end codes
    // (segment * 2, + 1 for the end) serves as well as a map here, since
    // nothing is added while the sweep runs.
    for (std::size_t i = 1; i < segments.size(); ++i)
        if (segments[i - 1].start == segments[i].start && segments[i - 1].end == segments[i].end)
            return true;
    const auto pointOf = [&segments](std::size_t code) -> const Point& {
        const SweepEntry& s = segments[code / 2];
        return code % 2 == 0 ? s.start : s.end;
    };
    std::vector<std::size_t> eventQueueWithStartingSegments(2 * segments.size());
    for (std::size_t code = 0; code < eventQueueWithStartingSegments.size(); ++code)
        eventQueueWithStartingSegments[code] = code;
    std::sort(eventQueueWithStartingSegments.begin(), eventQueueWithStartingSegments.end(),
              [&pointOf](std::size_t a, std::size_t b) {
                  const Point &p = pointOf(a), &q = pointOf(b);
                  if (p == q)
                      return a < b;
                  return EventOrder()(p, q);
              });

    Point selfIntersectionEventPoint;
    std::set<SweepEntry, SweepOrder> sweepSegments{SweepOrder(&selfIntersectionEventPoint)};
    long bornTime = 0;
    std::vector<SweepEntry> startP;
    std::vector<std::set<SweepEntry, SweepOrder>::iterator> endP;
    for (auto event = eventQueueWithStartingSegments.begin(); event != eventQueueWithStartingSegments.end();) {
        const Point c = pointOf(*event);
        startP.clear();
        for (; event != eventQueueWithStartingSegments.end() && pointOf(*event) == c; ++event)
            if (*event % 2 == 0)
                startP.push_back(segments[*event / 2]);
        selfIntersectionEventPoint = c;

        // The segments through c: one that passes through ends the test, the
        // ones that end here leave the sweep.
        endP.clear();
        for (auto it = sweepSegments.lower_bound(Probe(c, 1e-12)); it != sweepSegments.end() && ContainsPoint(*it, c);
             ++it) {
            if ((c - it->end).Length2() > 1e-32)
                return true;
            endP.push_back(it);
        }
        if (startP.size() + endP.size() > 2)
            return true;
        // Two ends of different polylines meet here.
        if (startP.size() + endP.size() == 2) {
            const std::size_t first = startP.empty() ? endP[0]->polyline : startP[0].polyline;
            const std::size_t second = endP.empty() ? startP[1].polyline : endP.back()->polyline;
            if (first != second)
                return true;
        }
        for (const auto& it : endP)
            sweepSegments.erase(it);

        if (startP.empty()) {
            const auto below = sweepSegments.lower_bound(Probe(c, 0));
            if (below != sweepSegments.end() && below != sweepSegments.begin()
                && Touches(*std::prev(below), *below))
                return true;
            continue;
        }
        if (startP.size() == 2) {
            const SweepEntry &u = startP[0], &v = startP[1];
            if (Cross(u.end - u.start, v.end - v.start) > 0)
                std::swap(startP[0], startP[1]);
        }
        startP[0].bornTime = ++bornTime;
        auto inserted = sweepSegments.insert(startP[0]).first;
        if (inserted != sweepSegments.begin() && Touches(*std::prev(inserted), *inserted))
            return true;
        if (startP.size() == 2) {
            startP[1].bornTime = ++bornTime;
            inserted = sweepSegments.insert(startP[1]).first;
        }
        const auto next = std::next(inserted);
        if (next != sweepSegments.end() && Touches(*inserted, *next))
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
