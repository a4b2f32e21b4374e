// Joining iso sections into contours, pairing chained contour ends, and the
// geometric tests on contours, blend points and containment stretches.
#include "geodesic/GeodesicContourTracer.h"

#include "OpenMeshUtils/OpenMeshUtils.h"

#include "cadcam/MinSquaredDistance.h"

#include <algorithm>
#include <cmath>

namespace geodesic {

namespace {


// This bounds a length, not a squared one. It is so small that points match in practice when their
// coordinates are equal, so PairChainedEndPoints needs end points and segment ends that hold the
// same values.
constexpr double kContoursTiny = 1e-16;
// 20 degrees: how much farther than the reference a blend may turn.
constexpr double kTurnAllowance = 0.3490658503988659;

// Writes unit only on success. The limit is on the squared length, so vectors of 1e-12 or shorter
// are refused, and the negated comparison refuses NaN too.
bool UnitVector(const Point3& v, Point3& unit)
{
    if (!(v.Length2() > 1e-24))
        return false;
    unit = v / v.GetLength();
    return true;
}

double ClampedAcos(double c)
{
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN.
    return std::acos(std::clamp(c, -1.0, 1.0));
}

double TracedContourLength(const IsoContour& contour)
{
    double length = 0;
    for (std::size_t i = 1; i < contour.points.size(); ++i)
        length += (contour.points[i].position - contour.points[i - 1].position).GetLength();
    return length;
}

} // namespace

// Grows each contour from a seed section in both directions, taking the nearest free section
// within joinTolerance each time. Contours are appended to the list, and sections are changed in
// place: end points are swapped so that a section runs along its contour.
void GeodesicContourTracer::AssembleIsoContours(double isoValue, std::vector<Section>& sections,
                                                std::vector<IsoContour>& contours) const
{
    if (sections.empty())
        return;
    cadcam::DistCalcPolyLineOpt lines;
    // Lines go in by section order, so an index the search returns is also an index into sections.
    for (const Section& s : sections)
        lines.AddLine({s.Point1, s.Point2});
    lines.Init();
    lines.SetMaxDistance(joinTolerance);

    using Chain = std::vector<std::pair<std::size_t, bool>>;
    // A chain entry is a section index and a flag that says the section is walked from Point2 to
    // Point1.
    const auto grow = [&](Chain& chain) {
        // Every step ignores one more line; with none left the limited
        // search answers the limit, which ends the chain.
        for (std::size_t step = 0; step < sections.size(); ++step) {
            const auto& [index, reversed] = chain.back();
            const Point3& exit = reversed ? sections[index].Point1 : sections[index].Point2;
            Point3 foot;
            double parameter = 0;
            std::uint64_t next = 0;
            if (lines.CalcMinDistance(exit, foot, parameter, next) >= joinTolerance - 1e-12)
                return;
            // A foot in the second half means the walk enters at Point2: 0.9 gives reversed =
            // true, and the next exit is Point1. index and reversed refer to the chain's last
            // element and must not be used after this call, which may move the elements.
            chain.emplace_back(std::size_t(next), parameter > 0.5);
            lines.IgnoreLine(next);
        }
    };
    const auto append = [&](IsoContour& contour, const Section& s, const Point3& p) {
        IsoContourPoint point;
        point.position = p;
        point.value = isoValue;
        point.face = s.Face;
        contour.points.push_back(point);
    };

    for (std::size_t seed = 0; seed < sections.size(); ++seed) {
        if (lines.IsLineIgnored(seed))
            continue;
        lines.IgnoreLine(seed);
        Chain forward{{seed, false}};
        Chain backward{{seed, true}};
        // Forward grows first, so on a closed ring it takes up the sections and backward is left
        // with just the seed.
        grow(forward);
        grow(backward);
        // Backward was recorded walking away from the seed. Turned round it leads up to the seed,
        // which is then its last entry and goes, because forward holds it too.
        std::reverse(backward.begin(), backward.end());
        backward.pop_back();

        IsoContour& contour = contours.emplace_back();
        contour.IsoValue = isoValue;
        for (const auto& [index, reversed] : backward) {
            Section& s = sections[index];
            // The flags describe the walk away from the seed, so this test is the opposite of the
            // one for forward. Later grow calls don't read swapped sections, as their lines are
            // ignored.
            if (!reversed)
                std::swap(s.Point1, s.Point2);
            append(contour, s, s.Point1);
        }
        for (const auto& [index, reversed] : forward) {
            Section& s = sections[index];
            if (reversed)
                std::swap(s.Point1, s.Point2);
            append(contour, s, s.Point1);
        }
        // Each section gave its start point, so the far end is still missing. With it, k sections
        // make k + 1 points. A point carries the face of the section that leaves it, and the last
        // point repeats the face before it.
        const Section& last = sections[forward.back().first];
        append(contour, last, last.Point2);
    }
}

// Follows segments from an unvisited end point to the next end point and records both indices,
// unless all segments on the way are flagged or the two ends coincide. For ends A, B and segments
// A-M flagged, M-B unflagged, the result is (0, 1).
void GeodesicContourTracer::PairChainedEndPoints(const Mesh&, const std::vector<Point3>& endPoints,
                                                 const std::vector<ChainSegment>& segments,
                                                 std::vector<std::pair<std::size_t, std::size_t>>& pairs)
{
    std::vector<bool> usedSegments(segments.size(), false);
    std::vector<bool> visited(endPoints.size(), false);
    for (std::size_t i = 0; i < endPoints.size(); ++i) {
        if (visited[i])
            continue;
        Point3 current = endPoints[i];
        bool allFlagged = true;
        bool moved = false;
        // Each step uses up one segment, so the walk ends.
        for (;;) {
            std::size_t k = 0;
            // Where several segments leave a point, the lowest unused index wins. Used segments
            // stay used for later walks.
            while (k < segments.size() &&
                   (usedSegments[k] || !(segments[k].a == current || segments[k].b == current)))
                ++k;
            if (k == segments.size())
                break;
            const ChainSegment& s = segments[k];
            current = s.a == current ? s.b : s.a;
            usedSegments[k] = true;
            if (!s.flag)
                allFlagged = false;
            // Until a segment of real length is passed, the walk is still at its start, and an end
            // point at the same place would be taken for the far end.
            if (!moved && (s.a - s.b).GetLength() > kContoursTiny)
                moved = true;
            if (!moved)
                continue;
            std::size_t j = 0;
            while (j < endPoints.size() && (j == i || (current - endPoints[j]).GetLength() > kContoursTiny))
                ++j;
            if (j == endPoints.size())
                continue;
            if ((endPoints[i] - endPoints[j]).GetLength() > kContoursTiny && !allFlagged)
                pairs.emplace_back(i, j);
            // Both are marked even when no pair was recorded, so j starts no walk of its own.
            visited[i] = true;
            visited[j] = true;
            break;
        }
    }
}

// s and u must be unit vectors, as their dot product is used as a cosine. An r that coincides with
// p or q gives no direction and is not rejected.
bool GeodesicContourTracer::RejectsBlendPoint(const Point3& p, const Point3& q, const Point3& r, const Point3& s,
                                              const Point3& u, double factor, double gap, double span)
{
    Point3 d1, d2;
    if (!UnitVector(r - p, d1) || !UnitVector(r - q, d2))
        return false;
    const double reference = ClampedAcos(cadcam::Dot(s, -u));
    // -d2 points from r to q, so a straight passage turns by 0. For p = (0, 0), r = (1, 1), q =
    // (2, 0) the turn is 90 degrees; with s = (1, 0) and u = (-1, 0) the reference is 0, and r is
    // rejected.
    const double turn = ClampedAcos(cadcam::Dot(d1, -d2));
    if (turn > reference + kTurnAllowance)
        return true;
    if (std::abs(factor - gap / span) > 1e-12)
        return false;
    // A dot product below 0.5 means more than 60 degrees off the given direction. Such a point is
    // rejected only if it also lies close to p or q: within 0.1 when they are 4 apart.
    if (!(cadcam::Dot(d1, s) < 0.5 || cadcam::Dot(d2, u) < 0.5))
        return false;
    const double nearLimit = 0.025 * (q - p).GetLength();
    return (r - p).GetLength() < nearLimit || (r - q).GetLength() < nearLimit;
}

// Strict at both ends. On a loop with positions 0 to 9, p = 8 and r = 2 accept 9 and 1 but not 5.
// If p equals r, everything but that position is between.
bool GeodesicContourTracer::IsBetween(const ContainmentPosition& p, const ContainmentPosition& q,
                                      const ContainmentPosition& r)
{
    if (p < r)
        return p < q && q < r;
    // The stretch wraps past the loop's end: between means after p or
    // before r. (q < p or r < q would hold for every q once p is past r.)
    return p < q || q < r;
}

// The contour's own ends are not tested when it has inner points, so touching the stretch with an
// end alone still counts as off.
bool GeodesicContourTracer::IsContourOffStretch(cadcam::DistCalcPolyLineOpt& containment, const IsoContour& contour,
                                                const ContainmentPosition& a, const ContainmentPosition& b)
{
    const auto project = [&](const Point3& point) {
        Point3 foot;
        ContainmentPosition position;
        containment.CalcMinDistance(point, foot, position.t, position.segment);
        return position;
    };
    const std::size_t n = contour.points.size();
    if (n < 2)
        return true;
    // There is no inner point to test, so the midpoint stands in.
    if (n == 2)
        return !IsBetween(a, project((contour.points[0].position + contour.points[1].position) * 0.5), b);
    for (std::size_t i = 1; i + 1 < n; ++i)
        if (IsBetween(a, project(contour.points[i].position), b))
            return false;
    return true;
}

bool GeodesicContourTracer::EdgeNearClearanceLines(OpenMesh::VertexHandle a, OpenMesh::VertexHandle b) const
{
    const cadcam::G3dLine<double> edge(OpenMeshUtils::ToTPoint3d(mesh->point(a)), OpenMeshUtils::ToTPoint3d(mesh->point(b)));
    for (const cadcam::G3dLine<double>& line : clearanceLines) {
        Point3 onEdge, onLine;
        // Calculate gives a squared distance, hence the root before the comparison.
        if (std::sqrt(cadcam::MinSquaredDistance::Calculate(edge, line, onEdge, onLine)) < clearanceDistance)
            return true;
    }
    return false;
}

// near(i) tests segment i - 1, from loop[i - 1] to loop[i]. The segments that hold a and b are
// left out: for segments 2 and 5, i runs over 4 and 5 and tests segments 3 and 4.
bool GeodesicContourTracer::StretchNearClearanceLines(const VertexChain& loop, const ContainmentPosition& a,
                                                      const ContainmentPosition& b) const
{
    const std::size_t s = a.segment + 1;
    const std::size_t e = b.segment + 1;
    const auto near = [&](std::size_t i) { return EdgeNearClearanceLines(loop[i - 1], loop[i]); };
    if (a < b) {
        for (std::size_t i = s + 1; i < e; ++i)
            if (near(i))
                return true;
        return false;
    }
    // The stretch wraps, so it is tested from a to the chain's end and from its start to b. No
    // edge is formed from the last vertex to the first; a ring's closing edge is covered if the
    // chain repeats its first vertex.
    for (std::size_t i = s + 1; i < loop.size(); ++i)
        if (near(i))
            return true;
    for (std::size_t i = 1; i < e; ++i)
        if (near(i))
            return true;
    return false;
}

// Keeps pointers to mesh_ and levels_, so both must outlive the filter.
IsoContourFilter::IsoContourFilter(const db::GeodesicMesh& mesh_,
                                   OpenMesh::VPropHandleT<VertexData> vertexDataHandle_,
                                   const std::vector<std::vector<IsoContour>>& levels_, double separationDistance_)
    : mesh(&mesh_), vertexDataHandle(vertexDataHandle_), levels(&levels_), separationDistance(separationDistance_)
{
}

bool IsoContourFilter::IsInRegion(const IsoContour& contour) const
{
    for (const IsoContourPoint& point : contour.points) {
        if (!point.face.is_valid())
            continue;
        for (auto v : mesh->fv_range(point.face))
            if (!mesh->property(vertexDataHandle, v).inside)
                return false;
    }
    return true;
}

// Not the negation of IsInRegion: a face with both inside and outside corners fails there but is
// tolerated here. The last point is skipped because no section leaves it.
bool IsoContourFilter::IsOutsideRegion(const IsoContour& contour) const
{
    for (std::size_t i = 0; i + 1 < contour.points.size(); ++i) {
        const auto face = contour.points[i].face;
        if (!face.is_valid())
            continue;
        bool allInside = true;
        for (auto v : mesh->fv_range(face))
            allInside = allInside && mesh->property(vertexDataHandle, v).inside;
        if (allInside)
            return false;
    }
    return true;
}

bool IsoContourFilter::IsSeparatedFromNeighbourLevels(const IsoContour& contour) const
{
    const auto& all = *levels;
    std::size_t level = 0;
    // A level is recognised by the value of its first contour, so empty levels are passed over.
    while (level < all.size() &&
           (all[level].empty() || std::abs(all[level].front().IsoValue - contour.IsoValue) > 1e-12))
        ++level;
    double nearest = 1e308;
    if (level == all.size() || contour.points.empty())
        return nearest > separationDistance;

    cadcam::DistCalcPolyLineOpt distance;
    if (contour.points.size() == 1)
        distance.AddLine({contour.points[0].position, contour.points[0].position});
    for (std::size_t i = 1; i < contour.points.size(); ++i)
        distance.AddLine({contour.points[i - 1].position, contour.points[i].position});
    distance.Init();

    const double length = TracedContourLength(contour);
    // At level 0, level - 1 wraps to the largest size_t, which the bounds check drops.
    for (std::size_t neighbour : {level - 1, level + 1}) {
        if (neighbour >= all.size())
            continue;
        for (const IsoContour& other : all[neighbour]) {
            // Neighbours more than ten times as long are not compared: for length 5, those above
            // 50. A single-point contour has length 0, so neighbours of any length are skipped for
            // it.
            if (TracedContourLength(other) > 10 * length)
                continue;
            for (const IsoContourPoint& point : other.points)
                nearest = std::min(nearest, distance.GetDistance(point.position));
        }
    }
    return nearest > separationDistance;
}

bool IsoContourFilter::operator()(const IsoContour& contour) const
{
    // The region test comes first, so the distance search is built just for contours that pass it.
    return IsInRegion(contour) && IsSeparatedFromNeighbourLevels(contour);
}

} // namespace geodesic
