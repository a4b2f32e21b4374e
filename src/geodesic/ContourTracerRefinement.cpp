// Refinement of traced contours: between two contour points the iso line
// bends inside the face; the continuations of the neighbouring segments
// (or the field's isoline directions) from both ends meet where it bulges,
// and one point is moved from the chord's middle towards that meeting
// point in proportion to the level difference.
#include "geodesic/GeodesicContourTracer.h"

#include "OpenMeshUtils/OpenMeshUtils.h"
#include "geodesic/CramerSolver3.h"

#include <algorithm>
#include <cmath>

namespace geodesic {

namespace {

// The subtraction is far below the spacing of doubles at this size, so the constant equals 1e308
// itself. Tests against it therefore need >=, because a plain > would let the marker through.
constexpr double kRefinementUnreached = 1e308 - 1e-12;
// How far beyond the meeting point the interpolation may reach.
constexpr double kOvershoot = 1.05;

OpenMesh::Vec3d RefinementToVec3(const Point3& p)
{
    return {p.GetX(), p.GetY(), p.GetZ()};
}

// Fails for vectors no longer than 1e-12 and leaves unit untouched. The negated comparison makes a
// NaN length fail as well.
bool RefinementNormalized(const OpenMesh::Vec3d& v, OpenMesh::Vec3d& unit)
{
    if (!(v.sqrnorm() > 1e-24))
        return false;
    unit = v / v.norm();
    return true;
}

} // namespace

void GeodesicContourTracer::RefineAllContours(Levels& levels)
{
    for (std::vector<IsoContour>& contours : levels)
        RefineContours(contours);
}

// The level is read from the first contour, so the contours of one list must share it. Original
// points stay where they are; refinement just inserts new ones between them.
void GeodesicContourTracer::RefineContours(std::vector<IsoContour>& contours)
{
    if (contours.empty())
        return;
    const double level = contours.front().IsoValue;
    if (IsIsoValueAtFieldEnd(level))
        return;
    for (IsoContour& contour : contours) {
        const std::size_t n = contour.points.size();
        if (n == 0)
            continue;
        // Decided once, before points are added, because the neighbour lookup wraps around for
        // closed contours.
        const bool closed = (contour.points.front().position - contour.points.back().position).GetLength() <= tolerance;
        std::vector<IsoContourPoint> refined;
        // Each segment gains at most one point: 4 points have 3 segments and give up to 7. Empty
        // contours were passed over above, so the unsigned subtraction cannot wrap.
        refined.reserve(2 * n - 1);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            refined.push_back(contour.points[i]);
            IsoContourPoint added;
            if (RefineSegment(contour, i, closed, level, added))
                refined.push_back(added);
        }
        refined.push_back(contour.points.back());
        // RefineSegment reads neighbouring points by index, so the list is exchanged only after
        // the last segment is done.
        contour.points = std::move(refined);
    }
}

