/*
 * Fits the open ends of guide curves to the boundary of a mesh, cutting back an end that hangs
 * over it and carrying an end that stops short on to it along the mesh surface. Run must come
 * first: it sets the mode, mesh, distance calculator and boundary curves that the other steps
 * read. Each open guide is then handled at its start and at its end, against the boundary curve
 * nearest to that end. Trimming goes before extending, so an extension starts from the end the
 * trim left. Guides are changed in place, and Run reports whether a step claimed a change.
 */
#include "camcore/Polyline3dExtender.h"

#include "OpenMeshAdapters/BoundaryCurveFromOpenMesh.h"
#include "OpenMeshUtils/SliceByParallelPlanes.h"
#include "cadcam/ClosestPoints.h"
#include "cadcam/DistCalcPolyLineOpt.h"
#include "cadcam/MinSquaredDistance.h"
#include "camcore/CurveUtilities.h"
#include "camcore/MeshDistCalcHolder.h"
#include "meshtools/SmoothedNormal.h"
#include "misc/FastTrig.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace camcore {

namespace {

using ExtenderPolyline = cadcam::G3dPolyLine<double>;

constexpr double kExtenderPi = 3.141592653589793;

// A zero vector is passed through instead of being normalized, so degenerate differences stay zero
// and callers can test for them.
cadcam::Point3d UnitOrZero(const cadcam::Point3d& p)
{
    return p.IsZero() ? p : p.Normalized();
}

void TangentFrame(const cadcam::Point3d& normal, cadcam::Point3d& x, cadcam::Point3d& y)
{
    x = UnitOrZero(normal.GetPerpendicular());
    y = UnitOrZero(Cross(x, normal));
}

// A zero-length vector gives angle 0, which counts as "same direction" and so never exceeds a
// turning limit.
double AngleBetween(const cadcam::Point3d& a, const cadcam::Point3d& b)
{
    const double la = a.GetLength(), lb = b.GetLength();
    if (la * lb == 0)
        return 0;
    return misc::SafeAcos(Dot(a, b) / (la * lb), 0);
}

// Squared distance from p to the polyline and its nearest point.
double SquaredDistanceTo(const cadcam::Point3d& p, const ExtenderPolyline& polyline, cadcam::Point3d& nearest)
{
    double parameter = 0;
    // A single point has no segment to measure against, so it is compared directly. The polyline
    // must hold at least one point.
    nearest = polyline.GetPoints().front();
    if (polyline.GetPointCount() == 1)
        return (p - nearest).Length2();
    return cadcam::MinSquaredDistance::Calculate(p, polyline, parameter, nearest);
}

} // namespace

// Measures only within the plane perpendicular to the normal, so a height gap along the normal
// does not count. With normal (0,0,1), the points (0,0,5) and (3,4,0) give 9 + 16 = 25.
double ProjectedSquaredDistance(const cadcam::Point3d& normal, const cadcam::Point3d& a, const cadcam::Point3d& b)
{
    cadcam::Point3d x, y;
    TangentFrame(normal, x, y);
    const double du = Dot(a, x) - Dot(b, x), dv = Dot(a, y) - Dot(b, y);
    return du * du + dv * dv;
}

// All lengths scale with t. For t = 0.1 the reach is 1, the projected limit is 6 (squared, so
// about 2.45 reaches), snapping works within 0.05 (stored squared as 0.0025) and directions are
// taken over a chord of 2.
Polyline3dExtender::Polyline3dExtender(double t, double directionCos_, double crossingCos_)
    : reach(10 * t), directionCos(directionCos_), crossingCos(crossingCos_),
      maxProjectedDistance2(6 * (10 * t) * (10 * t)), turnBackAngle(kExtenderPi / 2), targetAngle(kExtenderPi / 3),
      snapDistance2(t * t / 4), chordLength(20 * t), tolerance(t)
{
}

