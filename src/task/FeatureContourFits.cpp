/*
 * Turns vertex lists into shape parameters and supplies the exact hull and the point-set fits
 * beside them. FitRoundedRectangle and FitSlot take both a hull and a contour: the hull's sides,
 * measured by PolygonEdges, give the parameters, and the contour's points are then checked against
 * the resulting outline, so a dent that the hull bridges still leads to rejection. FitSlot also
 * runs FitCircle on its two ends, and FitOrthogonalPlane reads its normal from FitGaussian.
 * ConvexHull rests on Orientation, whose sign is exact, so its turn decisions cannot contradict
 * each other through rounding. Nothing is kept between calls.
 */
#include "task/FeatureContourFits.h"

#include <Eigen/Eigenvalues>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace vtl::task::contour {

namespace {

// Besides lengths, this bounds dot products of unit vectors, where it acts as a cosine. Near 1
// that is loose: a cosine of 0.999 still counts as parallel, a tilt of about 2.6 degrees. Near 0
// it is strict: a right angle may be off by only about 0.06 degrees.
constexpr double Tolerance = 0.001;

double crossZ(const Point& a, const Point& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// A quarter turn to the left that keeps the length, so a unit direction gives a unit normal.
Point perpendicular(const Point& d)
{
    return {-d.y(), d.x()};
}

// Error-free transformations: the rounded result and its exact error.
void twoSum(double a, double b, double& sum, double& error)
{
    // Neither argument has to be the larger one. The steps below recover what rounding lost from
    // the sum, so they must run exactly as written; floating-point options that allow
    // reassociation would reduce the error to 0 and break Orientation.
    sum = a + b;
    const double bVirtual = sum - a;
    const double aVirtual = sum - bVirtual;
    error = (a - aVirtual) + (b - bVirtual);
}

void twoProduct(double a, double b, double& product, double& error)
{
    product = a * b;
    // The fused operation rounds once, so it yields the part of a * b that the rounded product
    // dropped; a separate multiply and subtract would give 0.
    error = std::fma(a, b, -product);
}

// Adds b to a non-overlapping expansion (components of increasing magnitude)
// without rounding.
void growExpansion(std::vector<double>& expansion, double b)
{
    // The carry passes through from the smallest component to the largest. Each slot keeps the
    // rounding error of its sum, and the final carry becomes the new largest component, so the
    // expansion grows by one entry per call, zeros included.
    double carry = b;
    for (double& component : expansion) {
        double sum = 0.0;
        double error = 0.0;
        twoSum(carry, component, sum, error);
        component = error;
        carry = sum;
    }
    expansion.push_back(carry);
}

// Symmetry folds the point into the first quadrant; a and b are half extents. Only beyond both ix
// and iy does the corner arc count, elsewhere the straight side does. With a = 5, b = 3, r = 1 the
// arc centre is (4, 2), and the point (4.6, 2.8) lies hypot(0.6, 0.8) = 1 from it, so the distance
// is 0.
double distanceToRoundedRectangle(const Point& local, double a, double b, double r)
{
    const double dx = std::abs(local.x());
    const double dy = std::abs(local.y());
    const double ix = a - r;
    const double iy = b - r;
    if (dx > ix && dy > iy)
        return std::abs(std::hypot(dx - ix, dy - iy) - r);
    if (dx <= ix)
        return std::abs(dy - b);
    return std::abs(dx - a);
}

// Here a is half the straight length, so the end arcs are centred at (a, 0) and (-a, 0). With a =
// 10 and r = 5, the tip (15, 0) gives |5 - 5| = 0, and the centre (0, 0) gives 5.
double distanceToSlot(const Point& local, double a, double r)
{
    const double dx = std::abs(local.x());
    const double dy = std::abs(local.y());
    if (dx > a)
        return std::abs(std::hypot(dx - a, dy) - r);
    return std::abs(dy - r);
}

// Distance between the lines of two polygon sides.
double lineDistance(const Polygon& polygon, const PolygonEdge& e, const PolygonEdge& f)
{
    // Measures from the start of f to the line through e, which is the distance between the lines
    // only when they are parallel. Callers check that first.
    return std::abs((polygon[f.start] - polygon[e.start]).dot(perpendicular(e.direction)));
}

Point midpoint(const Polygon& polygon, const PolygonEdge& edge)
{
    return (polygon[edge.start] + polygon[edge.end]) * 0.5;
}

// The vertices from index first to index last, walking forward cyclically,
// both included.
Polygon arcVertices(const Polygon& polygon, unsigned first, unsigned last)
{
    Polygon arc;
    const std::size_t n = polygon.size();
    for (std::size_t i = first;; i = (i + 1) % n) {
        arc.push_back(polygon[i]);
        // The size test ends the walk if last is not an index of the polygon. When first equals
        // last, the result is that single vertex.
        if (i == last || arc.size() > n)
            break;
    }
    return arc;
}

} // namespace

// Sums the cross products of consecutive vertices, the last one paired with the first. The unit
// square walked counter-clockwise adds up to 2 and gives 1; walked clockwise it gives -1.
double SignedArea(const Polygon& polygon)
{
    const std::size_t n = polygon.size();
    double twice = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        twice += crossZ(polygon[i], polygon[(i + 1) % n]);
    return 0.5 * twice;
}

Point Centroid(const Polygon& points)
{
    if (points.empty())
        return Point::Zero();
    Point sum = Point::Zero();
    for (const Point& p : points)
        sum += p;
    return sum / static_cast<double>(points.size());
}

Polygon SimplifyPolygon(Polygon polygon)
{
    if (polygon.size() <= 3)
        return polygon;

    bool merged = true;
    // Merging moves vertices, which can bring new pairs within the tolerance, so passes repeat
    // until one changes nothing.
    while (merged && polygon.size() > 3) {
        merged = false;
        const std::size_t n = polygon.size();
        Polygon next;
        next.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t following = (i + 1) % n;
            if ((polygon[i] - polygon[following]).norm() <= Tolerance) {
                merged = true;
                next.push_back((polygon[i] + polygon[following]) * 0.5);
                if (following == 0) {
                    // The pair closes the polygon: the merged vertex takes
                    // the first one's place.
                    next.erase(next.begin());
                    break;
                }
                // The successor is already part of the merged vertex and must not be visited again
                // in this pass.
                ++i;
            } else {
                next.push_back(polygon[i]);
            }
        }
        // A pass that would leave fewer than three vertices is thrown away, and the polygon from
        // before that pass is kept.
        if (next.size() < 3)
            break;
        polygon = std::move(next);
    }

