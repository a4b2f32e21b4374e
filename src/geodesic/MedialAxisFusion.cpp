/*
 * Turns loose segments into long contours by following coinciding end positions. FuseSegments
 * counts the segment ends at each position, keeps positions with more than two as furcations, and
 * grows a contour from each unused segment in both directions until a furcation or until no unused
 * segment touches its end. The cleaning, pruning and joining steps then work on that count map:
 * when an end disappears its count goes down too, and a count that has sunk to two marks a joint
 * for FuseAtJoints. Joining comes last, since it only reads the map.
 */
#include "geodesic/MedialAxisFusion.h"

#include "cadcam/DistCalcPolyLineOpt.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace geodesic {

namespace {

double FusionDistance(const cadcam::Point3d& a, const cadcam::Point3d& b)
{
    return (b - a).GetLength();
}

// A contour waiting to be joined, with its length computed once. An end position is set only where
// that end lies at a furcation, so an empty one marks a free end and a bridge has both set.
struct ContourRecord
{
    FusedContour contour;
    double length = 0;
    std::optional<cadcam::Point3d> front;
    std::optional<cadcam::Point3d> back;

    bool IsBridge() const { return front && back; }
};

// Length and ends are read before the contour is moved into the record. An empty contour yields
// length 0 and no ends.
ContourRecord MakeRecord(const FurcationMap& map, FusedContour contour)
{
    ContourRecord r;
    r.length = ContourLength(contour);
    if (!contour.empty()) {
        if (IsFurcation(map, contour.front().position))
            r.front = contour.front().position;
        if (IsFurcation(map, contour.back().position))
            r.back = contour.back().position;
    }
    r.contour = std::move(contour);
    return r;
}

// Lengthens one end of the contour by whole records until that end is no furcation or no record
// fits. Each round erases the record it uses, which bounds the loop.
void ExtendAtFurcations(const FurcationMap& map, bool front, FusedContour& contour,
                        std::vector<ContourRecord>& records)
{
    while (!records.empty() && !contour.empty()) {
        const cadcam::Point3d P = front ? contour.front().position : contour.back().position;
        if (!IsFurcation(map, P))
            return;
        // The two outer points are left out of the search, so a record may close the contour into
        // a ring, but its far end may not lie on a point in the contour's interior.
        auto occursInside = [&contour](const cadcam::Point3d& q) {
            for (std::size_t i = 1; i + 1 < contour.size(); ++i)
                if (contour[i].position == q)
                    return true;
            return false;
        };
        std::vector<std::size_t> candidates;
        for (std::size_t k = 0; k < records.size(); ++k) {
            const ContourRecord& r = records[k];
            const bool frontAt = r.front && *r.front == P;
            const bool backAt = r.back && *r.back == P;
            // Equal flags mean that the record does not touch P at all, or that it is a loop with
            // both ends at P, which would not lead the contour anywhere else.
            if (frontAt == backAt)
                continue;
            const std::optional<cadcam::Point3d>& other = frontAt ? r.back : r.front;
            if (!other || !occursInside(*other))
                candidates.push_back(k);
        }
        // Equal lengths keep their discovery order.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&records](std::size_t i, std::size_t j) { return records[i].length > records[j].length; });
        if (candidates.empty())
            return;
        // A bridge beats a longer dangling record because it leads on to another furcation: with a
        // dangling record of length 9 and bridges of 4 and 3, the bridge of 4 is taken. Without a
        // bridge the longest record wins.
        std::size_t chosen = candidates.front();
        for (std::size_t k : candidates)
            if (records[k].IsBridge()) {
                chosen = k;
                break;
            }
        FusedContour c = std::move(records[chosen].contour);
        records.erase(records.begin() + std::ptrdiff_t(chosen));
        // The record is turned to end at P (front) or to begin there (back), and one of the two
        // copies of P goes: {P, x} extended at its front by {P, y} becomes {y, P, x}.
        if (front) {
            if (!(c.back().position == P))
                std::reverse(c.begin(), c.end());
            c.pop_back();
            contour.insert(contour.begin(), c.begin(), c.end());
        } else {
            if (!(c.front().position == P))
                std::reverse(c.begin(), c.end());
            contour.pop_back();
            contour.insert(contour.end(), c.begin(), c.end());
        }
    }
}

} // namespace

double ContourLength(const FusedContour& contour)
{
    double length = 0;
    for (std::size_t i = 1; i < contour.size(); ++i)
        length += FusionDistance(contour[i - 1].position, contour[i].position);
    return length;
}

bool IsFurcation(const FurcationMap& map, const cadcam::Point3d& position)
{
    return map.count(position) != 0;
}