bool Polyline3dExtender::Run(bool onFirstMesh, const CurveList& containment, MeshDistCalcHolder& holder,
                             GeodesicSmartProjection*, CurveList& guides, int kind_)
{
    kind = kind_;
    mesh = onFirstMesh ? holder.mesh : holder.secondMesh;
    if (!mesh)
        throw std::logic_error("The mesh is not set");
    distCalc = onFirstMesh ? holder.GetDistCalc() : holder.GetSecondDistCalc();

    boundaries.clear();
    std::vector<OpenMeshUtils::BoundaryPolyLine> lists;
    OpenMeshUtils::GetBoundaryPolyLinesOfTMesh(*mesh, lists, reach * (onFirstMesh ? 0.1 : 0.001), false);
    double longest = 0;
    for (const auto& list : lists) {
        ExtenderPolyline p;
        for (const auto& q : list)
            p.AddPoint(q);
        longest = std::max(longest, p.GetLength());
        boundaries.push_back(std::move(p));
    }
    // Drops boundary curves shorter than a tenth of the longest: with lengths 200, 30 and 15 the
    // limit is 20 and the last one goes. Walking from the back keeps the remaining indices valid
    // while erasing.
    for (std::size_t k = boundaries.size(); k-- > 0;)
        if (boundaries[k].GetLength() < 0.1 * longest)
            boundaries.erase(boundaries.begin() + static_cast<std::ptrdiff_t>(k));
    if (boundaries.empty()) {
        for (const auto& c : containment)
            if (c && c->GetPointCount() > 0)
                boundaries.push_back(*c);
        boundariesMissing = true;
    }
    if (boundaries.empty())
        return false;

    bool changed = false;
    for (const auto& guide : guides)
        if (guide && guide->GetPointCount() > 1)
            changed = ExtendPolyline(*guide) || changed;
    return changed;
}

bool Polyline3dExtender::ExtendPolyline(ExtenderPolyline& guide)
{
    if (guide.GetPointCount() < 2 || guide.IsClosed())
        return false;
    // The trim walks from an end only as far as the middle index. With two points that index is 1
    // and the walk from the end would have no segment to test; a third point gives each end one.
    if (guide.GetPointCount() == 2)
        guide.InsertPoint((guide.GetStartPoint() + guide.GetEndPoint()) * 0.5, 1);
    // Both results are stored before they are combined, so that the second end is handled even
    // when the first one changed.
    const bool r1 = ExtendEnd(guide, false);
    const bool r2 = ExtendEnd(guide, true);
    return r1 || r2;
}

bool Polyline3dExtender::ExtendEnd(ExtenderPolyline& guide, bool atEnd)
{
    const cadcam::Point3d e = atEnd ? guide.GetEndPoint() : guide.GetStartPoint();
    std::size_t nearest = 0;
    if (boundaries.size() >= 2) {
        double best = 0;
        for (std::size_t k = 0; k < boundaries.size(); ++k) {
            cadcam::Point3d w;
            const double d = SquaredDistanceTo(e, boundaries[k], w);
            if (k == 0 || d < best) {
                best = d;
                nearest = k;
            }
        }
    }
    const ExtenderPolyline& boundary = boundaries[nearest];
    bool t1 = false, t2 = false;
    // Kind 1 only trims, kind 2 only extends, and other values do both. The boundary picked for
    // the untrimmed end serves both steps.
    if (kind != 2)
        t1 = TrimOverhang(guide, atEnd, boundary);
    if (kind != 1) {
        if (guide.GetPointCount() == 2)
            guide.InsertPoint((guide.GetStartPoint() + guide.GetEndPoint()) * 0.5, 1);
        t2 = ExtendAlongSurface(guide, atEnd, boundary);
    }
    return t1 || t2;
}

// Gives the end point e and a point r further inside, so that e - r points outward. r is the first
// point more than chordLength from e, which keeps a short crooked last segment from setting the
// direction; if none is that far, r is the opposite end.
void Polyline3dExtender::EndDirectionPoints(const ExtenderPolyline& guide, bool atEnd, cadcam::Point3d& r, cadcam::Point3d& e) const
{
    const auto& points = guide.GetPoints();
    const std::size_t n = points.size();
    e = atEnd ? points[n - 1] : points[0];
    r = atEnd ? points[0] : points[n - 1];
    for (std::size_t k = 1; k < n; ++k) {
        const cadcam::Point3d& p = atEnd ? points[n - 1 - k] : points[k];
        r = p;
        if ((p - e).GetLength() > chordLength)
            break;
    }
}