    bool removed = true;
    while (removed && polygon.size() > 3) {
        removed = false;
        const std::size_t n = polygon.size();
        Polygon next;
        next.reserve(n);
        for (std::size_t j = 0; j < n; ++j) {
            const Point& prev = polygon[(j + n - 1) % n];
            const Point& following = polygon[(j + 1) % n];
            const Point d = following - prev;
            const double length = d.norm();
            // The cross product over the neighbour distance is the height of the vertex above the
            // line between its neighbours. For (0, 0), (5, 0.0005), (10, 0) it is 0.005 / 10 =
            // 0.0005, so the middle vertex goes. Neighbours that nearly coincide mark a spike,
            // which is dropped too; testing that first also prevents a division by zero.
            // Neighbours come from the polygon as it was before this pass, even if they have been
            // dropped meanwhile.
            if (length <= Tolerance || std::abs(crossZ(polygon[j] - prev, d)) / length <= Tolerance) {
                removed = true;
                continue;
            }
            next.push_back(polygon[j]);
        }
        if (next.size() < 3)
            break;
        polygon = std::move(next);
    }
    return polygon;
}

// Entry i is the side that starts at vertex i, and the fits rely on this when they step to
// adjacent sides. One short side voids the whole result, because its direction would be mostly
// noise.
std::optional<std::vector<PolygonEdge>> PolygonEdges(const Polygon& polygon)
{
    const std::size_t n = polygon.size();
    std::vector<PolygonEdge> edges;
    edges.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        PolygonEdge edge;
        edge.start = static_cast<unsigned>(i);
        edge.end = static_cast<unsigned>((i + 1) % n);
        const Point d = polygon[edge.end] - polygon[edge.start];
        edge.length = d.norm();
        if (edge.length <= Tolerance)
            return std::nullopt;
        edge.direction = d / edge.length;
        edges.push_back(edge);
    }
    return edges;
}