// A count of 3 drops to 2 and the entry stays, which is how FuseAtJoints later finds a point where
// only two ends are left. A count of 2 loses its entry, as the one end left there is free.
// Positions without an entry are ignored.
void RemoveEnd(FurcationMap& map, const cadcam::Point3d& position)
{
    auto it = map.find(position);
    if (it == map.end())
        return;
    if (it->second < 3)
        map.erase(it);
    else
        --it->second;
}

// The contour must not be empty, and line i of the finder must be segment i, because the index
// found is used for both.
void ExtendBack(const FurcationMap& map, cadcam::DistCalcPolyLineOpt& finder,
                const std::vector<FusionSegment>& segments, FusedContour& contour)
{
    for (;;) {
        const cadcam::Point3d P = contour.back().position;
        if (IsFurcation(map, P) || finder.GetActiveLineCount() == 0)
            return;
        cadcam::Point3d foot;
        double parameter = 0;
        std::uint64_t index = 0;
        const double d = finder.CalcMinDistance(P, foot, parameter, index);
        // The nearest unused segment does not touch P, so the contour has a free end here.
        if (std::abs(d) > 1e-16)
            return;
        // The segment is used up at once; otherwise the next search, or a later contour, could
        // find it again.
        finder.IgnoreLine(index);
        const FusionSegment& s = segments[index];
        // The old end takes the face of the segment that now leaves it. Then the segment's far end
        // is added: if b is nearer to P, that is a.
        contour.back().face = s.face;
        contour.push_back(FusionDistance(s.b.position, P) < FusionDistance(s.a.position, P) ? s.a : s.b);
    }
}

void ExtendFront(const FurcationMap& map, cadcam::DistCalcPolyLineOpt& finder,
                 const std::vector<FusionSegment>& segments, FusedContour& contour)
{
    // Grows a separate contour backwards from the front point, then turns it round. For {p, q} it
    // may grow {p, n, m}, which becomes {m, n} once reversed and rid of its copy of p, and the
    // result is {m, n, p, q}.
    FusedContour left{contour.front()};
    ExtendBack(map, finder, segments, left);
    std::reverse(left.begin(), left.end());
    left.pop_back();
    contour.insert(contour.begin(), left.begin(), left.end());
}

