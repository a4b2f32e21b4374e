// Merging neighbouring windows of one edge into one window that gives their
// distances within the run's relative merge tolerance.
#include "geodesic/GeodesicT.h"

#include <cmath>

namespace db {

namespace {

// Used for distances, as the smallest slope magnitude divided by in PS_MERGE, and as an angle in
// degrees in MergeKeepsRayDirections, so changing it moves all these limits at once.
constexpr double kMergeEps = 1e-8;
constexpr double kSlack = 1e-12;
constexpr double kDegrees = 57.29577951308232;
// Outside repair mode only the relative tolerance limits a merge.
constexpr double kRepairDeviation = 1e-4;

} // namespace

// On success w covers both windows and true is returned; on failure w keeps its old value. Both
// must lie on the same halfedge, because their parameters b0 and b1 are compared directly.
template <class MeshT>
bool GeodesicT<MeshT>::MergeWindows(WindowT& w, const WindowT& other)
{
    if (w.halfedge != other.halfedge)
        return false;
    // Without a tolerance only a merge at a distance below 1e-8 can stand,
    // and only where one of the two comes that close to its source: spare
    // the rest the work.
    if (!(mergeTolerance_ > 0) && WindowMinDistance(w) >= kMergeEps && WindowMinDistance(other) >= kMergeEps)
        return false;
    // The merge functions overwrite w, so this copy serves both as the reference for the error
    // check and as the value to restore on refusal.
    const WindowT saved = w;
    bool merged = false;
    if (w.kind == 0 && other.kind == 0) {
        merged = MergePointWindows(w, other);
    } else if (w.kind == 1 && other.kind == 1) {
        merged = MergePlaneWindows(w, other);
    } else if ((w.kind == 0 && other.kind == 1) || (w.kind == 1 && other.kind == 0)) {
        // A short plane wave beside a point source may pass for a point source.
        WindowT a = w;
        WindowT b = other;
        // Only the local copies are converted. If the plane window is too long for its distance,
        // the kinds still differ below and nothing is merged.
        for (WindowT* x : {&a, &b})
            if (x->kind == 1 && IsConvertiblePlaneWindow(*x))
                ConvertPlaneToPointWindow(*x);
        if (a.kind == 0 && b.kind == 0) {
            merged = MergePointWindows(a, b);
            w = a;
        }
    } else {
        return false;
    }
    if (!merged || !IsValidWindow(w) || !IsMergeErrorAcceptable(w, saved, other)) {
        w = saved;
        return false;
    }
    w.UpdateMinDistance();
    return true;
}

// Finds one pseudo-source for both windows and keeps the total distance at the two outer ends. The
// windows may come in either order; with equal b0, other counts as the left one.
template <class MeshT>
bool GeodesicT<MeshT>::MergePointWindows(WindowT& w, const WindowT& other)
{
    const WindowT old = w;
    double sigma = 0;
    if (other.b0 > w.b0) {
        if (!PS_MERGE(w, other, sigma))
            return false;
        // d0 + sigma is what must survive: with d0 = 3 and sigma = 2, a new sigma of 1 gives d0 =
        // 4, and the total stays 5. This has to run before w.sigma is replaced.
        w.d0 = w.d0 + w.sigma - sigma;
        w.d1 = other.d1 + other.sigma - sigma;
        w.b1 = other.b1;
        w.sigma = sigma;
        if (MergeKeepsRayDirections(old, other, w))
            return true;
    } else {
        if (!PS_MERGE(other, w, sigma))
            return false;
        w.d0 = other.d0 + other.sigma - sigma;
        // Here w is the right window, so its own d1 is rebased with its old sigma, again before
        // that is overwritten.
        w.d1 = w.d1 + w.sigma - sigma;
        w.b0 = other.b0;
        w.sigma = sigma;
        if (MergeKeepsRayDirections(other, old, w))
            return true;
    }
    w = old;
    return false;
}

// Computes the sigma of a common pseudo-source, with left and right given in edge order. The
// output means something only when true is returned, as some refusals come before it is set and
// one after.
template <class MeshT>
bool GeodesicT<MeshT>::PS_MERGE(const WindowT& left, const WindowT& right, double& sigma) const
{
    auto c0 = PseudoSourcePosition(left);
    auto c1 = PseudoSourcePosition(right);
    if (c0.y < 0 || c1.y < 0) {
        c0.y = -c0.y;
        c1.y = -c1.y;
    }
    const double b0 = left.b0;
    const double b1 = right.b1;
    const double il = left.d0 + left.sigma;
    const double ir = right.d1 + right.sigma;
    // Both e and h divide by this difference, so windows with equal total distances at the outer
    // ends are refused.
    if (std::abs(ir - il) < kMergeEps)
        return false;
    // A pseudo-source at (x, y) with distance e*x + h reproduces il at b0
    // and ir at b1 exactly when y^2 = A x^2 + B x + C.
    const double e = (b1 - b0) / (ir - il);
    // Subtracting the two circle equations leaves sigma linear in x. For b0 = 0, b1 = 4, il = 3,
    // ir = 5 this gives e = 2, h = 0 and y^2 = 3x^2 - 12x + 9; x = 0 yields the source (0, 3) with
    // sigma 0, at distances 3 and 5 from the ends.
    const double h = (b0 * b0 - b1 * b1 - il * il + ir * ir) / (2 * (ir - il));
    const double A = e * e - 1;
    const double B = 2 * e * (h - il) + 2 * b0;
    const double C = (il - h) * (il - h) - b0 * b0;
    // On the edge itself y^2 is 0 by construction; rounding must not turn
    // that into a failure.
    const auto Height2 = [&](double x) {
        const double y2 = A * x * x + B * x + C;
        return y2 < 0 && y2 >= -kSlack ? 0.0 : y2;
    };
    // It must lie in the wedge of the two old pseudo-sources.
    const double n0x = c0.y, n0y = b0 - c0.x;
    // n0 and n1 are normals to the outer rays, through b0 and b1, pointing inward. A source at (0,
    // 3) with b0 = 0 gives n0 = (3, 0), so the test becomes x >= 0.
    const double n1x = -c1.y, n1y = c1.x - b1;
    const auto inWedge = [&](double x, double y) {
        return n0x * x + n0y * y - n0x * b0 >= -kSlack && n1x * x + n1y * y - n1x * b1 >= -kSlack;
    };
    // The first two rows intersect the curve of candidates with the two wedge lines, the third
    // with the edge itself. The line equations are squared to remove y, which adds mirrored
    // solutions, so every root is tested against the wedge below.
    const double curves[3][3] = {
        {A * n0y * n0y - n0x * n0x, B * n0y * n0y + 2 * b0 * n0x * n0x, C * n0y * n0y - b0 * b0 * n0x * n0x},
        {A * n1y * n1y - n1x * n1x, B * n1y * n1y + 2 * b1 * n1x * n1x, C * n1y * n1y - b1 * b1 * n1x * n1x},
        {A, B, C}};
    double minSx = 1e308;
    double maxSx = -1e308;
    for (const auto& q : curves) {
        double roots[2] = {0, 0};
        const int count = SolveQuadratic(q[0], q[1], q[2], roots[0], roots[1], kSlack);
        for (int i = 0; i < count; ++i) {
            const double t = roots[i];
            const double y2 = Height2(t);
            if (y2 < 0)
                return false;
            const double y = std::sqrt(y2);
            if (!(y >= -kSlack && inWedge(t, y)))
                continue;
            // The first root sets only the lower bound. If a smaller one follows, the earlier
            // minimum becomes the upper bound: roots 3 then 1 end as the range 1 to 3.
            if (t < minSx) {
                if (minSx != 1e308 && minSx > maxSx)
                    maxSx = minSx;
                minSx = t;
            } else if (t > maxSx) {
                maxSx = t;
            }
        }
    }
    double lo = minSx != 1e308 ? minSx : -1e10;
    double hi = maxSx != -1e308 ? maxSx : 1e10;
    double x = 0;
    // The admissible point with the smallest sigma, sigma within [0, il].
    if (e > 0) {
        lo = std::max(lo, -h / e);
        hi = std::min(hi, (il - h) / e);
        x = lo;
    } else {
        if (std::abs(e) <= kMergeEps)
            return false;
        lo = std::max(lo, (il - h) / e);
        hi = std::min(hi, -h / e);
        x = hi;
    }
    // The chosen x may come from a sigma limit and not from a root, so its height and its place in
    // the wedge are tested again.
    const double y2 = Height2(x);
    if (!(y2 >= 0) || !inWedge(x, std::sqrt(y2)))
        return false;
    sigma = e * x + h;
    if (std::abs(sigma) <= kSlack && sigma < 0)
        sigma = 0;
    return sigma >= 0;
}

template <class MeshT>
bool GeodesicT<MeshT>::MergePlaneWindows(WindowT& w, const WindowT& other)
{
    // Plane waves start at sources of distance 0, so sigma stays as it is.
    if (other.b0 > w.b0) {
        w.d0 += w.sigma;
        w.b1 = other.b1;
        w.d1 = other.d1 + other.sigma;
    } else {
        w.d1 += w.sigma;
        w.b0 = other.b0;
        w.d0 = other.d0 + other.sigma;
    }
    return true;
}

// Asks whether (length / (2 * mean))^2 is below a tenth of the tolerance. With tolerance 0.01 and
// length 1, a mean of 20 gives 0.000625 < 0.001 and passes; a mean of 10 gives 0.0025 and fails.
// Zero tolerance converts nothing.
template <class MeshT>
bool GeodesicT<MeshT>::IsConvertiblePlaneWindow(const WindowT& w) const
{
    const double length = w.b1 - w.b0;
    const double mean = (w.d0 + w.d1) / 2;
    return 0.1 * mergeTolerance_ > 0.25 * length * length / (mean * mean);
}

template <class MeshT>
void GeodesicT<MeshT>::ConvertPlaneToPointWindow(WindowT& w) const
{
    const WindowT plane = w;
    // The kind must change before the deviation is measured: otherwise w and its copy would be
    // identical and the added error would be 0.
    w.kind = 0;
    double at = 0;
    w.mergeError += PlaneWindowDeviation(w, plane, at);
}

template <class MeshT>
bool GeodesicT<MeshT>::MergeKeepsRayDirections(const WindowT& left, const WindowT& right, const WindowT& merged) const
{
    // Only the directions of the rays matter here, not the far vertex.
    double x2 = 0;
    double y2 = 0;
    const auto behind = mesh_->opposite_halfedge_handle(left.halfedge);
    if (!mesh_->is_boundary(behind)) {
        const auto face = UnfoldFace(behind);
        x2 = face.x2;
        y2 = face.y2;
    }
    const auto l = WindowRays(left, x2, y2);
    const auto r = WindowRays(right, x2, y2);
    const auto m = WindowRays(merged, x2, y2);
    if (!l.ok || !r.ok || !m.ok)
        return false;
    // A zero vector has no direction, yet atan2(0, 0) yields 0 and would pass for a ray along the
    // y axis.
    const auto zero = [](const EdgePoint2& d) { return d.x == 0 && d.y == 0; };
    if (zero(l.c0.dir) || zero(r.c1.dir) || zero(m.c0.dir) || zero(m.c1.dir))
        return false;
    const auto turn = [](const EdgePoint2& a, const EdgePoint2& b) {
        return std::abs(std::atan2(a.x, a.y) - std::atan2(b.x, b.y)) * kDegrees;
    };
    // The merged rays must not turn outward beyond the old outer rays.
    if (m.c0.dir.x > l.c0.dir.x)
        return turn(m.c0.dir, l.c0.dir) <= kMergeEps;
    if (m.c1.dir.x < r.c1.dir.x)
        return turn(m.c1.dir, r.c1.dir) <= kMergeEps;
    return true;
}

// Tests the error at the seam and, for a merged point window, at the interior extremes of both old
// windows. It writes mergeError before the last test, so the caller has to restore the window on
// refusal.
template <class MeshT>
bool GeodesicT<MeshT>::IsMergeErrorAcceptable(WindowT& merged, const WindowT& first, const WindowT& second) const
{
    const WindowT* a = &first;
    const WindowT* b = &second;
    if (a->b0 > b->b0)
        std::swap(a, b);
    const double x = a->b1;
    double dist = DistanceAtParameter(merged, x);
    double err = std::max(std::abs(dist - DistanceAtParameter(*b, x)), std::abs(dist - DistanceAtParameter(*a, x)));
    if (merged.kind == 0) {
        for (const WindowT* w : {a, b}) {
            double at = 1;
            double deviation = 0;
            if (w->kind == 0)
                deviation = PointWindowDeviation(merged, *w, at);
            else if (w->kind == 1)
                deviation = PlaneWindowDeviation(merged, *w, at);
            else
                continue;
            if (deviation > err) {
                err = deviation;
                dist = at;
            }
        }
    }
    if (dist < kMergeEps)
        return true;
    // One merge may use a tenth of the tolerance, the accumulated error all of it. With tolerance
    // 0.01, distance 10 and err 0.005, this step passes at 0.0005; an earlier mergeError of 0.06
    // then gives 0.0065 and is accepted, while 0.096 gives 0.0101 and is refused. The negated
    // comparison also refuses NaN.
    if (!(err / dist < 0.1 * mergeTolerance_))
        return false;
    if (repairMode_ && !(err < kRepairDeviation))
        return false;
    merged.mergeError = std::max(a->mergeError, b->mergeError) + err;
    return merged.mergeError / dist < mergeTolerance_;
}

namespace {

// The largest |merged - w| over the candidate points inside w, and the
// merged distance there (1 when no candidate lies inside).
template <class G, class W>
double LargestDeviation(const G& g, const W& merged, const W& w, std::initializer_list<double> candidates,
                        double& distance)
{
    double largest = 0;
    bool found = false;
    distance = 1;
    for (const double t : candidates) {
        // Written as a negation so that a NaN candidate is skipped like one outside the window.
        if (!(t >= w.b0 && t <= w.b1))
            continue;
        const double dm = g.DistanceAtParameter(merged, t);
        const double deviation = std::abs(dm - g.DistanceAtParameter(w, t));
        if (!found || deviation > largest) {
            largest = deviation;
            distance = dm;
            found = true;
        }
    }
    return largest;
}

} // namespace

// Looks only at interior extremes; the seam is measured by IsMergeErrorAcceptable, and the merge
// itself reproduces the outer ends.
template <class MeshT>
double GeodesicT<MeshT>::PointWindowDeviation(const WindowT& merged, const WindowT& w, double& distance) const
{
    const auto c0 = PseudoSourcePosition(merged);
    const auto c = PseudoSourcePosition(w);
    // Where the two distance functions have equal slopes.
    const double A = c0.y * c0.y - c.y * c.y;
    const double B = 2 * (c0.x * c.y * c.y - c.x * c0.y * c0.y);
    // Squaring the slope equation also admits opposite slopes. Sources (0, 2) and (3, 1) give 3t^2
    // - 24t + 36 = 0: at t = 6 the slopes agree, at t = 2 they are opposite. The extra root is
    // just one more point to measure.
    const double C = c.x * c.x * c0.y * c0.y - c0.x * c0.x * c.y * c.y;
    double r1 = 0;
    double r2 = 0;
    const int count = SolveQuadratic(A, B, C, r1, r2, 0);
    if (count == 2)
        return LargestDeviation(*this, merged, w, {r1, r2}, distance);
    if (count == 1)
        return LargestDeviation(*this, merged, w, {r1}, distance);
    // NaN marks a fallback candidate that cannot be formed, and LargestDeviation then passes over
    // it.
    const double nan = std::nan("");
    const double q1 = B != 0 && std::isnormal(C / B) ? std::abs(C / B) : nan;
    const double q2 = A != 0 && std::isnormal(B / (2 * A)) ? std::abs(B / (2 * A)) : nan;
    return LargestDeviation(*this, merged, w, {q1, q2}, distance);
}

template <class MeshT>
double GeodesicT<MeshT>::PlaneWindowDeviation(const WindowT& merged, const WindowT& w, double& distance) const
{
    distance = 1;
    const double a = (w.d1 - w.d0) / (w.b1 - w.b0);
    // A slope of magnitude 1 or more has no matching point on a point-source distance, and a
    // window of zero width has no slope; both report deviation 0 at distance 1.
    if (!(std::abs(a) < 1))
        return 0;
    const auto s = PseudoSourcePosition(merged);
    // Where the point-source distance has the plane's slopes -|a| and +|a|.
    const double c = std::abs(s.y) * std::sqrt(a * a / (1 - a * a));
    // For d0 = 3, d1 = 6 over a length of 5 the slope is 0.6, and a source height of 4 gives c =
    // 3, where the point-source slope is 3 / 5. Both signs are tried because the window may lie on
    // either side of s.x.
    return LargestDeviation(*this, merged, w, {s.x - c, s.x + c}, distance);
}

// The template bodies exist only in this source file, so a member called from elsewhere needs its
// explicit instantiation here to link.
template bool MeshGeodesic::MergeWindows(MeshWindow&, const MeshWindow&);
template bool MeshGeodesic::MergePointWindows(MeshWindow&, const MeshWindow&);
template bool MeshGeodesic::PS_MERGE(const MeshWindow&, const MeshWindow&, double&) const;
template bool MeshGeodesic::MergePlaneWindows(MeshWindow&, const MeshWindow&);
template bool MeshGeodesic::IsConvertiblePlaneWindow(const MeshWindow&) const;
template void MeshGeodesic::ConvertPlaneToPointWindow(MeshWindow&) const;
template bool MeshGeodesic::MergeKeepsRayDirections(const MeshWindow&, const MeshWindow&, const MeshWindow&) const;
template bool MeshGeodesic::IsMergeErrorAcceptable(MeshWindow&, const MeshWindow&, const MeshWindow&) const;
template double MeshGeodesic::PointWindowDeviation(const MeshWindow&, const MeshWindow&, double&) const;
template double MeshGeodesic::PlaneWindowDeviation(const MeshWindow&, const MeshWindow&, double&) const;

} // namespace db