// Solves a 2 by 2 linear system for the centre's offset from the mean. For (0, 0), (2, 0), (0, 2)
// the mean is (2/3, 2/3), m00 = m11 = 8/3, m01 = -4/3, and the halved r is (4/9, 4/9); with det =
// 16/3 the offset is (1/3, 1/3), so the centre is (1, 1). A circle is returned even for a poor
// match, so callers must judge maxDeviation.
std::optional<CircleFit> FitCircle(const Polygon& points)
{
    if (points.size() < 3)
        return std::nullopt;
    const Point mean = Centroid(points);
    double m00 = 0.0;
    double m01 = 0.0;
    double m11 = 0.0;
    Point r = Point::Zero();
    for (const Point& p : points) {
        const Point y = p - mean;
        const double y0y0 = y.x() * y.x();
        const double y0y1 = y.x() * y.y();
        const double y1y1 = y.y() * y.y();
        m00 += y0y0;
        m01 += y0y1;
        m11 += y1y1;
        r += (y0y0 + y1y1) * y;
    }
    r *= 0.5;
    const double det = m00 * m11 - m01 * m01;
    // Only an exact zero is refused here. Nearly collinear points can pass and give a very large
    // circle.
    if (det == 0.0)
        return std::nullopt;

    CircleFit fit;
    fit.center = mean + Point((m11 * r.x() - m01 * r.y()) / det, (m00 * r.y() - m01 * r.x()) / det);
    double sumSquared = 0.0;
    for (const Point& p : points)
        sumSquared += (p - fit.center).squaredNorm();
    // The radius is the root mean square of the distances to the centre.
    fit.radius = std::sqrt(sumSquared / static_cast<double>(points.size()));
    // Written as a negation so that a NaN radius is refused as well.
    if (!(fit.radius > Tolerance))
        return std::nullopt;
    for (const Point& p : points)
        fit.maxDeviation = std::max(fit.maxDeviation, std::abs((p - fit.center).norm() - fit.radius));
    return fit;
}

// Equal sides alone would admit a rhombus, so the turn at the vertices is tested too. sideLength
// is written only on success.
bool IsRegularPolygon(const Polygon& polygon, double& sideLength)
{
    const std::size_t n = polygon.size();
    if (n < 3)
        return false;
    std::vector<double> lengths(n);
    for (std::size_t i = 0; i < n; ++i)
        lengths[i] = (polygon[(i + 1) % n] - polygon[i]).norm();
    for (const double length : lengths) {
        if (std::abs(length - lengths[0]) > Tolerance)
            return false;
    }
    const double c = std::cos(2.0 * std::numbers::pi / static_cast<double>(n));
    const double a2 = lengths[0] * lengths[0];
    if (a2 <= Tolerance)
        return false;
    // Consecutive sides of a regular polygon turn by 360 / n degrees, so their normalised dot
    // product must equal c: 0 for a square, 0.5 for a hexagon. The cosine is the same for left and
    // right turns, so either winding passes.
    for (std::size_t k = 0; k < n; ++k) {
        const Point e1 = polygon[(k + 1) % n] - polygon[k];
        const Point e2 = polygon[(k + 2) % n] - polygon[(k + 1) % n];
        if (std::abs(e1.dot(e2) / a2 - c) > Tolerance)
            return false;
    }
    sideLength = lengths[0];
    return true;
}