// Takes every entry with count 2 out of the map and fuses the two contours that end there. The
// contours must not be empty. A fused contour goes to the end of the list, where later joints can
// still find it.
void FuseAtJoints(FurcationMap& map, std::vector<FusedContour>& contours)
{
    std::vector<cadcam::Point3d> joints;
    for (auto it = map.begin(); it != map.end();) {
        if (it->second == 2) {
            joints.push_back(it->first);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
    for (const cadcam::Point3d& J : joints) {
        std::optional<FusedContour> left, right;
        bool dropped = false;
        for (std::size_t i = 0; i < contours.size() && !(left && right);) {
            FusedContour& c = contours[i];
            const bool firstAt = c.front().position == J;
            const bool lastAt = c.back().position == J;
            if (firstAt && lastAt) {
                dropped = true;
                break;
            }
            if (!firstAt && !lastAt) {
                ++i;
                continue;
            }
            FusedContour taken = std::move(c);
            // The index stays put, since the erase moves the next contour into its place. Whatever
            // their directions, the first contour found is kept with J at its end and the second
            // with J at its start.
            contours.erase(contours.begin() + std::ptrdiff_t(i));
            if (lastAt) {
                if (!left) {
                    left = std::move(taken);
                } else {
                    std::reverse(taken.begin(), taken.end());
                    right = std::move(taken);
                }
            } else {
                if (!left) {
                    std::reverse(taken.begin(), taken.end());
                    left = std::move(taken);
                } else {
                    right = std::move(taken);
                }
            }
        }
        if (dropped)
            continue;
        // A joint seen from one contour only: keep what was taken.
        if (!left)
            continue;
        if (!right) {
            contours.push_back(std::move(*left));
            continue;
        }
        // The faces decide whether the joint stays as a point: {a, J} and {J, b} give {a, b} when
        // both copies of J carry the same face, and otherwise {a, J, b} with the right one's J.
        const bool sameFace = left->back().face == right->front().face;
        left->pop_back();
        left->insert(left->end(), right->begin() + (sameFace ? 1 : 0), right->end());
        contours.push_back(std::move(*left));
    }
}

// Collapses repeated points and drops contours left with fewer than two. A segment of zero length
// at a furcation p counted two ends there: {p, p} shrinks to {p}, which takes off one, and
// dropping the lone point takes off the other.
void CleanUpContours(FurcationMap& map, std::vector<FusedContour>& contours)
{
    for (FusedContour& c : contours)
        for (std::size_t i = 0; i + 1 < c.size();) {
            if (c[i].position == c[i + 1].position) {
                const cadcam::Point3d p = c[i].position;
                c.erase(c.begin() + std::ptrdiff_t(i));
                RemoveEnd(map, p);
            } else {
                ++i;
            }
        }
    for (std::size_t i = 0; i < contours.size();) {
        if (contours[i].size() < 2) {
            if (contours[i].size() == 1)
                RemoveEnd(map, contours[i].front().position);
            contours.erase(contours.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    FuseAtJoints(map, contours);
}

// Repeats until a pass removes nothing, because a removal can free a neighbour's end. At a count
// of 3 the first removal leaves 2, still a furcation here; the second erases the entry, and the
// last contour there becomes dangling.
void RemoveShortBranches(FurcationMap& map, std::vector<FusedContour>& contours, double minLength)
{
    for (bool removed = true; removed;) {
        removed = false;
        for (std::size_t i = 0; i < contours.size();) {
            const FusedContour& c = contours[i];
            const bool dangling = !IsFurcation(map, c.front().position) || !IsFurcation(map, c.back().position);
            // Dangling contours of two points go whatever their length, while a contour with
            // furcations at both ends stays however short it is.
            if (dangling && (c.size() < 3 || ContourLength(c) < minLength)) {
                RemoveEnd(map, c.front().position);
                RemoveEnd(map, c.back().position);
                contours.erase(contours.begin() + std::ptrdiff_t(i));
                removed = true;
            } else {
                ++i;
            }
        }
    }
}

void JoinAtFurcations(const FurcationMap& map, std::vector<FusedContour>& contours)
{
    if (contours.empty())
        return;
    std::vector<ContourRecord> records;
    for (FusedContour& c : contours)
        records.push_back(MakeRecord(map, std::move(c)));
    std::vector<FusedContour> result;
    while (!records.empty()) {
        const bool anyBridge =
            std::any_of(records.begin(), records.end(), [](const ContourRecord& r) { return r.IsBridge(); });
        std::size_t start = records.size();
        for (std::size_t k = 0; k < records.size(); ++k) {
            if (anyBridge && !records[k].IsBridge())
                continue;
            // Strictly longer, so of equal lengths the earlier record starts the contour.
            if (start == records.size() || records[k].length > records[start].length)
                start = k;
        }
        FusedContour contour = std::move(records[start].contour);
        records.erase(records.begin() + std::ptrdiff_t(start));
        ExtendAtFurcations(map, true, contour, records);
        ExtendAtFurcations(map, false, contour, records);
        result.push_back(std::move(contour));
    }
    contours = std::move(result);
}

void FuseSegments(int mode, const std::vector<FusionSegment>& segments, std::vector<FusedContour>& out)
{
    out.clear();
    FurcationMap furcationPoints;
    for (const FusionSegment& s : segments) {
        ++furcationPoints[s.a.position];
        ++furcationPoints[s.b.position];
    }
    // Free ends have a count of 1 and points inside a chain 2, so both go; where three segments
    // meet the count is 3 and the entry stays.
    for (auto it = furcationPoints.begin(); it != furcationPoints.end();)
        it = it->second > 2 ? std::next(it) : furcationPoints.erase(it);
    if (!segments.empty()) {
        cadcam::DistCalcPolyLineOpt segmentDistCalc;
        // Added in the order of the segments, so that a line index is also a segment index.
        for (const FusionSegment& s : segments)
            segmentDistCalc.AddLine(cadcam::G3dLine<double>(s.a.position, s.b.position));
        segmentDistCalc.Init();
        // This is 1e154, whose square still fits in a double.
        segmentDistCalc.SetMaxDistance(std::sqrt(1e308));
        for (std::size_t i = 0; i < segments.size(); ++i) {
            if (segmentDistCalc.IsLineIgnored(i))
                continue;
            // Taken before the extension, or the search from either end would find this very
            // segment.
            segmentDistCalc.IgnoreLine(i);
            FusedContour contour{segments[i].a, segments[i].b};
            ExtendFront(furcationPoints, segmentDistCalc, segments, contour);
            ExtendBack(furcationPoints, segmentDistCalc, segments, contour);
            out.push_back(std::move(contour));
        }
    }
    CleanUpContours(furcationPoints, out);
    double total = 0;
    for (const FusedContour& c : out)
        total += ContourLength(c);
    // One hundredth of the length left after cleaning: contours of 500 in total give a limit of 5.
    const double minLength = 0.01 * total;
    if (mode != 1)
        throw std::runtime_error("todo...");
    RemoveShortBranches(furcationPoints, out, minLength);
    // Pruning can lower a count from 3 to 2. Such points are fused here, because the joining would
    // still take them for furcations.
    FuseAtJoints(furcationPoints, out);
    JoinAtFurcations(furcationPoints, out);
}

} // namespace geodesic
