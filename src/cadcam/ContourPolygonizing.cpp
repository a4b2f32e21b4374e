/*
 * Turns contours into polylines, reduces their points and checks the resulting set for
 * self-intersections. Each contour is flattened at x/2 first, then thinned, then optionally
 * shortened by a greedy chord walk, so the later steps work on points and no longer on the contour
 * itself. Both reductions use x/1000, a small fraction of the flattening tolerance. No state is
 * kept between calls.
 */
#include "cadcam/ContourPolygonizing.h"

#include "cadcam/G2dGeometryPolygonizer.h"
#include "cadcam/MinSquaredDistance.h"
#include "cadcam/PolyLineIntersection.h"
#include "cadcam/PolyLineThinning.h"

#include <cmath>
#include <stdexcept>

namespace cadcam {

namespace {

// The tolerance scales with a alone, so argument order matters, and a zero a matches only a zero
// b.
bool IsRelativelyEqual(double a, double b, double t)
{
    return std::fabs(a - b) <= t * std::fabs(a);
}

// Every point from k up to j (not included) lies within t of the chord k-j.
bool ChordCoversPoints(const G2dPolyLine<double>& poly, std::size_t k, std::size_t j, double t)
{
    for (std::size_t i = k; i < j; ++i) {
        double parameter;
        Point2d foot;
        // The projection yields a squared distance, hence the comparison with t * t.
        if (ProjectPointOnSegment(poly[i], poly[k], poly[j], parameter, foot) > t * t)
            return false;
    }
    return true;
}

// The chord to the direct neighbour is accepted untested, so the result is at least k + 1 and the
// caller's loop advances. The search ends at the first chord that fails, even if a longer one
// would fit again.
std::size_t FarthestCoveredPoint(const G2dPolyLine<double>& poly, std::size_t k, double t)
{
    const std::size_t n = poly.GetPointCount();
    if (k + 2 >= n)
        return n - 1;
    std::size_t j = k + 2;
    while (j < n && ChordCoversPoints(poly, k, j, t))
        ++j;
    return j - 1;
}

} // namespace

std::vector<G2dPolyLine<double>> PolygonizeContours(const G2dContours& contours, double x, bool simplify)
{
    std::vector<G2dPolyLine<double>> result;
    for (const auto& contour : contours) {
        G2dPolyLine<double> polyline;
        if (contour->GetElementCount() == 1 && std::fabs(contour->GetLength()) <= 0) {
            polyline.AddPoint(contour->GetStartPoint());
        } else {
            Polygonize(*contour, polyline, x / 2);
            if (contour->IsClosed(1e-12))
                polyline.Close();
        }
        polyline = ThinPolyLine(polyline, x / 1000);
        if (simplify)
            polyline = SimplifyByChord(polyline, x / 1000, false);
        const std::size_t n = polyline.GetPointCount();
        if (n == 1 || (n == 3 && polyline.IsClosed()))
            continue;
        result.push_back(std::move(polyline));
    }
    return result;
}

std::vector<G2dPolyLine<double>> RepairSelfIntersections(const std::vector<G2dPolyLine<double>>&, double)
{
    return {};
}

std::vector<G2dPolyLine<double>> PolygonizeWithoutSelfIntersection(const G2dContours& contours, double x,
                                                                   bool simplify)
{
    const std::vector<G2dPolyLine<double>> p = PolygonizeContours(contours, x, simplify);
    std::vector<G2dPolyLine<double>> candidate = p;
    if (!HasIntersectionsOrFolds(candidate))
        return candidate;
    for (int attempt = 0; attempt < 6; ++attempt) {
        // Every attempt works from p, not from the previous candidate, so changes do not pile up
        // across tolerances.
        candidate = RepairSelfIntersections(p, x / std::ldexp(1.0, 7 - attempt));
        if (candidate.empty())
            candidate = p;
        if (!HasIntersectionsOrFolds(candidate))
            return candidate;
    }
    throw std::logic_error("Unable to produce non-self-intersecting polyline");
}

G2dPolyLine<double> SimplifyByChord(const G2dPolyLine<double>& poly, double t, bool keepSeam)
{
    const std::size_t n = poly.GetPointCount();
    // This also keeps an empty polyline away from poly[0] and from n - 1, which would wrap around.
    if (n <= 2)
        return poly;
    G2dPolyLine<double> result;
    std::size_t k = 0;
    result.AddPoint(poly[0]);
    while (k != n - 1) {
        k = FarthestCoveredPoint(poly, k, t);
        result.AddPoint(poly[k]);
    }
    if (!keepSeam && result.GetPointCount() > 2 && result.IsClosed()) {
        const std::size_t m = result.GetPointCount();
        const Point2d startDir = result[1] - result[0];
        const Point2d endDir = result[m - 1] - result[m - 2];
        const double dot = Dot(startDir, endDir);
        // For parallel directions the squared dot product equals the product of the squared
        // lengths: (2,0) and (3,0) give 36 and 4 * 9. The sign test rules out a seam where the
        // path turns back on itself.
        if (dot > 0 && IsRelativelyEqual(dot * dot, startDir.Length2() * endDir.Length2(), t)) {
            result.Erase(result.end() - 1);
            result.Erase(result.begin());
            result.Close();
        }
    }
    if (result.GetPointCount() == 1) {
        if (poly.IsClosed())
            return poly;
        G2dPolyLine<double> ends;
        ends.AddPoint(poly.GetStartPoint());
        ends.AddPoint(poly.GetEndPoint());
        return ends;
    }
    return result;
}

void SimplifyByChordInPlace(G2dPolyLine<double>& polyline, double t, bool keepSeam)
{
    polyline = SimplifyByChord(polyline, t, keepSeam);
}

} // namespace cadcam