// Takes the axes from the diagonals, then checks the corners against them. For corners (2, 1),
// (-2, 1), (-2, -1), (2, -1) the diagonals are (4, 2) and (-4, 2), so a = 0, b = -20 and h is 90
// degrees. That gives half extents e0 = 1 and e1 = 2, hence edges 4 and 2 with direction (-1, 0).
// The output arguments stay untouched on failure.
bool FitRectangle(const Polygon& polygon, Point& center, double& longEdge, double& shortEdge, Point& direction)
{
    if (polygon.size() != 4)
        return false;
    const Point c = (polygon[0] + polygon[1] + polygon[2] + polygon[3]) / 4.0;
    const Point d1 = (polygon[0] - c) - (polygon[2] - c);
    const Point d2 = (polygon[1] - c) - (polygon[3] - c);
    // a and b are proportional to the sine and cosine of the sum of the diagonals' angles. Half
    // that sum bisects the diagonals, and the bisector of a rectangle's diagonals is parallel to a
    // side.
    const double a = d2.x() * d1.y() + d1.x() * d2.y();
    const double b = d2.x() * d1.x() - d2.y() * d1.y();
    const double h = std::atan2(a, b) / 2.0;
    Point axis0(std::cos(h), std::sin(h));
    Point axis1(-std::sin(h), std::cos(h));
    double q00 = axis0.dot(d1);
    double q01 = axis0.dot(d2);
    double q10 = axis1.dot(d1);
    double q11 = axis1.dot(d2);
    if (q00 * q01 - q10 * q11 < 0.0) {
        axis0 = Point(-std::sin(h), std::cos(h));
        axis1 = Point(-std::cos(h), -std::sin(h));
        const double t00 = q00;
        const double t01 = q01;
        q00 = q10;
        q01 = q11;
        q10 = -t00;
        q11 = -t01;
    }
    const double e0 = std::abs((q00 + q01) / 4.0);
    const double e1 = std::abs((q10 - q11) / 4.0);
    if (e0 <= Tolerance || e1 <= Tolerance)
        return false;
    // Axes and extents exist for other quadrilaterals too, so this corner test is what rejects a
    // kite or a slanted parallelogram. The slack grows with size, to 2 percent of the larger half
    // extent.
    const double tol = std::max(Tolerance, 0.02 * std::max(e0, e1));
    for (const Point& p : polygon) {
        const Point s = p - c;
        const double off0 = std::abs(std::abs(s.dot(axis0)) - e0);
        const double off1 = std::abs(std::abs(s.dot(axis1)) - e1);
        if (std::max(off0, off1) > tol)
            return false;
    }
    center = c;
    if (e0 > e1) {
        longEdge = 2.0 * e0;
        shortEdge = 2.0 * e1;
        direction = axis0;
    } else {
        longEdge = 2.0 * e1;
        shortEdge = 2.0 * e0;
        direction = axis1;
    }
    return true;
}

