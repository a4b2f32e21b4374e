/*
 * Answers picking questions in single precision: whether two triangles, or a segment and a
 * triangle, meet and where, and how far points lie from lines and planes. Coplanar cases drop to
 * 2D, where Projection leaves out one coordinate and crossing2D does the edge work. The last part
 * turns to the CAD kernel: Result passes a point to distanceToEdge to get the curve parameter of a
 * picked edge or the face edge nearest to a pick, with a tolerance taken from the current
 * CameraSnapshot. No function keeps state between calls, and distanceToEdge turns kernel failures
 * into an empty optional.
 */
#include "selection/Math.h"

#include "selection/CameraSnapshot.h"

#include "geometry/FaceTools.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <Extrema_ExtPC.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <limits>

namespace vtl::selection {

namespace {

// The plane tolerance of the triangle test, squared as a float product.
const float epsilonSquared = Math::epsilon * Math::epsilon;

// Sums one term per edge, which gives the same vector as (b - a) x (c - a): its length is twice
// the triangle's area, so callers that need a distance normalize it first. For (0,0,0), (1,0,0),
// (0,1,0) only the edge from b to c adds to n.z, giving (0, 0, 1).
rob::Vec3f newellNormal(const rob::Posf& a, const rob::Posf& b, const rob::Posf& c)
{
    rob::Vec3f n;
    const rob::Posf* v[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const rob::Posf& p = *v[i];
        const rob::Posf& q = *v[(i + 1) % 3];
        n.x += (p.y - q.y) * (p.z + q.z);
        n.y += (p.z - q.z) * (p.x + q.x);
        n.z += (p.x - q.x) * (p.y + q.y);
    }
    return n;
}

// The two coordinates kept when projecting along the normal's largest axis.
struct Projection
{
    unsigned first = 0;
    unsigned second = 1;