bool Polyline3dExtender::TrimOverhang(ExtenderPolyline& guide, bool atEnd, const ExtenderPolyline& boundary) const
{
    const std::size_t n = guide.GetPointCount();
    if (n < 2)
        return false;
    const cadcam::Point3d e0 = atEnd ? guide.GetEndPoint() : guide.GetStartPoint();
    cadcam::Point3d w;
    if (SquaredDistanceTo(e0, boundary, w) < reach - 1e-12)
        return false;
    cadcam::Point3d r, e;
    EndDirectionPoints(guide, atEnd, r, e);
    cadcam::Point3d nearestPoint, normal;
    meshtools::GetNearestPointAndSmoothedNormal(reach, e, UnitOrZero(e - r), distCalc, nearestPoint, normal);

    const auto& points = guide.GetPoints();
    const long step = atEnd ? -1 : 1;
    const long middle = static_cast<long>(n / 2);
    bool found = false;
    double best = 0;
    long keptIndex = 0;
    cadcam::Point3d p, h;
    // Walks inward over at most half of the guide, so the trims of the two ends stay in their own
    // halves. With 7 points the start tests segments from indices 0, 1, 2 and the end from 6, 5,
    // 4. The walk stops at the first point near the mesh, because the overhang ends there.
    for (long i = atEnd ? static_cast<long>(n) - 1 : 0; atEnd ? i > middle : i < middle; i += step) {
        if (distCalc->CalcDistance(points[static_cast<std::size_t>(i)]) < reach - 1e-12)
            break;
        const long j = i + step;
        double value = 0;
        cadcam::Point3d onGuide, onMesh;
        if (ClosestBoundaryApproach(boundary, points[static_cast<std::size_t>(i)], points[static_cast<std::size_t>(j)],
                                    normal, value, onGuide, onMesh)
            && (!found || value < best)) {
            found = true;
            best = value;
            keptIndex = i;
            p = onGuide;
            h = onMesh;
        }
    }
    if (!found)
        return false;
    if ((p - h).Length2() > reach + 1e-12) {
        // d1 points outward along the guide at the cut and d2 from the cut towards the mesh. The
        // trim is refused only if these directions disagree and the projected gap is also too
        // large; either one alone is tolerated.
        const cadcam::Point3d d1 = UnitOrZero(points[static_cast<std::size_t>(keptIndex)]
                                    - points[static_cast<std::size_t>(keptIndex + step)]);
        const cadcam::Point3d d2 = UnitOrZero(h - p);
        if (!IsDirectionCompatible(normal, d1, d2) && ProjectedSquaredDistance(normal, h, p) >= maxProjectedDistance2 - 1e-12)
            return false;
    }
    // The points are copied because the guide is cleared before it is refilled.
    std::vector<cadcam::Point3d> kept(points.begin(), points.end());
    // The cut point p replaces the outer vertex at keptIndex and everything beyond it. With 7
    // points and keptIndex 5 at the end, points 0 to 4 remain, followed by p; with keptIndex 1 at
    // the start, p goes before point 2.
    if (atEnd) {
        kept.resize(static_cast<std::size_t>(keptIndex));
        kept.push_back(p);
    } else {
        kept.erase(kept.begin(), kept.begin() + keptIndex + 1);
        kept.insert(kept.begin(), p);
    }
    guide.Clear();
    for (const auto& q : kept)
        guide.AddPoint(q);
    return true;
}

// Finds the boundary segment that passes closest to the guide segment a0-a1, seen along the
// normal. The outputs are set only when true is returned; onMesh is the mesh point nearest to the
// boundary point, not the boundary point itself.
bool Polyline3dExtender::ClosestBoundaryApproach(const ExtenderPolyline& boundary, const cadcam::Point3d& a0, const cadcam::Point3d& a1,
                                                 const cadcam::Point3d& normal, double& value, cadcam::Point3d& onGuide,
                                                 cadcam::Point3d& onMesh) const
{
    bool found = false;
    const cadcam::Point3d d = UnitOrZero(a1 - a0);
    const auto& b = boundary.GetPoints();
    for (std::size_t k = 0; k + 1 < b.size(); ++k) {
        const cadcam::Point3d c = UnitOrZero(b[k + 1] - b[k]);
        // Boundary segments running nearly parallel to the guide segment are no crossing and are
        // passed over.
        if (std::fabs(Dot(c, d)) > crossingCos)
            continue;
        cadcam::Point3d q, onBoundary;
        if (!cadcam::SegmentSegmentClosestPoints(a0, a1, b[k], b[k + 1], q, onBoundary))
            continue;
        cadcam::Point3d m, n;
        meshtools::GetNearestPointAndSmoothedNormal(reach, onBoundary, c, distCalc, m, n);
        const double v = ProjectedSquaredDistance(normal, q, onBoundary);
        if (!found || v < value) {
            found = true;
            value = v;
            onGuide = q;
            onMesh = m;
            // Zero cannot be beaten, so the search can end.
            if (value == 0)
                break;
        }
    }
    return found;
}