std::optional<RoundedRectangleFit> FitRoundedRectangle(const Polygon& hull, const Polygon& contour)
{
    const std::size_t n = hull.size();
    // Four sides that share no vertex need eight vertices.
    if (n <= 7)
        return std::nullopt;
    const auto edges = PolygonEdges(hull);
    if (!edges)
        return std::nullopt;

    std::vector<unsigned> order(n);
    std::iota(order.begin(), order.end(), 0u);
    // Longest first, so the straight sides are picked before the short chords of the corners.
    // Skipping sides that touch a picked one keeps the four apart, with a corner between
    // neighbours.
    std::sort(order.begin(), order.end(),
              [&](unsigned l, unsigned r) { return (*edges)[l].length > (*edges)[r].length; });
    std::vector<bool> used(n, false);
    std::vector<unsigned> picked;
    for (const unsigned index : order) {
        const PolygonEdge& edge = (*edges)[index];
        if (used[edge.start] || used[edge.end])
            continue;
        used[edge.start] = used[edge.end] = true;
        picked.push_back(index);
        if (picked.size() == 4)
            break;
    }
    if (picked.size() < 4)
        return std::nullopt;
    // Back to walking order, so that e0 faces e2 and e1 faces e3. The checks below depend on this
    // pairing.
    std::sort(picked.begin(), picked.end());
    const PolygonEdge& e0 = (*edges)[picked[0]];
    const PolygonEdge& e1 = (*edges)[picked[1]];
    const PolygonEdge& e2 = (*edges)[picked[2]];
    const PolygonEdge& e3 = (*edges)[picked[3]];

    // Opposite sides are walked in opposite directions, so their dot product is near -1; hence the
    // absolute value.
    if (std::abs(std::abs(e0.direction.dot(e2.direction)) - 1.0) > Tolerance
        || std::abs(std::abs(e1.direction.dot(e3.direction)) - 1.0) > Tolerance
        || std::abs(e0.direction.dot(e1.direction)) > Tolerance)
        return std::nullopt;

    const double longest = std::max({e0.length, e1.length, e2.length, e3.length});
    const double lengthTol = std::max(Tolerance, 0.01 * longest);
    if (std::abs(e0.length - e2.length) > lengthTol || std::abs(e1.length - e3.length) > lengthTol)
        return std::nullopt;

    const double m = lineDistance(hull, e0, e2);
    const double l = lineDistance(hull, e1, e3);
    if (m <= Tolerance || l <= Tolerance)
        return std::nullopt;

    // A straight side is shorter than the full extent by one radius at either end. For a 10 by 6
    // outline with sides of 8 and 4, r0 = (10 - 8) / 2 and r1 = (6 - 4) / 2 both give 1. Unequal
    // values mean the corners are not circular arcs.
    const double r0 = (l - e0.length) / 2.0;
    const double r1 = (m - e1.length) / 2.0;
    if (std::abs(r0 - r1) > std::max(Tolerance, 0.01 * std::max(r0, r1)))
        return std::nullopt;

    RoundedRectangleFit fit;
    fit.cornerRadius = (r0 + r1) / 2.0;
    if (fit.cornerRadius <= Tolerance)
        return std::nullopt;
    fit.longEdge = std::max(m, l);
    fit.shortEdge = std::min(m, l);
    if (fit.shortEdge <= Tolerance || 2.0 * fit.cornerRadius > fit.shortEdge + Tolerance)
        return std::nullopt;
    // l is the gap between e1 and e3, so it is measured along e0, and m is measured along e1.
    fit.direction = l >= m ? e0.direction : e1.direction;
    fit.center = (midpoint(hull, e0) + midpoint(hull, e1) + midpoint(hull, e2) + midpoint(hull, e3)) / 4.0;

    const Point across = perpendicular(fit.direction);
    const double outlineTol = std::max(Tolerance, 0.01 * fit.longEdge);
    // The contour is compared in the frame of the fit, centre at the origin and long side along x.
    // An empty contour passes unchecked.
    for (const Point& p : contour) {
        const Point s = p - fit.center;
        const Point local(s.dot(fit.direction), s.dot(across));
        if (distanceToRoundedRectangle(local, fit.longEdge / 2.0, fit.shortEdge / 2.0, fit.cornerRadius)
            > outlineTol)
            return std::nullopt;
    }
    return fit;
}