    // Leaving out the largest component keeps a triangle with a real area from collapsing to a
    // line. For n = (0, 5, 1) the second branch keeps x and z; when z is the largest, the defaults
    // x and y stay.
    explicit Projection(const rob::Vec3f& n)
    {
        const float a = std::abs(n.x), b = std::abs(n.y), c = std::abs(n.z);
        if (a > b) {
            if (a > c) {
                first = 1;
                second = 2;
            }
        } else if (b > c) {
            first = 0;
            second = 2;
        }
    }
    template <typename P>
    Vec2f operator()(const P& p) const
    {
        return {p[first], p[second]};
    }
};

void sort(float& a, float& b)
{
    if (a > b)
        std::swap(a, b);
}

// Where segment ab crosses segment cd: `inRange` when the parameter g / f
// along ab lies in [0, 1] and the crossing lies on cd; f is 0 for parallel
// segments, which never cross here.
struct Crossing
{
    float g, f;
    bool inRange, crosses;
};

// Solves for both parameters over the common denominator f and compares numerators, so nothing is
// divided here. For a = (0,0), b = (4,0), c = (1,-1), d = (1,1), g is 2 and f is 8, a parameter of
// 0.25 along ab; e is 4, halfway along cd. Both signs of f need their own comparison because
// dividing by a negative f would flip the inequalities.
Crossing crossing2D(Vec2f a, Vec2f b, Vec2f c, Vec2f d)
{
    const float ax = b.x - a.x, ay = b.y - a.y;
    const float bx = c.x - d.x, by = c.y - d.y;
    const float cx = a.x - c.x, cy = a.y - c.y;
    Crossing k{by * cx - bx * cy, ay * bx - ax * by, false, false};
    k.inRange = (k.f > 0 && k.g >= 0 && k.g <= k.f) || (k.f < 0 && k.g <= 0 && k.g >= k.f);
    if (k.inRange) {
        const float e = ax * cy - ay * cx;
        k.crosses = (k.f > 0 && e >= 0 && e <= k.f) || (k.f < 0 && e <= 0 && e >= k.f);
    }
    return k;
}

bool edge2Edge2D(Vec2f v0, Vec2f v1, Vec2f u0, Vec2f u1) { return crossing2D(v0, v1, u0, u1).crosses; }

bool edge2TrianEdges(Vec2f v0, Vec2f v1, Vec2f u0, Vec2f u1, Vec2f u2)
{
    return edge2Edge2D(v0, v1, u0, u1) || edge2Edge2D(v0, v1, u1, u2) || edge2Edge2D(v0, v1, u2, u0);
}

bool trian2Trian2D(const rob::Vec3f& n, const rob::Posf& v0, const rob::Posf& v1, const rob::Posf& v2,
                   const rob::Posf& u0, const rob::Posf& u1, const rob::Posf& u2)
{
    const Projection proj(n);
    const Vec2f a0 = proj(v0), a1 = proj(v1), a2 = proj(v2);
    const Vec2f b0 = proj(u0), b1 = proj(u1), b2 = proj(u2);
    if (edge2TrianEdges(a0, a1, b0, b1, b2) || edge2TrianEdges(a1, a2, b0, b1, b2)
        || edge2TrianEdges(a2, a0, b0, b1, b2))
        return true;
    // With no edges crossing, the triangles are either apart or one lies wholly within the other,
    // so one vertex of each is enough to tell.
    if (Math::pointInTriangle2D(a0, b0, b1, b2))
        return true;
    return Math::pointInTriangle2D(b0, a0, a1, a2);
}

// The two ends of a triangle's stretch on the common line, kept as fractions: a + b / x0 and a + c
// / x1.
struct Interval
{
    float a, b, c, x0, x1;
};

// Finds the vertex that is alone on its side of the other plane and cuts the two edges leaving it.
// With vv = 0, 4, 2 and d = 1, 1, -1, vertex 2 is alone: a = 2, b = 2, c = -2 and x0 = x1 = -2, so
// the ends are 1 and 3.
Interval computeTrianIntervals(float vv0, float vv1, float vv2, float d0, float d1, float d2, bool d0d1, bool d0d2)
{
    auto viaTwo = [&] { return Interval{vv2, (vv0 - vv2) * d2, (vv1 - vv2) * d2, d2 - d0, d2 - d1}; };
    auto viaOne = [&] { return Interval{vv1, (vv0 - vv1) * d1, (vv2 - vv1) * d1, d1 - d0, d1 - d2}; };
    if (d0d1)
        return viaTwo();
    if (d0d2)
        return viaOne();
    // Vertex 0 is alone here. If d0 is 0 and the others share a side, b and c become 0 and the
    // interval shrinks to the single point vv0.
    if (d1 * d2 > 0 || d0 != 0)
        return Interval{vv0, (vv1 - vv0) * d0, (vv2 - vv0) * d0, d0 - d1, d0 - d2};
    // From here d0 is 0 and the other two do not share a side, so one end of the interval is
    // vertex 0 itself.
    if (d1 != 0)
        return viaOne();
    if (d2 != 0)
        return viaTwo();
    // Math::Intersect sends triangles with three zero values to the 2D test first, so its calls do
    // not get here.
    throw std::logic_error("Two triangles are on the same plane");
}

// Compares signs instead of a product because a product of tiny floats, such as 1e-30f * 1e-30f,
// underflows to 0. Zero shares a side with nothing, not even another zero.
bool sameStrictSign(float a, float b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }

float distanceOfPointToSurface(const rob::Posf& p, const rob::Posf& q, const rob::Vec3f& n)
{
    const float len = n.length();
    // The exception is how Math::Intersect learns that the triangle has no plane; it catches it
    // and reports no hit.
    if (len == 0)
        throw SurfaceNormalNotAvailable();
    return n.dot(p - q) / len;
}

Result edgeToEdge2D(Vec2f a, Vec2f b, Vec2f c, Vec2f d)
{
    Result r;
    const Crossing k = crossing2D(a, b, c, d);
    if (k.inRange) {
        if (k.crosses) {
            r.hit = true;
            r.depth = k.g / k.f;
        }
    } else if (k.g == 0) {
        // Parallel, with a on the line through c and d: overlap along the line.
        const float cross = (a.x - c.x) * (d.y - c.y) - (a.y - c.y) * (d.x - c.x);
        if (Math::isZero(cross)) {
            // Parameters are taken along y unless ab is nearly level, to avoid dividing by a tiny
            // difference. For ab from (0,0) to (4,0) and cd from (1,0) to (6,0), t1 is 0.25 and t2
            // is 1.5, so the overlap starts at depth 0.25. A negative start means a already lies
            // on cd and is clamped to 0.
            const bool alongX = Math::isZero(b.y - a.y);
            const float ba = alongX ? b.x - a.x : b.y - a.y;
            const float t1 = (alongX ? c.x - a.x : c.y - a.y) / ba;
            const float t2 = (alongX ? d.x - a.x : d.y - a.y) / ba;
            if (!((t1 < 0 && t2 < 0) || (t1 > 1 && t2 > 1))) {
                r.hit = true;
                r.depth = std::max(0.0f, std::min(t1, t2));
            }
        }
    }
    return r;
}

// Expects a segment lying in the triangle's plane. Leaving out a coordinate is linear, so a
// parameter found in 2D holds for the 3D segment too and the caller can use the depth directly.
Result lineToTriangle2D(const Math::Segment& s, const Math::Triangle& t)
{
    const Projection proj((t.p2 - t.p1).cross(t.p3 - t.p1));
    const Vec2f a = proj(s.start), b = proj(s.end);
    const Vec2f v0 = proj(t.p1), v1 = proj(t.p2), v2 = proj(t.p3);
    Result result;
    for (const auto& [p, q] : {std::pair{v0, v1}, std::pair{v1, v2}, std::pair{v0, v2}}) {
        const Result r = edgeToEdge2D(a, b, p, q);
        if (r.hit) {
            result.hit = true;
            // The default depth is the largest float, so the first hit always replaces it. A
            // segment entering at 0.25 and leaving at 0.75 keeps 0.25.
            result.depth = std::min(result.depth, r.depth);
        }
    }
    // Runs after the edges because a start inside the triangle meets it at once, even if the
    // segment crosses an edge further on.
    if (Math::pointInTriangle2D(a, v0, v1, v2)) {
        result.hit = true;
        result.depth = 0;
    }
    return result;
}

} // namespace

bool Math::isEqual(float a, float b) { return std::abs(a - b) < 0.001f; }

bool Math::isZero(float x) { return x > -0.001f && x < 0.001f; }

// Evaluates the line equation of each edge at p and asks for one common sign. For (0,0), (4,0),
// (0,4) and p = (1,1) the values are -4, -8 and -4, so p is inside; p = (2,0) gives a 0 for the
// first edge and is rejected.
bool Math::pointInTriangle2D(Vec2f p, Vec2f a, Vec2f b, Vec2f c)
{
    auto side = [&p](Vec2f u, Vec2f v) {
        const float ea = v.y - u.y;
        const float eb = -(v.x - u.x);
        const float ec = -ea * u.x - eb * u.y;
        return ea * p.x + eb * p.y + ec;
    };
    const float e0 = side(a, b), e1 = side(b, c), e2 = side(c, a);
    return (e0 > 0 && e1 > 0 && e2 > 0) || (e0 < 0 && e1 < 0 && e2 < 0);
}

// Ignores how far p lies from the plane, since the projection drops that offset. Callers must
// first know that p is on the plane, as GetIntersectionPoint does.
bool Math::pointInTriangle3D(const rob::Posf& p, const rob::Posf& a, const rob::Posf& b, const rob::Posf& c)
{
    const Projection proj(newellNormal(a, b, c));
    return pointInTriangle2D(proj(p), proj(a), proj(b), proj(c));
}

// The interval test of two triangles on the line where their planes meet,
// without divisions.
bool Math::Intersect(const Triangle& t1, const Triangle& t2)
{
    const rob::Posf &v0 = t1.p1, &v1 = t1.p2, &v2 = t1.p3;
    const rob::Posf &u0 = t2.p1, &u1 = t2.p2, &u2 = t2.p3;

    // The signed plane values of one triangle's vertices against the other's
    // plane. The side test uses them before they snap to the plane, so a
    // parallel triangle just off the plane stays apart.
    struct PlaneValues
    {
        rob::Vec3f normal;
        float d[3];
        bool d0d1, d0d2;
    };
    auto planeValues = [](const rob::Posf& a0, const rob::Posf& a1, const rob::Posf& a2,
                          const rob::Posf* const (&others)[3]) {
        PlaneValues pv;
        pv.normal = (a1 - a0).cross(a2 - a0);
        const float offset = pv.normal.dot(a0.toVec3());
        for (int i = 0; i < 3; ++i)
            pv.d[i] = pv.normal.dot(others[i]->toVec3()) - offset;
        pv.d0d1 = sameStrictSign(pv.d[0], pv.d[1]);
        pv.d0d2 = sameStrictSign(pv.d[0], pv.d[2]);
        // The values in d are distances multiplied by the normal's length, so the tolerance is
        // scaled the same way. With a normal of length 2 and a vertex 0.0004 off the plane, d is
        // 0.0008; its square, 6.4e-7, is below 4e-6, so it snaps to 0.
        const float tolerance = epsilonSquared * pv.normal.squaredLength();
        if (!(pv.d0d1 && pv.d0d2))
            for (float& d : pv.d)
                if (d * d < tolerance)
                    d = 0;
        return pv;
    };
    const rob::Posf* const vs[3] = {&v0, &v1, &v2};
    const rob::Posf* const us[3] = {&u0, &u1, &u2};
    const PlaneValues pu = planeValues(v0, v1, v2, us);
    // All three vertices of t2 lie strictly on one side of t1's plane, which settles the answer
    // before the second plane is computed.
    if (pu.d0d1 && pu.d0d2)
        return false;
    const PlaneValues pv = planeValues(u0, u1, u2, vs);
    if (pv.d0d1 && pv.d0d2)
        return false;
    const rob::Vec3f& n1 = pu.normal;
    const rob::Vec3f& n2 = pv.normal;
    const float du0 = pu.d[0], du1 = pu.d[1], du2 = pu.d[2];
    const float dv0 = pv.d[0], dv1 = pv.d[1], dv2 = pv.d[2];
    const bool du0du1 = pu.d0d1, du0du2 = pu.d0d2, dv0dv1 = pv.d0d1, dv0dv2 = pv.d0d2;

    if (dv0 == 0 && dv1 == 0 && dv2 == 0)
        return trian2Trian2D(n1, v0, v1, v2, u0, u1, u2);
    if (du0 == 0 && du1 == 0 && du2 == 0)
        return trian2Trian2D(n2, u0, u1, u2, v0, v1, v2);

    // The planes meet along d. Its largest component picks the coordinate that stands in for
    // position on that line: it keeps the order of points, which is all an overlap test needs, and
    // spreads them the most.
    const rob::Vec3f d = n1.cross(n2);
    unsigned axis = 0;
    float largest = std::abs(d.x);
    if (std::abs(d.y) > largest) {
        largest = std::abs(d.y);
        axis = 1;
    }
    if (std::abs(d.z) > largest)
        axis = 2;

    const Interval i1 = computeTrianIntervals(v0[axis], v1[axis], v2[axis], dv0, dv1, dv2, dv0dv1, dv0dv2);
    const Interval i2 = computeTrianIntervals(u0[axis], u1[axis], u2[axis], du0, du1, du2, du0du1, du0du2);
    // Both intervals are scaled by the same factor xx * yy, which clears every denominator while
    // keeping them comparable. For the first interval, b / x0 becomes b * x1 * yy.
    const float xx = i1.x0 * i1.x1, yy = i2.x0 * i2.x1, xxyy = xx * yy;
    float s1 = i1.a * xxyy + i1.b * i1.x1 * yy, e1 = i1.a * xxyy + i1.c * i1.x0 * yy;
    float s2 = i2.a * xxyy + i2.b * xx * i2.x1, e2 = i2.a * xxyy + i2.c * xx * i2.x0;
    sort(s1, e1);
    sort(s2, e2);
    // Strict comparisons make intervals that share just an end count as meeting.
    return !(s2 > e1 || s1 > e2);
}

Result Math::Intersect(const Segment& segment, const Triangle& triangle)
{
    Result result;
    const rob::Posf &v0 = triangle.p1, &v1 = triangle.p2, &v2 = triangle.p3;
    const rob::Vec3f dir = segment.getDirection();
    const rob::Vec3f e1 = v1 - v0, e2 = v2 - v0;
    const rob::Vec3f pv = dir.cross(e2);
    const float det = pv.dot(e1);
    // A near-zero determinant means the segment runs along the plane. It can then hit only if its
    // start is within epsilon of the plane, and the rest is decided in 2D.
    if (isZero(det)) {
        float dist = 0;
        try {
            dist = distanceOfPointToSurface(segment.start, v0, e1.cross(e2));
        } catch (const SurfaceNormalNotAvailable&) {
            return result;
        }
        if (std::abs(dist) > epsilon)
            return result;
        result = lineToTriangle2D(segment, triangle);
        if (result.hit) {
            result.point = segment.start + (segment.end - segment.start) * result.depth;
            result.localPoint = result.point;
        }
        return result;
    }
    const float inv = 1 / det;
    const rob::Vec3f tv = segment.start - v0;
    const rob::Vec3f qv = tv.cross(e1);
    // u and v are the hit's weights along e1 and e2, and t is the length along dir, which relies
    // on getDirection having unit length. Points on the triangle's border and the segment's ends
    // count as hits. With a length of 10 and t = 4, depth is 0.4.
    const float u = pv.dot(tv) * inv;
    const float v = qv.dot(dir) * inv;
    const float t = qv.dot(e2) * inv;
    const float length = segment.getLength();
    if (u < 0 || u > 1 || v < 0 || u + v > 1 || t < 0 || t > length)
        return result;
    result.hit = true;
    result.point = segment.start + dir * t;
    result.localPoint = result.point;
    result.depth = t / length;
    return result;
}

rob::Posf Math::GetIntersectionPoint(const rob::Posf& v0, const rob::Posf& v1, const rob::Posf& v2,
                                     const rob::Posf& u0, const rob::Posf& u1, const rob::Posf& u2)
{
    const rob::Posf* v[3] = {&v0, &v1, &v2};
    const rob::Posf* u[3] = {&u0, &u1, &u2};
    // Vertices are tried before edges because a vertex resting on the other plane has a distance
    // near 0, which the strict sign change below may not see.
    for (const rob::Posf* p : v)
        if (std::abs(SignedDistancePointPlane(*p, u0, u1, u2)) < epsilon && pointInTriangle3D(*p, u0, u1, u2))
            return *p;
    for (const rob::Posf* p : u)
        if (std::abs(SignedDistancePointPlane(*p, v0, v1, v2)) < epsilon && pointInTriangle3D(*p, v0, v1, v2))
            return *p;
    // Where an edge of one triangle pierces the other's plane inside it.
    auto crossing = [](const rob::Posf* const* a, const rob::Posf* const* b, rob::Posf& found) {
        static constexpr int edges[3][2] = {{0, 1}, {0, 2}, {1, 2}};
        for (const auto& [i, j] : edges) {
            const float di = SignedDistancePointPlane(*a[i], *b[0], *b[1], *b[2]);
            const float dj = SignedDistancePointPlane(*a[j], *b[0], *b[1], *b[2]);
            if (!((di > 0 && dj < 0) || (di < 0 && dj > 0)))
                continue;
            // The opposite signs keep the divisor away from zero and the point between the two
            // ends. With di = 3 and dj = -1 the factor is 0.75, three quarters of the way from
            // a[i] to a[j].
            const rob::Posf p = *a[i] + (*a[j] - *a[i]) * (-di / (dj - di));
            if (pointInTriangle3D(p, *b[0], *b[1], *b[2])) {
                found = p;
                return true;
            }
        }
        return false;
    };
    rob::Posf found;
    // Both directions are needed, since the piercing edges may all belong to one of the two
    // triangles.
    if (crossing(v, u, found) || crossing(u, v, found))
        return found;
    return rob::Posf(0, 0, 0);
}

// Measures to the endless line, not the segment: what remains of w after removing its part along
// u. For a = (0,0,0), b = (10,0,0) and p = (12,3,0) the result is 3, although p lies past b.
float Math::DistancePointLine(const rob::Posf& p, const rob::Posf& a, const rob::Posf& b)
{
    const rob::Vec3f pa = p - a, pb = p - b;
    const rob::Vec3f w = pa.length() > pb.length() ? pa : pb;
    const rob::Vec3f u = (b - a).normalized();
    return (w - u * w.dot(u)).length();
}

float Math::DistancePointLine(const rob::Posf& p, const rob::Posf& a, const Dir& dir)
{
    return (p - a).cross(rob::Vec3f(dir).normalized()).length();
}

float Math::SignedDistancePointPlane(const rob::Posf& p, const rob::Posf& a, const rob::Posf& b, const rob::Posf& c)
{
    return (p - a).dot(newellNormal(a, b, c).normalized());
}

float Math::DistancePointPlane(const rob::Posf& p, const rob::Posf& a, const rob::Posf& b, const rob::Posf& c)
{
    return std::abs(SignedDistancePointPlane(p, a, b, c));
}

std::pair<bool, float> Math::PointOutsideOfPlane(const rob::Posf& p, const rob::Posf& a, const rob::Posf& b,
                                                 const rob::Posf& c)
{
    rob::Vec3f n = (b - a).cross(c - a);
    if (double(n.length()) < 0.001)
        return {false, 0.0f};
    n.normalize();
    const rob::Vec3f w = p - a;
    const float wl = w.length();
    if (double(wl) < 0.001)
        return {false, 0.0f};
    // Compares the sine of the angle above the plane, not the height, so the cut-off grows with
    // the distance from a. A height of 0.5 counts at a distance of 1 but not at 1000, where the
    // ratio is 0.0005.
    if (double((w * (1 / wl)).dot(n)) > 0.001)
        return {true, w.dot(n)};
    return {false, 0.0f};
}

bool Math::PointOutsideOfPlane(const rob::Posf& p, const rob::Posf& a, const Dir& n) { return (p - a).dot(n) > 0; }

// Only perpendicular feet within the edge's range are candidates, not its ends, so a point past
// the end of a straight edge yields an empty result.
std::optional<std::pair<double, double>> distanceToEdge(const gp_Pnt& point, const TopoDS_Edge& edge)
{
    try {
        if (!BRep_Tool::IsGeometric(edge))
            return std::nullopt;
        const BRepAdaptor_Curve curve(edge);
        double first = curve.FirstParameter(), last = curve.LastParameter();
        if (last < first)
            std::swap(first, last);
        Extrema_ExtPC extrema;
        extrema.Initialize(curve, first, last, 1e-10);
        extrema.Perform(point);
        if (!extrema.IsDone() || extrema.NbExt() < 1)
            return std::nullopt;
        // Extrema include farthest points as well as nearest ones, and are numbered from 1. For a
        // point 5 from the centre of a full circle of radius 2, in its plane, the distances are 3
        // and 7, and 3 must win.
        int best = 1;
        for (int i = 2; i <= extrema.NbExt(); ++i)
            if (extrema.SquareDistance(i) < extrema.SquareDistance(best))
                best = i;
        return std::pair(std::sqrt(extrema.SquareDistance(best)), extrema.Point(best).Parameter());
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

std::optional<float> pixelSizeAt(float distance)
{
    const auto camera = CameraSnapshot::Current();
    if (!camera || camera->height <= 0)
        return std::nullopt;
    return camera->pixelSizeAt(distance);
}

std::optional<double> Result::getEdgeParam() const
{
    if (!edge || !hit || edge->IsNull())
        return std::nullopt;
    const auto found = distanceToEdge(gp_Pnt(localPoint.x, localPoint.y, localPoint.z), *edge);
    if (!found)
        return std::nullopt;
    return found->second;
}

std::optional<Result::EdgeRes> Result::getFaceEdge() const
{
    if (!valid || !hit || !face || face->IsNull())
        return std::nullopt;
    // Edges are measured from the pick's projection onto the surface, so a gap between the pick
    // and the surface does not use up the tolerance.
    gp_Pnt onSurface;
    try {
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(*face);
        if (surface.IsNull())
            return std::nullopt;
        const auto [u, v] = geometry::ProjectPoint(localPoint.x, localPoint.y, localPoint.z, *face);
        onSurface = surface->Value(u, v);
    } catch (...) {
        return std::nullopt;
    }

    // The map holds an edge once even if the face uses it twice, as with the seam of a cylinder.
    // EdgeRes::index is a position in this map, so it has meaning only for a map built the same
    // way from the same face.
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(*face, TopAbs_EDGE, edges);

    // Measured with the camera the pick was made with (the frame's snapshot):
    // the live camera belongs to the render thread.
    double tolerance = 25;
    // With a pixel size of 0.05 at the pick's distance the tolerance is 1.
    if (const auto camera = CameraSnapshot::Current(); camera && camera->height > 0)
        tolerance = 20 * double(camera->pixelSizeAt(point.distance(camera->eye)));

    std::optional<EdgeRes> best;
    double bestDistance = std::numeric_limits<double>::max();
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edges(i));
        const auto found = distanceToEdge(onSurface, e);
        if (found && found->first < bestDistance) {
            bestDistance = found->first;
            best = EdgeRes{MakeEdgePtr(e), i, found->second};
        }
    }
    if (!best || bestDistance > tolerance)
        return std::nullopt;
    return best;
}

} // namespace vtl::selection