// Compares the directions within the tangent plane of the normal. If d2 vanishes there it has no
// direction to contradict and passes; if only d1 vanishes, the cosine is taken as 0.
bool Polyline3dExtender::IsDirectionCompatible(const cadcam::Point3d& normal, const cadcam::Point3d& d1, const cadcam::Point3d& d2) const
{
    cadcam::Point3d x, y;
    TangentFrame(normal, x, y);
    const double u1 = Dot(d1, x), v1 = Dot(d1, y), u2 = Dot(d2, x), v2 = Dot(d2, y);
    const double l2 = u2 * u2 + v2 * v2;
    if (std::fabs(l2) <= 1e-16)
        return true;
    const double l1 = u1 * u1 + v1 * v1;
    const double cosine = l1 > 0 ? (u1 * u2 + v1 * v2) / std::sqrt(l1 * l2) : 0.0;
    return cosine >= directionCos - 1e-12;
}

bool Polyline3dExtender::ExtendAlongSurface(ExtenderPolyline& guide, bool atEnd, const ExtenderPolyline& boundary) const
{
    const cadcam::Point3d e0 = atEnd ? guide.GetEndPoint() : guide.GetStartPoint();
    cadcam::Point3d w;
    const double s2 = SquaredDistanceTo(e0, boundary, w);
    if (std::fabs(s2) <= 1e-24)
        return false;
    auto addAtEnd = [&](const cadcam::Point3d& p) {
        if (atEnd)
            guide.AddPoint(p);
        else
            guide.InsertPoints(&p, &p + 1, guide.begin());
    };
    // Within half of t the nearest boundary point is simply appended, since so short a gap needs
    // no path along the surface.
    if (s2 <= snapDistance2) {
        addAtEnd(w);
        return true;
    }
    if (boundariesMissing)
        throw std::runtime_error("todo...");
    cadcam::Point3d r, e;
    EndDirectionPoints(guide, atEnd, r, e);
    cadcam::Point3d c = e - r;
    if (c.GetLength() <= 1e-16)
        return false;
    cadcam::Point3d target;
    // This call also leaves c at unit length; later uses need only its direction.
    if (!FindTargetPoint(boundary, e, c, w, target))
        return false;
    ExtenderPolyline slice;
    // Without a usable section curve the end is joined to the target by a straight segment.
    if (SliceToTarget(target, e, slice) && slice.GetPointCount() > 0)
        InsertSliceCurve(guide, atEnd, target, e, c, slice);
    else
        addAtEnd(target);
    return true;
}

// Picks the boundary point that deviates least in angle from the outward direction c as seen from
// e, not the nearest one.
bool Polyline3dExtender::FindTargetPoint(const ExtenderPolyline& boundary, const cadcam::Point3d& e, cadcam::Point3d& c, const cadcam::Point3d& w,
                                         cadcam::Point3d& target) const
{
    // Larger than any angle acos can return, so the first candidate is always taken.
    double best = 2 * kExtenderPi;
    bool found = false;
    const auto& b = boundary.GetPoints();
    for (std::size_t k = 0; k + 1 < b.size(); ++k) {
        const cadcam::Point3d u = b[k + 1] - b[k];
        const cadcam::Point3d wv = b[k] - e;
        const double den = Dot(u, u) * Dot(c, wv) - Dot(u, c) * Dot(u, wv);
        if (std::fabs(den) <= 1e-16)
            continue;
        // Parameter on the segment where the angle to c is stationary, clamped to the segment
        // below. With e at the origin, c = (1,0,0), b[k] = (2,-1,0) and u = (0,4,0), den is 32 and
        // t = 8/32 = 0.25, giving (2,0,0), straight ahead.
        const double t = (Dot(u, c) * Dot(wv, wv) - Dot(u, wv) * Dot(c, wv)) / den;
        cadcam::Point3d v;
        if (t <= 1e-12)
            v = b[k];
        else if (t >= 1 - 1e-12)
            v = b[k + 1];
        else
            v = b[k] + u * t;
        const double scale = (v - e).GetLength() * c.GetLength();
        if (std::fabs(scale) <= 1e-16)
            continue;
        const double angle = misc::SafeAcos(Dot(v - e, c) / scale, 0);
        if (angle < best) {
            best = angle;
            target = v;
            found = true;
        }
    }
    c.Normalize();
    if (!found)
        return false;
    // If the nearest boundary point w lies more than 90 degrees off the outward direction, or
    // coincides with e, the end may already be past the boundary. The target is then accepted only
    // within 60 degrees of c.
    const bool behind = w == e || AngleBetween(w - e, c) > turnBackAngle;
    return !(behind && AngleBetween(UnitOrZero(target - e), c) > targetAngle);
}