std::optional<SlotFit> FitSlot(const Polygon& hull, const Polygon& contour)
{
    const std::size_t n = hull.size();
    // Two separate sides use four vertices, and an arc needs at least one more at either end.
    if (n <= 5)
        return std::nullopt;
    const auto edges = PolygonEdges(hull);
    if (!edges)
        return std::nullopt;

    auto longestOf = [&](auto accept) {
        std::size_t best = n;
        for (std::size_t i = 0; i < n; ++i) {
            if (accept(i) && (best == n || (*edges)[i].length > (*edges)[best].length))
                best = i;
        }
        return best;
    };
    const std::size_t s1Index = longestOf([](std::size_t) { return true; });
    const std::size_t prev = (s1Index + n - 1) % n;
    const std::size_t next = (s1Index + 1) % n;
    // Sides adjacent to s1 belong to the arcs. With six or more sides at least three candidates
    // remain, so the index is valid and not the n that stands for none.
    const std::size_t s2Index = longestOf([&](std::size_t i) { return i != s1Index && i != prev && i != next; });
    const PolygonEdge& s1 = (*edges)[s1Index];
    const PolygonEdge& s2 = (*edges)[s2Index];

    const double lineTol = std::max(Tolerance, 0.01 * s1.length);
    if (std::abs(std::abs(s1.direction.dot(s2.direction)) - 1.0) > Tolerance
        || std::abs(s1.length - s2.length) > lineTol)
        return std::nullopt;

    // The arcs include the end vertices of the straight sides, which lie on the end circles as
    // well. In a six-sided hull with s1 from 0 to 1 and s2 from 3 to 4, arcA is 1, 2, 3 and arcB
    // is 4, 5, 0.
    const Polygon arcA = arcVertices(hull, s1.end, s2.start);
    const Polygon arcB = arcVertices(hull, s2.end, s1.start);
    if (arcA.size() < 3 || arcB.size() < 3)
        return std::nullopt;
    const auto circleA = FitCircle(arcA);
    const auto circleB = FitCircle(arcB);
    if (!circleA || !circleB)
        return std::nullopt;
    if (circleA->maxDeviation > std::max(Tolerance, 0.01 * circleA->radius)
        || circleB->maxDeviation > std::max(Tolerance, 0.01 * circleB->radius)
        || std::abs(circleA->radius - circleB->radius)
               > std::max(Tolerance, 0.01 * std::max(circleA->radius, circleB->radius)))
        return std::nullopt;

    // In a slot the arc centres lie as far apart as a straight side is long, on a line parallel to
    // it. Two matching arcs that are shifted or bulge differently fail here.
    const Point t = circleA->center - circleB->center;
    const double u = t.norm();
    if (u <= Tolerance || std::abs(std::abs((t / u).dot(s1.direction)) - 1.0) > Tolerance
        || std::abs(u - s1.length) > lineTol)
        return std::nullopt;

    SlotFit fit;
    const double radius = (circleA->radius + circleB->radius) / 2.0;
    fit.diameter = 2.0 * radius;
    fit.lineLength = s1.length;
    fit.center = (circleA->center + circleB->center) / 2.0;
    fit.direction = s1.direction;

    const Point across = perpendicular(fit.direction);
    const double outlineTol = std::max(Tolerance, 0.01 * (fit.lineLength + fit.diameter));
    for (const Point& p : contour) {
        const Point s = p - fit.center;
        const Point local(s.dot(fit.direction), s.dot(across));
        if (distanceToSlot(local, fit.lineLength / 2.0, radius) > outlineTol)
            return std::nullopt;
    }
    return fit;
}

int Orientation(const Point& a, const Point& b, const Point& c)
{
    // Fast path with a proven error bound; exact expansion arithmetic only
    // when the rounded determinant cannot be trusted.
    const double left = (a.x() - c.x()) * (b.y() - c.y());
    const double right = (a.y() - c.y()) * (b.x() - c.x());
    const double det = left - right;
    const double bound = 3.3306690738754716e-16 * (std::abs(left) + std::abs(right));
    if (det > bound)
        return 1;
    if (-det > bound)
        return -1;

    // det = ax·by − ax·cy + bx·cy − bx·ay + cx·ay − cx·by, every product
    // split into its rounded value and exact error.
    const double terms[6][2] = {{a.x(), b.y()},  {-a.x(), c.y()}, {b.x(), c.y()},
                                {-b.x(), a.y()}, {c.x(), a.y()},  {-c.x(), b.y()}};
    // Holds the determinant as an unrounded sum. The products use the raw coordinates, because the
    // differences in the fast path may already be rounded.
    std::vector<double> expansion;
    expansion.reserve(13);
    for (const auto& term : terms) {
        double product = 0.0;
        double error = 0.0;
        twoProduct(term[0], term[1], product, error);
        growExpansion(expansion, error);
        growExpansion(expansion, product);
    }
    // Apart from zeros, the components grow in magnitude and do not overlap, so the last nonzero
    // one outweighs the rest together and carries the sign of the sum. If there are only zeros,
    // the points are exactly collinear.
    for (auto it = expansion.rbegin(); it != expansion.rend(); ++it) {
        if (*it > 0.0)
            return 1;
        if (*it < 0.0)
            return -1;
    }
    return 0;
}

