#include "cadcam/PolyLineIntersection.h"

#include "cadcam/GeometryUtils.h"
#include "cadcam/IsIntersect.h"
#include "cadcam/ScaleCalculator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>

namespace cadcam {

namespace {

using IntersectionLine = G2dLine<double>;
using IntersectionPolyLines = std::vector<G2dPolyLine<double>>;

// Sets larger than this go through the sweep.
constexpr std::size_t pairwiseLimit = 54;

std::vector<IntersectionLine> CollectSegments(const G2dPolyLine<double>& polyline)
{
    std::vector<IntersectionLine> segments;
    segments.reserve(polyline.GetSegmentCount());
    for (std::size_t i = 0; i + 1 < polyline.GetPointCount(); ++i)
        segments.emplace_back(polyline[i], polyline[i + 1]);
    return segments;
}

std::size_t CountSegments(const IntersectionPolyLines& polylines)
{
    std::size_t count = 0;
    for (const auto& polyline : polylines)
        count += polyline.GetSegmentCount();
    return count;
}

void CheckLengthRatio(const IntersectionPolyLines& polylines)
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

// The sweep handles lines only; the kind walk refuses any element kind the
// checks below cannot handle.
bool AllSegmentsAreLines(const IntersectionPolyLines& polylines)
{
    G2dContourCheckGeometriesTypeVisitor checkGeometriesTypeVisitor;
    for (const G2dPolyLine<double>& polyline : polylines)
        for (auto s = polyline.SegmentsBegin(), e = polyline.SegmentsEnd(); s != e; ++s)
            (*s).Accept(checkGeometriesTypeVisitor);
    if (!checkGeometriesTypeVisitor.AreAllArcsOrLines())
        throw std::logic_error("Only Arc and Line geometries are supported.");
    return checkGeometriesTypeVisitor.AreAllLines();
}

bool HasSelfContact(const G2dPolyLine<double>& polyline)
{
    const std::vector<IntersectionLine> s = CollectSegments(polyline);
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
    Point2d start;
    Point2d end;
    long bornTime = 0;
    std::size_t polyline = 0;
    // Of a segment that is not vertical: its slope, for comparing heights
    // far apart without a division.
    double slope = 0;
};

// Height of a segment at the x of the current event point; a vertical
// segment is at the event's own height. The ends give their own y exactly.
double HeightAt(const SweepEntry& segment, const Point2d& event)
{
    const Point2d &a = segment.start, &b = segment.end;
    if (a.GetX() == b.GetX())
        return event.GetY();
    if (event.GetX() == a.GetX())
        return a.GetY();
    if (event.GetX() == b.GetX())
        return b.GetY();
    return a.GetY() + (event.GetX() - a.GetX()) * (b.GetY() - a.GetY()) / (b.GetX() - a.GetX());
}

// The sign of the segment's height at the event's x, as HeightAt gives it,
// minus y. Heights far apart are told by the slope; near ones, where
// rounding could decide, by HeightAt itself.
int CompareHeight(const SweepEntry& segment, const Point2d& event, double y)
{
    const Point2d &a = segment.start, &b = segment.end;
    if (a.GetX() != b.GetX() && event.GetX() != a.GetX() && event.GetX() != b.GetX()) {
        const double term = (event.GetX() - a.GetX()) * segment.slope;
        const double height = a.GetY() + term;
        const double margin = 1e-9 * (std::abs(term) + std::abs(a.GetY()) + std::abs(y));
        if (height > y + margin)
            return 1;
        if (height < y - margin)
            return -1;
    }
    const double height = HeightAt(segment, event);
    return height > y ? 1 : height < y ? -1 : height == y ? 0 : 2;
}

// Higher segments first; on equal height the earlier born.
class SweepOrder
{
public:
    explicit SweepOrder(const Point2d* selfIntersectionEventPoint_) : event(selfIntersectionEventPoint_) {}

