/*
 * Merges boundary loops by cutting away the stretches that other segments cover and joining what
 * remains. Loops become segments in a point octree, where exact duplicates cancel; the survivors
 * go into a segment octree that lists each one's neighbours. A first pass over these lists marks
 * segments with multiple overlap, and only then does a second pass cut, because the cutting rule
 * depends on the marks of both partners. Each segment holds its uncut parts as intervals of arc
 * length from its start. The remaining pieces are split into chains, joined by nearest ends,
 * cleaned and closed.
 */
#include "OpenMeshAdapters/BoundaryMerge.h"

#include "cadcam/G3dBoundingBox.h"
#include "cadcam/Octree.h"

#include <algorithm>
#include <cmath>

namespace OpenMeshUtils {


namespace {

// o's end points projected onto s (as arc length), s's onto o, and whether
// the two lie within the tolerance of each other's line.
struct Projection
{
    // t1 and t2 place o's start and end on s, u1 and u2 place s's start and end on o. None is
    // clamped, so values below 0 or beyond the length are normal, and t1 > t2 means the segments
    // run in opposite directions.
    double t1, t2, minProj, maxProj, u1, u2;
};

Projection ProjectSegment(const PatchSegment& s, const PatchSegment& o)
{
    // For s from (0, 0, 0) to (10, 0, 0) and o from (8, 0, 0) to (3, 0, 0): t1 = 8, t2 = 3, u1 =
    // 8, u2 = -2.
    Projection p;
    p.t1 = Dot(o.GetStart() - s.GetStart(), s.GetDirection());
    p.t2 = Dot(o.GetEnd() - s.GetStart(), s.GetDirection());
    p.minProj = std::min(p.t1, p.t2);
    p.maxProj = std::max(p.t1, p.t2);
    p.u1 = Dot(s.GetStart() - o.GetStart(), o.GetDirection());
    p.u2 = Dot(s.GetEnd() - o.GetStart(), o.GetDirection());
    return p;
}

// The four squared offsets of the closeness test: s's ends from o's line,
// o's ends from s's line.
template <typename Compare>
bool AreClose(const PatchSegment& s, const PatchSegment& o, const Projection& p, double tol2, Compare within)
{
    const cadcam::Point3d q1 = o.GetStart() + o.GetDirection() * p.u1;
    const cadcam::Point3d q2 = o.GetStart() + o.GetDirection() * p.u2;
    const cadcam::Point3d p1 = s.GetStart() + s.GetDirection() * p.t1;
    const cadcam::Point3d p2 = s.GetStart() + s.GetDirection() * p.t2;
    // One pair of ends within the tolerance is enough, so a short segment beside a long one passes
    // by its own two ends even if the long one's ends lie far from the short one's line.
    return (within((s.GetStart() - q1).Length2(), tol2) && within((s.GetEnd() - q2).Length2(), tol2))
           || (within((o.GetStart() - p1).Length2(), tol2) && within((o.GetEnd() - p2).Length2(), tol2));
}

// trunc(1.5 + log2(cbrt(n))), in doubles.
std::int64_t CubeRootDepth(double n)
{
    // For n = 1000 the cube root is 10 and its log2 about 3.32, so the result is 4. n must be
    // positive; the merge returns early when there are no points or no segments left.
    return std::int64_t(1.5 + std::log(std::pow(n, 1.0 / 3.0)) / std::log(2.0));
}

// Joins the chains end to nearest end into polylines; a polyline is closed
// off when it returns to its start or no chain end is near.
std::vector<BoundaryPolyLine> JoinChains(const std::vector<std::vector<PatchSegment>>& chains, double tol2)
{
    std::vector<BoundaryPolyLine> output;
    if (chains.empty())
        return output;
    const double MAGIC_GAP_DISTANCE = 2.25 * tol2; // a gap of 1.5 tolerances, squared
    std::vector<bool> used(chains.size(), false);
    std::size_t remaining = chains.size();
    const auto firstRemaining = [&] {
        return std::size_t(std::find(used.begin(), used.end(), false) - used.begin());
    };
    // A polyline is seeded with the start of its first chain, which is then pushed again with the
    // chain itself; CleanAndClose removes such repeats.
    BoundaryPolyLine current{chains.front().front().GetStart()};
    while (remaining > 0) {
        double best = 1e308;
        std::size_t chosen = chains.size();
        bool forward = true;
        const cadcam::Point3d& last = current.back();
        for (std::size_t c = 0; c < chains.size(); ++c) {
            if (used[c])
                continue;
            const double head = (chains[c].front().GetStart() - last).Length2();
            // The strict comparison lets the earlier chain, and its head before its tail, win a
            // tie. A polyline just seeded from the first unused chain therefore takes that chain
            // first, forwards, at distance 0.
            if (head < best) {
                best = head;
                chosen = c;
                forward = true;
            }
            const double tail = (chains[c].back().GetEnd() - last).Length2();
            if (tail < best) {
                best = tail;
                chosen = c;
                forward = false;
            }
        }
        // Too far from every unused end: the polyline is stored as it stands, and the search
        // starts again from the first unused chain.
        if (chosen == chains.size() || best > MAGIC_GAP_DISTANCE + 1e-12) {
            output.push_back(std::move(current));
            const std::size_t first = firstRemaining();
            current = {chains[first].front().GetStart()};
            // Without any comparable end (non-finite points) the first chain
            // is taken, so the loop always consumes a chain.
            if (chosen != chains.size())
                continue;
            chosen = first;
            forward = true;
        }
        const auto& chain = chains[chosen];
        if (forward)
            for (const PatchSegment& piece : chain) {
                // Both ends of each piece are pushed. Where pieces meet exactly this repeats a
                // point, and where they are only near, both points stay and bridge the gap.
                current.push_back(piece.GetStart());
                current.push_back(piece.GetEnd());
            }
        else
            for (auto piece = chain.rbegin(); piece != chain.rend(); ++piece) {
                current.push_back(piece->GetEnd());
                current.push_back(piece->GetStart());
            }
        used[chosen] = true;
        --remaining;
        // Tested after whole chains only, so a polyline may pass near its start inside a chain
        // without being closed off there.
        if ((current.back() - current.front()).Length2() <= tol2 || remaining == 0) {
            output.push_back(std::move(current));
            current.clear();
            if (remaining > 0)
                current = {chains[firstRemaining()].front().GetStart()};
        }
    }
    return output;
}

// Drops short polylines and repeated points and closes what is left.
void CleanAndClose(std::vector<BoundaryPolyLine>& polylines, double tolerance)
{
    std::vector<BoundaryPolyLine> kept;
    for (BoundaryPolyLine& line : polylines) {
        if (line.size() <= 2)
            continue;
        line.erase(std::unique(line.begin(), line.end()), line.end());
        double sum = 0;
        // The sum is of squared lengths: two segments of 0.6 give 0.72, which is dropped at a
        // tolerance of 1.
        for (std::size_t i = 0; i + 1 < line.size(); ++i)
            sum += (line[i + 1] - line[i]).Length2();
        if (sum < tolerance * tolerance)
            continue;
        line.push_back(cadcam::Point3d(line.front()));
        kept.push_back(std::move(line));
    }
    polylines = std::move(kept);
}

} // namespace

void IntervalSet::Subtract(double lo, double hi, double eps)
{
    if (lo >= hi)
        return;
    // A cut strictly inside one interval splits it in place: [0, 10] without [3, 5] becomes [0, 3]
    // and [5, 10]. The intervals are disjoint, so no other one can be touched and the work is
    // done.
    for (std::size_t i = 0; i < bounds.size(); i += 2) {
        const double a = bounds[i], b = bounds[i + 1];
        if (lo > a + eps && b > hi + eps) {
            bounds[i + 1] = lo;
            bounds.insert(bounds.begin() + std::ptrdiff_t(i + 2), {hi, b});
            return;
        }
    }
    std::vector<double> rebuilt;
    rebuilt.reserve(bounds.size() + 2);
    for (std::size_t i = 0; i < bounds.size(); i += 2) {
        const double a = bounds[i], b = bounds[i + 1];
        if (lo >= b || a >= hi) {
            rebuilt.insert(rebuilt.end(), {a, b});
            continue;
        }
        // A remainder no longer than eps is dropped, so rounding leaves no slivers behind.
        if (lo > a + eps)
            rebuilt.insert(rebuilt.end(), {a, lo});
        if (b > hi + eps)
            rebuilt.insert(rebuilt.end(), {hi, b});
    }
    bounds = std::move(rebuilt);
}

void IntervalSet::Add(double lo, double hi, double eps)
{
    if (lo >= hi)
        return;
    // The new interval first grows over each one it meets, and the rebuild then leaves those out:
    // adding [1, 6] to [0, 2] and [5, 7] widens it to [0, 7], which replaces both.
    for (std::size_t i = 0; i < bounds.size(); i += 2) {
        const double a = bounds[i], b = bounds[i + 1];
        if (lo > a && lo <= b + eps)
            lo = a;
        if (b > hi && a <= hi + eps)
            hi = b;
    }
    std::vector<double> rebuilt;
    rebuilt.reserve(bounds.size() + 2);
    bool inserted = false;
    for (std::size_t i = 0; i < bounds.size(); i += 2) {
        const double a = bounds[i], b = bounds[i + 1];
        if (b < lo) {
            rebuilt.insert(rebuilt.end(), {a, b});
        } else if (a > hi) {
            if (!inserted)
                rebuilt.insert(rebuilt.end(), {lo, hi});
            inserted = true;
            rebuilt.insert(rebuilt.end(), {a, b});
        }
    }
    if (!inserted)
        rebuilt.insert(rebuilt.end(), {lo, hi});
    bounds = std::move(rebuilt);
}

// A zero length gets the default point as direction, so nothing is divided by zero.
PatchSegment::PatchSegment(const cadcam::Point3d& start_, const cadcam::Point3d& end_)
    : start(start_), end(end_), length((end_ - start_).GetLength()),
      direction(length == 0 ? cadcam::Point3d() : (end_ - start_) / length)
{
}

IntervalSet& PatchSegment::GetFreeIntervals()
{
    // For a zero length the set is empty from the start, so such a segment yields no pieces.
    if (!freeIntervals)
        freeIntervals.emplace(0.0, length);
    return *freeIntervals;
}

void PatchSegment::AppendRemainingPieces(std::vector<PatchSegment>& out)
{
    const IntervalSet& set = GetFreeIntervals();
    for (std::size_t i = 0; i < set.GetCount(); ++i)
        out.emplace_back(start + direction * set.GetLo(i), start + direction * set.GetHi(i));
}

bool RecordOverlap(const PatchSegment& s, const PatchSegment& o, IntervalSet& recorded, double tol2)
{
    const Projection p = ProjectSegment(s, o);
    if (p.maxProj <= 0 || s.GetLength() < p.minProj + 1e-12)
        return false;
    if (!AreClose(s, o, p, tol2, [](double d, double t) { return d <= t; }))
        return false;
    double lo = std::max(p.minProj, 0.0), hi = std::min(p.maxProj, s.GetLength());
    if (lo == hi)
        return false;
    // Shrinking both ends keeps stretches that merely touch from counting as overlap: on a segment
    // of length 10, neighbours covering 0 to 4 and 4 to 10 are both recorded and the result stays
    // false.
    lo += 1e-12;
    hi -= 1e-12;
    if (hi <= lo)
        return false;
    for (std::size_t i = 0; i < recorded.GetCount(); ++i) {
        const double a = recorded.GetLo(i), b = recorded.GetHi(i);
        const auto inside = [lo, hi](double v) { return lo < v && v < hi; };
        // The strict tests catch partial overlap and containment either way; equal bounds need the
        // last test of their own.
        if (inside(a) || inside(b) || (a < lo && lo < b) || (a < hi && hi < b) || (a == lo && b == hi))
            return true;
    }
    recorded.Add(lo, hi, 0);
    return false;
}

void SubtractOverlap(PatchSegment& s, PatchSegment& o, double tol2)
{
    if (s.GetLength() == 0 || o.GetLength() == 0)
        return;
    // An empty o ends the matter only under multiple overlap. In the simple case an o already cut
    // to nothing must still cut s, or one copy of a doubly covered stretch would survive.
    if (o.HasMultipleOverlap() && o.GetFreeIntervals().IsEmpty())
        return;
    if (s.GetFreeIntervals().IsEmpty())
        return;
    const Projection p = ProjectSegment(s, o);
    if (p.maxProj <= 0 || s.GetLength() < p.minProj + 1e-12)
        return;
    // Strict, unlike the test in RecordOverlap: an offset equal to the tolerance is not cut, and
    // with a tolerance of 0 nothing is.
    if (!AreClose(s, o, p, tol2, [](double d, double t) { return d < t; }))
        return;
    if (!s.HasMultipleOverlap() && !o.HasMultipleOverlap()) {
        s.GetFreeIntervals().Subtract(p.minProj, p.maxProj, 1e-12);
        return;
    }
    // Exchange: o loses what s still has free, s what o had free.
    const IntervalSet oFree = o.GetFreeIntervals();
    // Maps the free intervals of one segment onto the other and cuts them there. A negative ratio
    // means opposite directions and swaps the bounds, as Subtract ignores lo >= hi.
    const auto cut = [](const IntervalSet& from, double origin, double ratio, IntervalSet& into) {
        for (std::size_t i = 0; i < from.GetCount(); ++i) {
            const double a = origin + from.GetLo(i) * ratio, b = origin + from.GetHi(i) * ratio;
            if (ratio > 0)
                into.Subtract(a, b, 1e-12);
            else
                into.Subtract(b, a, 1e-12);
        }
    };
    cut(s.GetFreeIntervals(), p.u1, (p.u2 - p.u1) / s.GetLength(), o.GetFreeIntervals());
    // Uses the copy taken before o was cut; o's current intervals have already lost the shared
    // stretch. Of three identical segments the first two empty each other, and the third then
    // finds only empty partners and survives.
    cut(oFree, p.t1, (p.t2 - p.t1) / o.GetLength(), s.GetFreeIntervals());
}

std::vector<std::vector<PatchSegment>> SplitIntoChains(const std::vector<PatchSegment>& pieces)
{
    std::vector<std::vector<PatchSegment>> chains;
    const std::size_t n = pieces.size();
    if (n == 0)
        return chains;
    // The comparison is exact, so an end that differs only by rounding also splits; JoinChains
    // joins such ends again by distance.
    const auto gapAfter = [&](std::size_t i) { return !(pieces[i].GetEnd() == pieces[(i + 1) % n].GetStart()); };
    std::size_t firstGap = n;
    for (std::size_t i = 0; i < n && firstGap == n; ++i)
        if (gapAfter(i))
            firstGap = i;
    // Without a gap the pieces form one closed cycle, and any start will do.
    if (firstGap == n) {
        chains.push_back(pieces);
        return chains;
    }
    std::vector<PatchSegment> chain;
    // Starting just behind a gap keeps a chain that wraps past the last piece whole, and ending on
    // that gap flushes the last chain. AB, BC, XY, ZA has its first gap after BC and gives XY,
    // then ZA AB BC.
    for (std::size_t k = 1; k <= n; ++k) {
        const std::size_t i = (firstGap + k) % n;
        chain.push_back(pieces[i]);
        if (gapAfter(i)) {
            chains.push_back(std::move(chain));
            chain.clear();
        }
    }
    return chains;
}

std::uint64_t PointOctreeDepth(std::size_t pointCount)
{
    // Each point opens one segment and each segment has two ends, hence the factor 2. Four points
    // give CubeRootDepth(8) = 2 and a depth of 7.
    return std::uint64_t(std::clamp<std::int64_t>(CubeRootDepth(2.0 * double(pointCount)) + 5, 1, 20));
}

void MergeBoundaryPolyLines(const std::vector<BoundaryPolyLine>& input, double tolerance,
                            std::vector<BoundaryPolyLine>& output)
{
    const double tol2 = tolerance * tolerance;
    // output must not be the same object as input, whose points are read only after this.
    output.clear();
    cadcam::G3dBoundingBox<double> box;
    std::size_t pointCount = 0;
    for (const auto& line : input)
        for (const cadcam::Point3d& p : line) {
            box.Enlarge(p);
            ++pointCount;
        }
    if (pointCount == 0)
        return;
    // A flat axis is widened so that the octree's box has an extent on all three.
    for (std::size_t k = 0; k < 3; ++k)
        if (box.GetMax()[k] - box.GetMin()[k] <= 1e-16)
            box.GetMax()[k] += 1.0;

    // Segments, indexed in the point octree at both ends.
    cadcam::Point3dOctree<double, std::uint64_t> patchTree(box, PointOctreeDepth(pointCount));
    std::vector<PatchSegment> segments;
    segments.reserve(pointCount);
    for (const auto& line : input)
        for (std::size_t k = 0; k < line.size(); ++k) {
            // The last point connects back to the first. If the input already repeats its first
            // point, this segment has zero length and leaves no piece.
            segments.emplace_back(line[k], line[(k + 1) % line.size()]);
            const std::uint64_t index = segments.size() - 1;
            patchTree.InsertPoint(segments.back().GetStart(), index);
            patchTree.InsertPoint(segments.back().GetEnd(), index);
        }

    // Exact duplicates (either way round) cancel in pairs.
    std::vector<bool> marked(segments.size(), false);
    std::vector<std::uint64_t> candidates;
    for (std::size_t l = 0; l < segments.size(); ++l) {
        if (marked[l])
            continue;
        const PatchSegment& a = segments[l];
        candidates.clear();
        patchTree.Query(a.GetStart(), candidates, 0);
        for (const std::uint64_t m : candidates) {
            if (marked[m] || m == l)
                continue;
            const PatchSegment& b = segments[m];
            if ((a.GetStart() == b.GetStart() && a.GetEnd() == b.GetEnd())
                || (a.GetStart() == b.GetEnd() && a.GetEnd() == b.GetStart())) {
                // Each segment takes one partner only, so of three copies two cancel and the third
                // remains.
                marked[l] = marked[m] = true;
                break;
            }
        }
    }
    std::vector<PatchSegment> rest;
    for (std::size_t l = 0; l < segments.size(); ++l)
        if (!marked[l])
            rest.push_back(std::move(segments[l]));
    segments.clear();
    if (rest.empty())
        return;

    // The segment octree, made coarser until its cubes exceed the tolerance
    // on at least two axes, so a widened query touches few cubes.
    cadcam::G3dBoundingBox<double> segmentBox;
    for (const PatchSegment& s : rest) {
        segmentBox.Enlarge(s.GetStart());
        segmentBox.Enlarge(s.GetEnd());
    }
    std::int64_t depth = CubeRootDepth(double(rest.size()));
    const auto size = [&](std::size_t k) { return segmentBox.GetMax()[k] - segmentBox.GetMin()[k]; };
    const auto inflateAxis = [&](std::size_t k, double by) {
        cadcam::Point3d d;
        d[k] = by;
        segmentBox.Inflate(d.GetX(), d.GetY(), d.GetZ());
    };
    for (std::size_t k = 0; k < 3; ++k)
        if (size(k) <= 1e-16)
            inflateAxis(k, 1.0);
    const double minDimSize = 10 * std::ldexp(1.0, int(depth)) * 1e-12;
    for (std::size_t k = 0; k < 3; ++k)
        if (size(k) < minDimSize - 1e-12)
            inflateAxis(k, minDimSize);
    // For sizes 100, 50 and 1, a tolerance of 1 and depth 6, the cubes measure about 1.56, 0.78
    // and 0.02; only one exceeds the tolerance, so depth drops to 5, where 3.1 and 1.56 do.
    while (depth > 1) {
        int coarse = 0;
        for (std::size_t k = 0; k < 3; ++k)
            if (std::fabs(size(k) / std::ldexp(1.0, int(depth))) > tolerance)
                ++coarse;
        if (coarse >= 2)
            break;
        --depth;
    }
    cadcam::Line3dOctree<double, std::uint64_t> segmentTree(segmentBox, std::uint64_t(depth));
    for (std::size_t i = 0; i < rest.size(); ++i)
        segmentTree.InsertSegment(rest[i].GetStart(), rest[i].GetEnd(), i, 0);

    // Which segments are covered by two others at overlapping stretches.
    std::vector<std::vector<std::uint64_t>> near(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        segmentTree.QuerySegment(rest[i].GetStart(), rest[i].GetEnd(), near[i], tolerance);
        IntervalSet recorded;
        bool multiple = false;
        for (const std::uint64_t c : near[i])
            if (c != i && RecordOverlap(rest[i], rest[c], recorded, tol2)) {
                multiple = true;
                break;
            }
        rest[i].SetMultipleOverlap(multiple);
    }

    std::vector<PatchSegment> pieces;
    // Pieces are appended in segment order once a segment has met all its neighbours, since
    // SplitIntoChains compares each piece with the one that follows it.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        for (const std::uint64_t c : near[i])
            if (c != i)
                SubtractOverlap(rest[i], rest[c], tol2);
        rest[i].AppendRemainingPieces(pieces);
    }

    output = JoinChains(SplitIntoChains(pieces), tol2);
    CleanAndClose(output, tolerance);
}

} // namespace OpenMeshUtils