std::vector<std::size_t> ConvexHull(const Polygon& points)
{
    std::vector<std::size_t> order;
    order.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A NaN would break the ordering that the sort requires. The result holds indices into the
        // caller's list, so skipped points do not shift them.
        if (points[i].allFinite())
            order.push_back(i);
    }
    auto lexLess = [&](std::size_t l, std::size_t r) {
        return points[l].x() < points[r].x() || (points[l].x() == points[r].x() && points[l].y() < points[r].y());
    };
    // The stable sort leaves equal points in input order, so the lowest index among duplicates
    // survives.
    std::stable_sort(order.begin(), order.end(), lexLess);
    order.erase(std::unique(order.begin(), order.end(),
                            [&](std::size_t l, std::size_t r) { return points[l] == points[r]; }),
                order.end());
    if (order.size() < 3)
        return order;

    // Monotone chain: lower hull left to right, upper hull back; strict
    // left turns only, so points on a hull side are left out.
    std::vector<std::size_t> hull;
    hull.reserve(2 * order.size());
    auto add = [&](std::size_t index, std::size_t floor) {
        // The floor protects what is already final: the upper pass may not pop the lower chain or
        // the rightmost point it starts from.
        while (hull.size() >= floor + 2
               && Orientation(points[hull[hull.size() - 2]], points[hull.back()], points[index]) <= 0)
            hull.pop_back();
        hull.push_back(index);
    };
    for (const std::size_t index : order)
        add(index, 0);
    // For the unit square the lower pass ends with (0, 0), (1, 0), (1, 1), so lowerSize is 2. The
    // upper pass pushes (1, 0), pops it when (0, 1) arrives, and closes at (0, 0).
    const std::size_t lowerSize = hull.size() - 1;
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it)
        add(*it, lowerSize);
    hull.pop_back(); // the first point again
    return hull;
}

std::optional<GaussianFit> FitGaussian(const std::vector<Point3>& points)
{
    if (points.size() < 2)
        return std::nullopt;
    GaussianFit fit;
    for (const Point3& p : points)
        fit.mean += p;
    fit.mean /= static_cast<double>(points.size());
    Eigen::Matrix3d covariance = Eigen::Matrix3d::Zero();
    for (const Point3& p : points) {
        const Point3 d = p - fit.mean;
        covariance += d * d.transpose();
    }
    // Divides by the number of points, not by one less, so the variances are mean squared
    // distances along the axes.
    covariance /= static_cast<double>(points.size());
    if (!covariance.allFinite())
        return std::nullopt;
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(covariance);
    if (solver.info() != Eigen::Success)
        return std::nullopt;
    fit.axes = solver.eigenvectors();
    fit.variances = solver.eigenvalues();
    return fit;
}

// The normal is the axis of least spread. Its sign is arbitrary, so callers that need a certain
// side must orient it themselves.
std::optional<PlaneFit> FitOrthogonalPlane(const std::vector<Point3>& points)
{
    const auto gaussian = FitGaussian(points);
    if (!gaussian)
        return std::nullopt;
    const Point3& v = gaussian->variances;
    // The least spread must be clearly below the middle one, or the normal
    // is any direction of a plane (collinear points) or of space.
    if (!(v(2) > 0.0) || v(1) - v(0) <= 1e-10 * v(2))
        return std::nullopt;
    PlaneFit fit;
    fit.origin = gaussian->mean;
    fit.normal = gaussian->axes.col(0).normalized();
    return fit;
}

} // namespace vtl::task::contour
