/*
 * Turns a base direction into a tool direction at one edge parameter, and solves the reverse
 * problem. getDir applies the stored tilt and twist, while setRealDir finds the pair of angles
 * that yields a wanted direction. Both start from the edge's tangent at param, so the angles hold
 * only for the edge they were set on. The constructor stores its angles as given; the setters wrap
 * theirs.
 */
#include "geometry/MfgVector.h"

#include "geometry/EdgeTools.h"

#include "rob/Orient.h"
#include "rob/Rotation.h"

#include <TopoDS_Edge.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vtl::geometry {

namespace {

using Dir = vtl::rob::DirTemplate<double>;
using Vec = vtl::rob::Vec3Template<double>;
using Rotation = vtl::rob::RotationTemplate<double>;

constexpr double pi = std::numbers::pi;

struct Frame
{
    Dir x; // tangent
    Dir y; // tilt axis
    Dir z; // base direction across the tangent
};

// Since t x (b x t) = b - t(t.b), z is the part of base across the tangent and x, y, z form a
// right-handed frame.
Frame frameOf(const Dir& tangent, const Dir& base)
{
    const Dir y(base.cross(tangent));
    const Dir z(tangent.cross(y));
    return {tangent, y, z};
}

double limitTilt(double x)
{
    return std::clamp(x, -pi / 2, pi / 2);
}

} // namespace

MfgVector::MfgVector(double param, Dir dir, double twist, double tilt)
    : param(param)
    , originDir(dir)
    , twistAngle(twist)
    , tiltAngle(tilt)
{
}

double MfgVector::clamp(double x)
{
    // 3pi/2 gives fmod(5pi/2, 2pi) = pi/2 and so -pi/2. fmod keeps the sign of its input, so a
    // negative remainder needs one more turn. Exactly pi becomes -pi.
    double r = std::fmod(x + pi, 2 * pi);
    if (r < 0)
        r += 2 * pi;
    return r - pi;
}

void MfgVector::tilt(double x)
{
    tiltAngle = clamp(tiltAngle + x);
}

void MfgVector::twist(double x)
{
    twistAngle = clamp(twistAngle + x);
}

void MfgVector::setTilt(double x)
{
    tiltAngle = clamp(x);
}

void MfgVector::setTwist(double x)
{
    twistAngle = clamp(x);
}

void MfgVector::resetTilts()
{
    tiltAngle = 0.0;
    twistAngle = 0.0;
}

Dir MfgVector::getEdgeTangent(const TopoDS_Edge& edge) const
{
    const gp_Dir t = GetEdgeTangentAtParameter(edge, param);
    return Dir(t.X(), t.Y(), t.Z());
}

vtl::rob::PosTemplate<double> MfgVector::getPos(const TopoDS_Edge& edge) const
{
    const gp_Pnt p = GetPointAtParameter(edge, param);
    return vtl::rob::PosTemplate<double>(p.X(), p.Y(), p.Z());
}

Dir MfgVector::getDir(const TopoDS_Edge& edge) const
{
    const Dir t = getEdgeTangent(edge);
    const Vec tiltAxis = originDir.cross(t);
    return (Rotation(twistAngle, t) * Rotation(tiltAngle, tiltAxis)) * originDir;
}

vtl::rob::PoseTemplate<double> MfgVector::getPose(const TopoDS_Edge& edge) const
{
    const Frame f = frameOf(getEdgeTangent(edge), originDir);
    return vtl::rob::PoseTemplate<double>(getPos(edge),
                                          vtl::rob::OrientTemplate<double>(Rotation::FromAxes(f.x, f.y, f.z)));
}

void MfgVector::setRealDir(const TopoDS_Edge& edge, Dir real)
{
    const Dir t = getEdgeTangent(edge);
    const Frame f = frameOf(t, originDir);
    const Rotation inverse = Rotation::FromAxes(f.x, f.y, f.z).inverse();
    const Dir a = inverse * originDir;
    const Dir b = inverse * real;
    // In this frame the base has no y part, and a twist about x leaves b.x alone, so the tilt must
    // satisfy h cos(alpha - tilt) = b.x. With the base across the tangent (alpha = pi/2) and b.x =
    // 0.5, beta is pi/3 and c1 is pi/6.
    const double alpha = std::atan2(a.z, a.x);
    const double h = std::sqrt(a.x * a.x + a.z * a.z);
    const double beta = std::acos(b.x / h);
    const double c1 = clamp(alpha - beta);
    const double c2 = clamp(alpha + beta);
    double newTilt = 0.0;
    // When |b.x| exceeds h, acos gives NaN, both range tests fail and the throw follows.
    if (c1 >= -pi / 2 && c1 <= pi / 2)
        newTilt = c1;
    else if (c2 >= -pi / 2 && c2 <= pi / 2)
        newTilt = c2;
    else
        throw std::runtime_error("tilt out of range");

    const Dir g = Rotation(newTilt, f.y) * originDir;
    // With the tangent parts removed, the signed angle about t from the tilted base to the wanted
    // direction is the twist.
    const Dir gAcross(g - t * g.dot(t));
    const Dir realAcross(real - t * real.dot(t));
    const double newTwist = std::atan2(t.dot(gAcross.cross(realAcross)), gAcross.dot(realAcross));
    // Both angles change together or not at all.
    tiltAngle = newTilt;
    twistAngle = clamp(newTwist);
}

MfgVector MfgVector::lerp(const MfgVector& a, const MfgVector& b, double t)
{
    const double param = (1.0 - t) * a.param + t * b.param;
    const Dir dir = a.originDir.slerp(b.originDir, t);
    // Wrapping the difference first takes the short way: from 170 to -170 degrees is +20, not
    // -340.
    const double tilt = limitTilt(a.tiltAngle + clamp(b.tiltAngle - a.tiltAngle) * t);
    const double twist = clamp(a.twistAngle + clamp(b.twistAngle - a.twistAngle) * t);
    return MfgVector(param, dir, twist, tilt);
}

} // namespace vtl::geometry
