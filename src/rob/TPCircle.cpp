/*
 * Builds the arc through three points and answers queries about positions, directions, sub-arcs,
 * intersections and tool orientation along it. The constructor validates the points, then derives
 * the centre, radius, sweep and the in-plane axes RA and RY; the const methods only read these, so
 * assigning to a public member leaves the derived ones stale. Angles are in radians from A about
 * N. Fractions and arc lengths become angles for pointAtAngle, while given points go the other way
 * through getAngleFromStart. The orientation methods turn a tool frame about the same N.
 */
#include "rob/TPCircle.h"

#include "rob/Rotation.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <locale>
#include <numbers>
#include <sstream>

namespace vtl::rob {

namespace {

constexpr double twoPi = 2 * std::numbers::pi;

// For unit quaternions this is the cosine of half the angle between the orientations; q and −q are
// the same rotation, so callers compare its absolute value.
double quaternionDot(const OrientTemplate<double>& a, const OrientTemplate<double>& b)
{
    return a.q1 * b.q1 + a.q2 * b.q2 + a.q3 * b.q3 + a.q4 * b.q4;
}

// Needs a nonzero quaternion: with all four parts zero the division gives NaN.
OrientTemplate<double> normalized(double w, double x, double y, double z)
{
    const double n = std::sqrt(w * w + x * x + y * y + z * z);
    OrientTemplate<double> o;
    o.q1 = w / n;
    o.q2 = x / n;
    o.q3 = y / n;
    o.q4 = z / n;
    return o;
}

OrientTemplate<double> normalized(const RotationTemplate<double>& r)
{
    return normalized(r.w, r.x, r.y, r.z);
}

OrientTemplate<double> slerp(const OrientTemplate<double>& a, const OrientTemplate<double>& b, double t)
{
    return RotationTemplate<double>::Slerp(a, b, t);
}

double dist(const OrientTemplate<double>& a, const OrientTemplate<double>& b)
{
    return RotationTemplate<double>::AngularDistance(a, b);
}

} // namespace

TPCircle::TPCircle(const Vec3Template<double>& A_, const Vec3Template<double>& B_, const Vec3Template<double>& C_)
    : A(A_), B(B_), C(C_)
{
    for (const Vec3Template<double>* point : {&A, &B, &C}) {
        if (!std::isfinite(point->x) || !std::isfinite(point->y) || !std::isfinite(point->z))
            throw TPCircleFail("The points give no finite circle");
    }
    // Must come before the normalizing below, since a side of zero length has no direction.
    if ((A - B).length() < epsilon || (A - C).length() < epsilon || (B - C).length() < epsilon)
        throw TPCircleFail("The points coincide");

    // Collinear when an angle of the triangle's sides has a sine below 0.01.
    const Vec3Template<double> dAB = (B - A).normalized();
    const Vec3Template<double> dAC = (C - A).normalized();
    // The cross product of unit vectors has the sine as its length, so the squared length is
    // compared with 0.01² = 1e-4. This tests the angle at A, the next one the angle at B.
    bool collinear = dAB.cross(dAC).squaredLength() < 1e-4;
    if (!collinear) {
        const Vec3Template<double> dBC = (C - B).normalized();
        collinear = dAB.cross(dBC).squaredLength() < 1e-4;
    }
    if (collinear)
        throw TPCircleFail("The points are collinear");

    // Circumcentre from barycentric weights.
    const double f = (B - C).squaredLength();
    const double g = (A - C).squaredLength();
    const double h = (A - B).squaredLength();
    const double u = 2 * f * g + 2 * f * h + 2 * g * h - f * f - g * g - h * h;
    R = A * (f * (g + h - f) / u) + B * (g * (f + h - g) / u) + C * (h * (f + g - h) / u);
    r = ((R - A).length() + (R - B).length() + (R - C).length()) / 3;

    RA = A - R;
    const Vec3Template<double> RC = C - R;
    const double c = RA.dot(RC) / (r * r);
    // Coordinates so large that their squares overflow.
    if (!std::isfinite(r) || !std::isfinite(c))
        throw TPCircleFail("The points give no finite circle");
    if (c >= 1)
        throw TPCircleFail("A and C is the same point");
    // Rounding can push c slightly below −1, where acos would return NaN. acos gives at most π, so
    // the longer arc is handled below: an equilateral triangle gives 2π/3 here and 4π/3 after the
    // correction.
    arcRad = c <= -1 ? std::numbers::pi : std::acos(c);

    const Vec3Template<double> AB = B - A;
    const Vec3Template<double> BC = C - B;
    // An acute angle at B puts B on the longer arc.
    if (AB.dot(BC) < 0)
        arcRad = twoPi - arcRad;

    arcLen = r * arcRad;
    // Taking the sides in travel order makes A, B, C run counter-clockwise about N.
    N = AB.cross(BC).normalized();
    RY = N.cross(RA);
    // Has to come last: getCirPointAngle reads RA, R, r and N, and the ratio needs the final
    // arcRad.
    cirPointRatio = getCirPointAngle() / arcRad;
}

TPCircle::TPCircle(const PosTemplate<double>& A_, const PosTemplate<double>& B_, const PosTemplate<double>& C_)
    : TPCircle(A_.toVec3(), B_.toVec3(), C_.toVec3())
{
}

TPCircle::TPCircle(const PosTemplate<float>& A_, const PosTemplate<float>& B_, const PosTemplate<float>& C_)
    : TPCircle(PosTemplate<double>(A_), PosTemplate<double>(B_), PosTemplate<double>(C_))
{
}

// Angle 0 gives A and arcRad gives C; angles outside that range are not clamped and continue round
// the circle.
Vec3Template<double> TPCircle::pointAtAngle(double phi) const
{
    return R + RA * std::cos(phi) + RY * std::sin(phi);
}

Vec3Template<double> TPCircle::travelDirection(const Vec3Template<double>& P) const
{
    // N × (P − R) is the counter-clockwise tangent; normalizing removes the radius, so P must not
    // be the centre.
    return N.cross(P - R).normalized();
}

Vec3Template<double> TPCircle::getPoint(double t) const
{
    return pointAtAngle(t * arcRad);
}

DirTemplate<double> TPCircle::getTangent(double t) const
{
    return DirTemplate<double>(travelDirection(getPoint(t)));
}

PosTemplate<double> TPCircle::getStartZonePoint(double d) const
{
    // Arc length divided by radius is the angle.
    return PosTemplate<double>(pointAtAngle(d / r));
}

PosTemplate<double> TPCircle::getEndZonePoint(double d) const
{
    return PosTemplate<double>(pointAtAngle(arcRad - d / r));
}

Vec3Template<double> TPCircle::getStartZoneVelocity(double d) const
{
    // d / arcLen is a fraction, which getPoint multiplies by arcRad; since arcLen is r·arcRad this
    // is the same angle as d / r.
    return travelDirection(getPoint(d / arcLen));
}

Vec3Template<double> TPCircle::getEndZoneVelocity(double d) const
{
    return travelDirection(getPoint(1 - d / arcLen));
}

double TPCircle::getCirPointAngle() const
{
    const Vec3Template<double> RB = B - R;
    const double c = RA.dot(RB) / (r * r);
    if (c >= 1)
        return 0;
    if (c <= -1)
        return std::numbers::pi;
    const double phi = std::acos(c);
    // acos cannot tell the two half turns apart. A cross product pointing against N means B lies
    // past π: at 3π/2 acos gives π/2, corrected to 2π − π/2.
    return RA.cross(RB).dot(N) < 0 ? twoPi - phi : phi;
}

// Dividing by r² presumes that P lies at distance r from the centre, which pointOnArc checks
// before asking for the angle.
double TPCircle::getAngleFromStart(const Vec3Template<double>& P) const
{
    const Vec3Template<double> RP = P - R;
    const double c = std::clamp(RA.dot(RP) / (r * r), -1.0, 1.0);
    const double phi = std::acos(c);
    return RA.cross(RP).dot(N) < 0 ? twoPi - phi : phi;
}

double TPCircle::signedAngleFromStart(const Vec3Template<double>& P) const
{
    const double phi = getAngleFromStart(P);
    // The first condition keeps a point near C positive when the arc itself ends close to a full
    // turn.
    if (phi > arcRad + epsilon && phi >= twoPi - epsilon)
        return phi - twoPi;
    return phi;
}

bool TPCircle::pointOnArc(const Vec3Template<double>& P) const
{
    // epsilon serves as a length here and as an angle in radians below.
    if (std::abs((P - R).length() - r) > epsilon)
        return false;
    const double phi = signedAngleFromStart(P);
    return phi >= -epsilon && phi <= arcRad + epsilon;
}

std::optional<TPCircle> TPCircle::getSubArcToPoint(const Vec3Template<double>& P) const
{
    if (!pointOnArc(P) || (P - A).length() < epsilon)
        return std::nullopt;
    if ((P - C).length() < epsilon)
        return *this;
    const double phi = signedAngleFromStart(P);
    // Just before A: nothing lies between A and P.
    if (phi <= 0)
        return std::nullopt;
    // The halfway point as via keeps the direction and sweep of the original. The constructor
    // checks these points too, so a very short part can throw TPCircleFail.
    return TPCircle(A, pointAtAngle(phi / 2), P);
}

std::optional<TPCircle> TPCircle::getSubArcFromPoint(const Vec3Template<double>& P) const
{
    if (!pointOnArc(P) || (P - C).length() < epsilon)
        return std::nullopt;
    if ((P - A).length() < epsilon)
        return *this;
    const double phi = signedAngleFromStart(P);
    // Just before A: the whole arc follows P.
    if (phi <= 0)
        return *this;
    // With phi = 1 and arcRad = 3 the via point sits at 2, halfway along what remains.
    const double middle = phi + (arcRad - phi) / 2;
    return TPCircle(P, pointAtAngle(middle), C);
}

std::vector<Vec3Template<double>> TPCircle::intersectArcs(const TPCircle& other) const
{
    std::vector<Vec3Template<double>> points;
    const Vec3Template<double> N2 = other.N.normalized();
    // The absolute value accepts arcs that run in opposite directions.
    if (std::abs(N.dot(N2)) < 0.999999)
        return points;
    const Vec3Template<double> c1c2 = other.R - R;
    // Circles in distinct parallel planes never meet.
    if (std::abs(c1c2.dot(N)) > epsilon)
        return points;
    const double b = c1c2.length();
    // Concentric circles, coinciding ones included, yield no points, and b is a divisor below.
    if (b < epsilon || b > r + other.r)
        return points;
    const Vec3Template<double> u = c1c2 * (1 / b);
    const Vec3Template<double> p = N.cross(u).normalized();
    // a is the distance from R to the common chord along the centre line, h half the chord. Radii
    // 5 and 5 with centres 6 apart give a = 3 and h = 4.
    const double a = (b * b + r * r - other.r * other.r) / (2 * b);
    // A negative value means that the circles do not meet; h becomes 0 and pointOnArc then judges
    // the candidate by its distance from the centre.
    const double h = std::sqrt(std::max(0.0, r * r - a * a));
    const Vec3Template<double> P1 = R + u * a + p * h;
    if (pointOnArc(P1) && other.pointOnArc(P1))
        points.push_back(P1);
    // Touching circles have h near 0, where both candidates are the same point.
    if (h > epsilon) {
        const Vec3Template<double> P2 = R + u * a - p * h;
        if (pointOnArc(P2) && other.pointOnArc(P2))
            points.push_back(P2);
    }
    return points;
}

OrientTemplate<double> TPCircle::getOriInPathFrame(double t, const OrientTemplate<double>& start,
                                                   const OrientTemplate<double>& via,
                                                   const OrientTemplate<double>& end) const
{
    if (t < epsilon)
        return start;
    if (std::abs(t - 1) < epsilon)
        return end;
    if (std::abs(quaternionDot(start, end)) >= 0.999999)
        return start;

    // Carry via and end back into the frame the arc had at A.
    const OrientTemplate<double>& fs = start;
    const OrientTemplate<double> f2(RotationTemplate<double>(cirPointRatio * arcRad, N).inverse() * via.toRotation());
    const OrientTemplate<double> f3(RotationTemplate<double>(arcRad, N).inverse() * end.toRotation());

    const OrientTemplate<double> qm = slerp(fs, f3, 0.5);
    // via only selects the direction and need not be passed through: the long way is taken when f2
    // is farther from the midpoint than start by 0.5 or more.
    const OrientTemplate<double> q
        = std::abs(dist(f2, qm)) - std::abs(dist(fs, qm)) < 0.5 ? slerp(fs, f3, t) : longSlerp(start, f3, t);
    // Turning forward by the angle at t undoes the carrying back, so the result approaches end as
    // t nears 1.
    return normalized(RotationTemplate<double>(t * arcRad, N) * q.toRotation());
}

OrientTemplate<double> TPCircle::getOriInObjectFrame(double t, const OrientTemplate<double>& start,
                                                     const OrientTemplate<double>& via,
                                                     const OrientTemplate<double>& end) const
{
    if (t < epsilon)
        return start;
    if (std::abs(t - 1) < epsilon)
        return end;
    // 0.999999 corresponds to a turn of about 0.0028 rad between the two.
    if (std::abs(quaternionDot(start, end)) >= 0.999999)
        return start;

    const OrientTemplate<double> qm = slerp(start, end, 0.5);
    const double ds = dist(start, qm);
    const double d2 = dist(via, qm);
    // The via orientation lies on the far side: go the long way round.
    if ((std::abs(ds) >= 0.1 || std::abs(d2) >= 0.1) && ds < d2)
        return longSlerp(start, end, t);
    const OrientTemplate<double> q = slerp(start, end, t);
    return normalized(q.q1, q.q2, q.q3, q.q4);
}

OrientTemplate<double> TPCircle::getOriInCirPointOriMode(double t, const OrientTemplate<double>& start,
                                                         const OrientTemplate<double>& via,
                                                         const OrientTemplate<double>& end) const
{
    if (t < epsilon)
        return start;
    if (std::abs(t - cirPointRatio) < epsilon)
        return via;
    if (std::abs(t - 1) < epsilon)
        return end;
    if (std::abs(quaternionDot(start, via)) >= 0.999999 && std::abs(quaternionDot(via, end)) >= 0.999999)
        return start;

    const OrientTemplate<double>& fs = start;
    const OrientTemplate<double> f2(RotationTemplate<double>(cirPointRatio * arcRad, N).inverse() * via.toRotation());
    const OrientTemplate<double> f3(RotationTemplate<double>(arcRad, N).inverse() * end.toRotation());

    // Both pieces meet at f2, so via is reached at B. With a ratio of 0.4, t = 0.2 is halfway
    // through the first piece and t = 0.7 halfway through the second.
    const OrientTemplate<double> q = cirPointRatio > t
        ? slerp(fs, f2, t / cirPointRatio)
        : slerp(f2, f3, (t - cirPointRatio) / (1 - cirPointRatio));
    return normalized(RotationTemplate<double>(t * arcRad, N) * q.toRotation());
}

OrientTemplate<double> TPCircle::longSlerp(const OrientTemplate<double>& a, const OrientTemplate<double>& b,
                                           double t) const
{
    const double d = quaternionDot(a, b);
    // Near-parallel quaternions would make the divisor s almost zero.
    if (std::abs(d) >= 0.999999)
        return a;
    const double theta = std::acos(std::abs(d));
    const double s = std::sin(theta);
    // At t = 0 the weights are 1 and 0, at t = 1 they are 0 and −1, ending at −b, the same
    // orientation as b. The quaternion angle covered is π − theta instead of theta.
    const double scale0 = std::sin((1 - t) * theta + t * std::numbers::pi) / s;
    double scale1 = std::sin(t * theta - t * std::numbers::pi) / s;
    // With d negative, b itself is the far end, so the sign flips.
    if (d < 0)
        scale1 = -scale1;
    return normalized(scale0 * a.q1 + scale1 * b.q1, scale0 * a.q2 + scale1 * b.q2, scale0 * a.q3 + scale1 * b.q3,
                      scale0 * a.q4 + scale1 * b.q4);
}

void TPCircle::dump() const
{
    std::ostringstream os;
    // Formatting in a separate stream keeps the output independent of the locale and flags set on
    // std::cout.
    os.imbue(std::locale::classic());
    os << "A : " << A << "\n"
       << "B : " << B << "\n"
       << "C : " << C << "\n"
       << "N : " << N << "\n"
       << "R : " << R << "\n"
       << "r : " << r << "\n"
       << "arcRad : " << arcRad << "\n"
       << "arcLen : " << arcLen << "\n"
       << "RA : " << RA << "\n"
       << "RY : " << RY << "\n";
    std::cout << os.str() << std::flush;
}

} // namespace vtl::rob