bool Polyline3dExtender::SliceToTarget(const cadcam::Point3d& target, const cadcam::Point3d& e, ExtenderPolyline& slice) const
{
    const cadcam::Point3d r = UnitOrZero(target - e);
    cadcam::Point3d nearest, normal;
    distCalc->CalcDistance(target, nearest, normal);
    const cadcam::Point3d n = UnitOrZero(normal);
    // The cutting plane passes through e and contains both the direction to the target and the
    // mesh normal there. If those two are parallel, or the target equals e, no plane is defined.
    const cadcam::Point3d planeNormal = UnitOrZero(Cross(n, r));
    if (planeNormal.IsZero())
        return false;
    std::vector<std::vector<ExtenderPolyline>> sections;
    OpenMeshUtils::SliceTMeshByParallelPlanes(*mesh, planeNormal * -1.0, e, 1, 1, false, 0, true, sections);
    CurveList curves;
    for (const auto& plane : sections)
        for (const auto& p : plane)
            if (p.GetPointCount() > 1)
                curves.push_back(std::make_shared<ExtenderPolyline>(p));
    // The section may come in pieces, so end merging is repeated with a growing argument until one
    // curve is left or the limit is reached.
    for (int k = 1; k < 100 && curves.size() > 1; k += 2) {
        bool merged = false;
        cadcam::MergePolyLinesAtEnds(true, k, tolerance, merged, curves);
    }
    if (curves.empty())
        return false;
    auto nearestTo = [&](const cadcam::Point3d& q) {
        std::size_t index = 0;
        double best = 0;
        for (std::size_t k = 0; k < curves.size(); ++k) {
            cadcam::Point3d foot;
            const double d = SquaredDistanceTo(q, *curves[k], foot);
            if (k == 0 || d < best) {
                best = d;
                index = k;
            }
        }
        return index;
    };
    // Both points must be nearest to the same curve; otherwise the section offers no continuous
    // path from e to the target.
    const std::size_t toTarget = nearestTo(target);
    if (toTarget != nearestTo(e))
        return false;
    slice = *curves[toTarget];
    return true;
}

void Polyline3dExtender::InsertSliceCurve(ExtenderPolyline& guide, bool atEnd, const cadcam::Point3d& target, const cadcam::Point3d& e,
                                          const cadcam::Point3d& c, const ExtenderPolyline& slice) const
{
    cadcam::DistCalcPolyLineOpt calculator(slice);
    cadcam::Point3d foot;
    double parameter = 0;
    std::uint64_t kT = 0, kE = 0;
    calculator.CalcMinDistance(target, foot, parameter, kT);
    calculator.CalcMinDistance(e, foot, parameter, kE);
    const auto& s = slice.GetPoints();
    // Takes the slice vertices strictly between the two feet. With kE = 2 and kT = 5 these are 3,
    // 4 and 5; with the values swapped the same vertices are reversed, so the path always leads
    // from e to the target. Equal indices leave only the target.
    std::vector<cadcam::Point3d> range(s.begin() + static_cast<std::ptrdiff_t>(std::min(kT, kE) + 1),
                             s.begin() + static_cast<std::ptrdiff_t>(std::max(kT, kE) + 1));
    if (kT < kE)
        std::reverse(range.begin(), range.end());
    ExtenderPolyline ext;
    for (const auto& p : range)
        ext.AddPoint(p);
    ext.AddPoint(target);

    const auto& x = ext.GetPoints();
    // The path is checked over a chord at its beginning and again at its end. If either turns more
    // than 90 degrees from the outward direction, the guide stays as it is.
    if (x.size() > 1) {
        const cadcam::Point3d& g0 = x.front();
        cadcam::Point3d f0 = x.back();
        for (std::size_t k = 1; k < x.size(); ++k)
            if ((x[k] - g0).GetLength() > chordLength) {
                f0 = x[k];
                break;
            }
        if (AngleBetween(f0 - g0, c) > turnBackAngle)
            return;
        const cadcam::Point3d& g1 = x.back();
        cadcam::Point3d f1 = x.front();
        for (std::size_t k = x.size() - 1; k-- > 0;)
            if ((x[k] - g1).GetLength() > chordLength) {
                f1 = x[k];
                break;
            }
        if (AngleBetween(g1 - f1, c) > turnBackAngle)
            return;
    }
    if (atEnd) {
        guide.InsertPoints(x.begin(), x.end(), guide.end());
    } else {
        // At the start the path has to read from the target inward, so it is reversed before it
        // goes in front of the first point.
        std::vector<cadcam::Point3d> reversed(x.rbegin(), x.rend());
        guide.InsertPoints(reversed.begin(), reversed.end(), guide.begin());
    }
}

} // namespace camcore