    bool operator()(const SweepEntry& a, const SweepEntry& b) const
    {
        const double ya = HeightAt(a, *event), yb = HeightAt(b, *event);
        if (ya != yb)
            return ya > yb;
        return a.bornTime < b.bornTime;
    }

private:
    const Point2d* event;
};

// Smaller x first; on equal x larger y first.
struct EventOrder
{
    bool operator()(const Point2d& a, const Point2d& b) const
    {
        if (a.GetX() != b.GetX())
            return a.GetX() < b.GetX();
        return a.GetY() > b.GetY();
    }
};

bool ContainsPoint(const SweepEntry& segment, const Point2d& c)
{
    const Point2d &a = segment.start, &b = segment.end;
    return Cross(b - a, c - a) == 0 && std::min(a.GetX(), b.GetX()) <= c.GetX()
           && c.GetX() <= std::max(a.GetX(), b.GetX()) && std::min(a.GetY(), b.GetY()) <= c.GetY()
           && c.GetY() <= std::max(a.GetY(), b.GetY());
}

SweepEntry Probe(const Point2d& c, double dy)
{
    return {Point2d(c.GetX() - 1, c.GetY() + dy), Point2d(c.GetX() + 1, c.GetY() + dy), -1, 0};
}

// Segments whose boxes are apart cannot touch; most neighbours are.
bool Touches(const SweepEntry& a, const SweepEntry& b)
{
    return IsIntersect::SegmentBoxesOverlap(a.start, a.end, b.start, b.end)
           && TouchesInInterior(IntersectionLine(a.start, a.end), IntersectionLine(b.start, b.end));
}

} // namespace

bool TouchesInInterior(const IntersectionLine& a, const IntersectionLine& b)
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

bool HasIntersectionsPairwise(const IntersectionPolyLines& polylines)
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

bool HasIntersectionsBySweep(const IntersectionPolyLines& polylines)
{
    constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
    const std::size_t segmentCount = CountSegments(polylines);
    if (segmentCount >= none || polylines.size() >= none)
        throw std::length_error("too many segments");
    // Left to right; vertical segments downwards.
    // Whether segment i of polyline p runs against its polyline once
    // oriented.
    const auto reversedAt = [&polylines](std::size_t p, std::size_t i) {
        const Point2d &a = polylines[p][i], &b = polylines[p][i + 1];
        return a.GetX() > b.GetX() || (a.GetX() == b.GetX() && b.GetY() > a.GetY());
    };
    const auto oriented = [&polylines](std::size_t p, std::size_t i, bool reversed) {
        const Point2d &a = polylines[p][i], &b = polylines[p][i + 1];
        return reversed ? SweepEntry{b, a, 0, p} : SweepEntry{a, b, 0, p};
    };
    {
        SweepEntry previous{};
        std::size_t seen = 0;
        for (std::size_t p = 0; p < polylines.size(); ++p)
            for (std::size_t i = 0; i + 1 < polylines[p].GetPointCount(); ++i, ++seen) {
                const SweepEntry segment = oriented(p, i, reversedAt(p, i));
                if (seen > 0 && previous.start == segment.start && previous.end == segment.end)
                    return true;
                previous = segment;
            }
    }

    // The event queue: every polyline point, in sweep order; equal points
    // follow each other. A polyline's points come in runs that are already
    // ordered one way or the other, so the queue merges the runs as it goes
    // instead of sorting the points.
    struct Run
    {
        const Point2d* at;
        const Point2d* last;
        std::uint32_t polyline;
        std::int32_t step;
    };
    const auto pointOf = [](const Run& run) -> const Point2d& { return *run.at; };
    std::vector<Run> queue;
    for (std::size_t p = 0; p < polylines.size(); ++p) {
        const auto& polyline = polylines[p];
        const std::size_t n = polyline.GetPointCount();
        if (n < 2)
            continue;
        const Point2d* const points = &polyline[0];
        const EventOrder precedes;
        for (std::size_t i = 0, j; i < n; i = j) {
            j = i + 1;
            const bool backwards = j < n && precedes(points[j], points[i]);
            if (backwards)
                while (j < n && precedes(points[j], points[j - 1]))
                    ++j;
            else
                while (j < n && !precedes(points[j], points[j - 1]))
                    ++j;
            queue.push_back(backwards ? Run{points + j - 1, points + i, std::uint32_t(p), -1}
                                      : Run{points + i, points + j - 1, std::uint32_t(p), 1});
        }
    }
    // A binary heap of the runs by their next points.
    const auto later = [&pointOf](const Run& a, const Run& b) { return EventOrder()(pointOf(b), pointOf(a)); };
    std::make_heap(queue.begin(), queue.end(), later);
    const auto siftDown = [&queue, &pointOf]() {
        const std::size_t n = queue.size();
        const EventOrder precedes;
        std::size_t i = 0;
        const Run moving = queue[0];
        const Point2d& point = pointOf(moving);
        while (true) {
            std::size_t child = 2 * i + 1;
            if (child >= n)
                break;
            if (child + 1 < n && precedes(pointOf(queue[child + 1]), pointOf(queue[child])))
                ++child;
            if (!precedes(pointOf(queue[child]), point))
                break;
            queue[i] = queue[child];
            i = child;
        }
        queue[i] = moving;
    };
    // Takes the next point of the queue.
    const auto pop = [&queue, &siftDown, &polylines](std::uint32_t& polyline, std::uint32_t& vertex) {
        Run& top = queue.front();
        polyline = top.polyline;
        vertex = std::uint32_t(top.at - &polylines[polyline][0]);
        if (top.at == top.last) {
            top = queue.back();
            queue.pop_back();
        } else {
            top.at += top.step;
        }
        if (!queue.empty())
            siftDown();
    };

    Point2d selfIntersectionEventPoint;
    // The sweep status in sweep order, as slots of the entries; the slots
    // of segments that left are used again, so only the segments that the
    // sweep line crosses at once take room.
    std::vector<SweepEntry> entries;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> sweepSegments;
    // Whether an entry sorts before a segment of height y at the event.
    const auto sortsBefore = [&](std::uint32_t slot, const SweepEntry& segment, double y) {
        const int side = CompareHeight(entries[slot], selfIntersectionEventPoint, y);
        // Unordered heights (2) are unequal and not above.
        return side == 0 ? entries[slot].bornTime < segment.bornTime : side == 1;
    };
    // The first entry from the given one on that does not sort before the
    // segment, its height taken once; mostly it is the given one.
    const auto lowerBound = [&](const SweepEntry& segment, std::vector<std::uint32_t>::iterator from) {
        const double y = HeightAt(segment, selfIntersectionEventPoint);
        const auto before = [&](std::uint32_t slot) { return sortsBefore(slot, segment, y); };
        if (from == sweepSegments.end() || !before(*from))
            return from;
        return std::partition_point(from + 1, sweepSegments.end(), before);
    };
    // The first entry that does not sort before the probe: the probe sorts
    // before every entry of its own height.
    const auto firstNotAbove = [&](const SweepEntry& probe) {
        const double y = HeightAt(probe, selfIntersectionEventPoint);
        return std::partition_point(sweepSegments.begin(), sweepSegments.end(), [&](std::uint32_t slot) {
            return CompareHeight(entries[slot], selfIntersectionEventPoint, y) == 1;
        });
    };
    // An entry that sorts neither before nor after the new one stays and
    // stands for it.
    const auto insert = [&](const SweepEntry& segment, std::vector<std::uint32_t>::iterator from) {
        const auto at = lowerBound(segment, from);
        if (at != sweepSegments.end() && !SweepOrder(&selfIntersectionEventPoint)(segment, entries[*at]))
            return at;
        std::uint32_t slot;
        if (freeSlots.empty()) {
            slot = std::uint32_t(entries.size());
            entries.push_back(segment);
        } else {
            slot = freeSlots.back();
            freeSlots.pop_back();
            entries[slot] = segment;
        }
        return sweepSegments.insert(at, slot);
    };
    long bornTime = 0;
    // The segments that start at the event point, with their places in the
    // input: they keep the input's order.
    std::vector<std::pair<std::uint64_t, SweepEntry>> startP;
    while (!queue.empty()) {
        const Point2d c = pointOf(queue.front());
        startP.clear();
        while (!queue.empty() && pointOf(queue.front()) == c) {
            std::uint32_t polyline, vertex;
            pop(polyline, vertex);
            const std::size_t p = polyline, i = vertex;
            if (i > 0 && reversedAt(p, i - 1))
                startP.emplace_back((std::uint64_t(p) << 32) + (i - 1), oriented(p, i - 1, true));
            if (i + 1 < polylines[p].GetPointCount() && !reversedAt(p, i))
                startP.emplace_back((std::uint64_t(p) << 32) + i, oriented(p, i, false));
        }
        if (startP.size() > 1)
            std::sort(startP.begin(), startP.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [place, segment] : startP)
            if (segment.start.GetX() != segment.end.GetX())
                segment.slope = (segment.end.GetY() - segment.start.GetY()) / (segment.end.GetX() - segment.start.GetX());
        selfIntersectionEventPoint = c;

        // The segments through c: one that passes through ends the test, the
        // ones that end here leave the sweep.
        const auto from = firstNotAbove(Probe(c, 1e-12));
        auto to = from;
        for (; to != sweepSegments.end() && ContainsPoint(entries[*to], c); ++to)
            if ((c - entries[*to].end).Length2() > 1e-32)
                return true;
        const std::size_t ending = std::size_t(to - from);
        if (startP.size() + ending > 2)
            return true;
        // Two ends of different polylines meet here.
        if (startP.size() + ending == 2) {
            const std::size_t first = startP.empty() ? entries[*from].polyline : startP[0].second.polyline;
            const std::size_t second = ending == 0 ? startP[1].second.polyline : entries[*(to - 1)].polyline;
            if (first != second)
                return true;
        }
        // Along a polyline one segment ends where the next starts; when the
        // next one goes where the ending one was, it takes its place (and
        // its slot, as it would from the free ones).
        if (ending == 1 && startP.size() == 1) {
            SweepEntry segment = startP[0].second;
            segment.bornTime = bornTime + 1;
            if (to == sweepSegments.end()
                || (!sortsBefore(*to, segment, HeightAt(segment, c))
                    && SweepOrder(&selfIntersectionEventPoint)(segment, entries[*to]))) {
                ++bornTime;
                entries[*from] = segment;
                if (from != sweepSegments.begin() && Touches(entries[*std::prev(from)], entries[*from]))
                    return true;
                if (to != sweepSegments.end() && Touches(entries[*from], entries[*to]))
                    return true;
                continue;
            }
        }
        for (auto it = from; it != to; ++it)
            freeSlots.push_back(*it);
        // Every entry above it sorts before the segments that start at c.
        const std::ptrdiff_t above = from - sweepSegments.begin();
        sweepSegments.erase(from, to);

        if (startP.empty()) {
            const auto below = firstNotAbove(Probe(c, 0));
            if (below != sweepSegments.end() && below != sweepSegments.begin()
                && Touches(entries[*std::prev(below)], entries[*below]))
                return true;
            continue;
        }
        if (startP.size() == 2) {
            const SweepEntry &u = startP[0].second, &v = startP[1].second;
            if (Cross(u.end - u.start, v.end - v.start) > 0)
                std::swap(startP[0], startP[1]);
        }
        startP[0].second.bornTime = ++bornTime;
        auto inserted = insert(startP[0].second, sweepSegments.begin() + above);
        if (inserted != sweepSegments.begin() && Touches(entries[*std::prev(inserted)], entries[*inserted]))
            return true;
        if (startP.size() == 2) {
            startP[1].second.bornTime = ++bornTime;
            inserted = insert(startP[1].second, sweepSegments.begin() + above);
        }
        const auto next = std::next(inserted);
        if (next != sweepSegments.end() && Touches(entries[*inserted], entries[*next]))
            return true;
    }
    return false;
}

bool HasIntersections(const IntersectionPolyLines& polylines)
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

bool HasIntersectionsOrFolds(const IntersectionPolyLines& polylines)
{
    for (const auto& polyline : polylines)
        if (polyline.GetPointCount() == 3 && polyline.IsClosed())
            return true;
    return HasIntersections(polylines);
}

} // namespace cadcam