// Returns false whenever a step has no dependable result, and the chord then stays straight.
// newPoint is written only on success, at the very end.
bool GeodesicContourTracer::RefineSegment(const IsoContour& contour, std::size_t i, bool closed, double level,
                                          IsoContourPoint& newPoint) const
{
    const OpenMesh::Vec3d p0 = RefinementToVec3(contour.points[i].position);
    const OpenMesh::Vec3d p1 = RefinementToVec3(contour.points[i + 1].position);
    // The face stored with a point is taken as the one crossed by the segment that starts there.
    const auto f = contour.points[i].face;
    if (!f.is_valid())
        return false;
    OpenMesh::Vec3d segmentDirection;
    if (!RefinementNormalized(p1 - p0, segmentDirection))
        return false;
    const OpenMesh::Vec3d middle = (p0 + p1) * 0.5;
    const double midValue = fieldCalculator.ValueAtPoint(f, middle);
    // Nothing to do if the chord's middle already lies on the level, and nothing to interpolate if
    // the field has no value there.
    if (std::abs(midValue - level) <= tolerance || midValue >= kRefinementUnreached)
        return false;
    OpenMesh::Vec3d n;
    if (!RefinementNormalized(mesh->calc_face_normal(f), n))
        return false;

    OpenMesh::Vec3d dir0(0, 0, 0), dir1(0, 0, 0);
    if (!PropagationDirections(contour, closed, i, p0, p1, segmentDirection, n, dir0, dir1) &&
        !IsolineDirections(f, p0, p1, dir0, dir1))
        return false;
    // Nearly parallel lines, running the same or the opposite way, would meet far off or nowhere.
    if (std::abs(OpenMesh::dot(dir0, dir1)) > cosFourDegrees)
        return false;

    // Looks for the point where the line from p0 along dir0 meets the line from p1 along dir1,
    // with the face normal as the third direction of the system.
    const db::CramerSolver3 meeting(p0, dir0, p1, dir1, n);
    if (meeting.Code() != 0)
        return false;
    OpenMesh::Vec3d target = p0 + dir0 * meeting.SolveFirst();
    const OpenMesh::Vec3d other = p1 + dir1 * meeting.SolveSecond();
    if ((target - other).norm() > 1e-16)
        return false;

    OpenMesh::Vec3d u;
    if (!RefinementNormalized(target - middle, u))
        return false;
    double length = (target - middle).norm();

    // The distance from the middle along u to the face's border.
    double border = 1e308;
    // Each edge is intersected with the ray from the middle along u. As u has unit length, the
    // second solution is a distance. Values up to 1e-12 lie behind or at the start, and the
    // nearest one ahead is where the ray leaves the triangle.
    for (auto h : mesh->fh_range(f)) {
        const OpenMesh::Vec3d e0 = mesh->point(mesh->from_vertex_handle(h));
        OpenMesh::Vec3d edgeDirection;
        if (!RefinementNormalized(mesh->point(mesh->to_vertex_handle(h)) - e0, edgeDirection))
            return false;
        const db::CramerSolver3 crossing(e0, edgeDirection, middle, u, n);
        if (crossing.Code() != 0)
            continue;
        const double b = crossing.SolveSecond();
        if (b > 1e-12 && b < border)
            border = b;
    }
    if (border == 1e308)
        return false;
    // The meeting point may lie outside the face. It is pulled back to the border so that the
    // field is evaluated within this face.
    if (border < length) {
        length = border;
        target = middle + u * border;
    }

    const double targetValue = fieldCalculator.ValueAtPoint(f, target);
    // With border 3 and length 2 the ratio 1.5 is cut to 1.05; with border 2.04 it is 1.02. After
    // the pull back above it is exactly 1, so the new point cannot leave the face.
    const double maxAllowed = std::min(border / length, kOvershoot);
    if (std::abs(targetValue - midValue) <= 1e-12 || targetValue >= kRefinementUnreached)
        return false;
    // Linear in the level: level 5 with 4.8 at the middle and 5.2 at the target gives 0.5. A
    // target on the wrong side of the level gives a negative quotient, which becomes 0 and keeps
    // the middle.
    const double factor = std::max(0.0, std::min((level - midValue) / (targetValue - midValue), maxAllowed));
    const OpenMesh::Vec3d p = middle + u * (factor * length);
    if (RejectsBlendPoint(OpenMeshUtils::ToTPoint3d(p0), OpenMeshUtils::ToTPoint3d(p1), OpenMeshUtils::ToTPoint3d(p), OpenMeshUtils::ToTPoint3d(dir0), OpenMeshUtils::ToTPoint3d(dir1), factor,
                          border, length))
        return false;
    // The new point inherits the face, value and flags of the segment's start; only its position
    // differs.
    newPoint = contour.points[i];
    newPoint.position = OpenMeshUtils::ToTPoint3d(p);
    return true;
}

// Extends the two neighbouring segments into this face. Each direction is projected through the
// plane it spans with the sum of both face normals, which leaves it unchanged when the faces are
// coplanar. dir0 and dir1 may already be written when this returns false; the caller then lets
// IsolineDirections replace them or gives up.
bool GeodesicContourTracer::PropagationDirections(const IsoContour& contour, bool closed, std::size_t i,
                                                  const OpenMesh::Vec3d& p0, const OpenMesh::Vec3d& p1,
                                                  const OpenMesh::Vec3d& segmentDirection,
                                                  const OpenMesh::Vec3d& faceNormal, OpenMesh::Vec3d& dir0,
                                                  OpenMesh::Vec3d& dir1) const
{
    const std::size_t size = contour.points.size();
    // An open contour needs a neighbour on both sides of the segment.
    if (!closed && (i == 0 || i + 3 > size))
        return false;
    if (size < 3)
        return false;
    // A closed contour repeats its first point at the end, so the wrap steps over that copy. With
    // 5 points, segment 0 has neighbour 3 before it and segment 3 has neighbour 1 after it.
    const std::size_t prev = closed && i == 0 ? size - 2 : i - 1;
    const std::size_t next = closed && i + 2 >= size ? 1 : i + 2;
    // d0 runs forward into p0 and d1 runs backward into p1, so both point towards the inside of
    // the segment.
    OpenMesh::Vec3d d0, d1, nPrev, nNext;
    if (!RefinementNormalized(p0 - RefinementToVec3(contour.points[prev].position), d0) ||
        !RefinementNormalized(p1 - RefinementToVec3(contour.points[next].position), d1))
        return false;
    const auto prevFace = contour.points[prev].face;
    const auto nextFace = contour.points[i + 1].face;
    if (!prevFace.is_valid() || !nextFace.is_valid() || !RefinementNormalized(mesh->calc_face_normal(prevFace), nPrev) ||
        !RefinementNormalized(mesh->calc_face_normal(nextFace), nNext))
        return false;
    // The neighbouring segments' directions carried into this face's plane.
    if (!RefinementNormalized(OpenMesh::cross(OpenMesh::cross(nPrev + faceNormal, d0), faceNormal), dir0) ||
        !RefinementNormalized(OpenMesh::cross(OpenMesh::cross(nNext + faceNormal, d1), faceNormal), dir1))
        return false;
    // Both continuations must leave the chord to the same side, or the line has an inflection here
    // and no single bulge.
    const bool side0 = OpenMesh::dot(OpenMesh::cross(dir0, segmentDirection), faceNormal) > 0;
    const bool side1 = OpenMesh::dot(OpenMesh::cross(dir1, segmentDirection), faceNormal) > 0;
    if (side0 != side1)
        return false;
    // The sign tells whether the two rays close in on each other. With the chord along x, dir0
    // (0.8, -0.6) and dir1 (-0.8, -0.6) give -0.96, which fits side0 being true. Parallel rays
    // give 0 and are refused.
    const double turn = OpenMesh::dot(OpenMesh::cross(dir0, dir1), faceNormal);
    if (side0 ? !(turn < 0) : !(turn > 0))
        return false;
    // Neither continuation may turn far from the chord. dir1 runs back from p1, hence the negative
    // bound.
    return OpenMesh::dot(dir0, segmentDirection) >= halfSqrtTwo &&
           OpenMesh::dot(dir1, segmentDirection) <= -halfSqrtTwo;
}

// The fallback when the neighbours give no usable directions. A vanishing isoline direction at
// either end counts as failure, and the segment is then left alone.
bool GeodesicContourTracer::IsolineDirections(OpenMesh::FaceHandle face, const OpenMesh::Vec3d& p0,
                                              const OpenMesh::Vec3d& p1, OpenMesh::Vec3d& dir0,
                                              OpenMesh::Vec3d& dir1) const
{
    return RefinementNormalized(fieldCalculator.IsolineDirection(face, p0), dir0) &&
           RefinementNormalized(fieldCalculator.IsolineDirection(face, p1), dir1);
}

} // namespace geodesic
